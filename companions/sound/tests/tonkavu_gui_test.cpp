// tonkavu's window on Qt's offscreen platform, with SDL's silent driver and a
// fake emulator answering over shared blocks of the test's own names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "companions/sound/SdlLoopPlayer.h"
#include "companions/sound/KorvaneWindow.h"
#include "ipc/instance_lock.h"
#include "tests/ScopedRuntime.h"
#include "tests/TestEnvironment.h"

using namespace lumidrax;
using namespace lumidrax::tonkavu;

namespace {
struct WindowTest : ::testing::Test {
    // Declared before window, whose initialiser reads it. The process id and test name keep the
    // blocks of parallel runs apart.
    const std::string prefix = "tonkavu-gui-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
    std::unique_ptr<KorvaneWindow> window = std::make_unique<KorvaneWindow>(prefix + "MMDemo", prefix + "MMDemo2");
    MMapper block, handshake;

    // The window has already created both blocks, so these calls attach the test to the same
    // memory.
    WindowTest() {
        block.CreateMap(prefix + "MMDemo", 4410);
        handshake.CreateMap(prefix + "MMDemo2", 1);
    }
    uint8_t Handshake() const {
        uint8_t value = 0;
        handshake.ReadMap(&value, 1);
        return value;
    }
    // LUMIDRAX's frame end: a block of `level` whenever tonkavu asks.
    void AnswerEvery5Ms(QTimer& frames, uint8_t level) {
        // The handler uses the fixture through this; the timers passed in are locals of the test
        // body and so are gone before the fixture is.
        QObject::connect(&frames, &QTimer::timeout, [this, level] {
            // Answers a standing ask only: a block not yet read (2) or an idle link (0) is left
            // alone.
            if (Handshake() != 1) return;
            std::vector<uint8_t> bytes(4410, level);
            // The samples go in before the 2 that announces them, because the feed reads the block
            // as soon as it sees that value.
            block.WriteMap(bytes.data(), 4410);
            const uint8_t delivered = 2;
            handshake.WriteMap(&delivered, 1);
        });
        frames.start(5);
    }
    // Runs the window's timers and queued notifications on the test's own thread for at most 10
    // seconds. The final call to done() decides, so a condition met in the last round still
    // counts.
    bool RunUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
};
}  // namespace

TEST_F(WindowTest, StartsAsKorvaneWithItsControlsAtTheirStartValues) {
    EXPECT_EQ(window->windowTitle(), "Korvane");
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->Command1->text(), "Play");
    EXPECT_EQ(window->Command2->text(), "Stop");
    EXPECT_EQ(window->Text1->text(), "0");
    EXPECT_TRUE(window->Check1->isChecked());
    EXPECT_EQ(window->EffectChecks[EffectRotate90]->text(), QString::fromUtf8("R+90°"));
    EXPECT_EQ(window->EffectChecks[EffectHighpass]->text(), "Highpass ");
    struct Range {
        QSlider* slider;
        int low, high, start;
    };
    for (const Range& r : {Range{window->VolumeIn, 0, 800, 100}, Range{window->VolumeOut, 0, 800, 100},
                           Range{window->CutOff, 1, 100, 50}, Range{window->DelayLength, 0, 2204, 1105},
                           Range{window->Feedback, 0, 100, 100}, Range{window->DryWet, 0, 100, 100}}) {
        EXPECT_EQ(r.slider->minimum(), r.low);
        EXPECT_EQ(r.slider->maximum(), r.high);
        EXPECT_EQ(r.slider->value(), r.start);
    }
    EXPECT_EQ(window->DelayBox->text(), "50");
    window->DelayLength->setValue(2204);
    EXPECT_EQ(window->DelayBox->text(), "999");
    // The chain gets the raw slider value, not the number shown in the box.
    EXPECT_EQ(window->Feed().chain.settings.DelayLength, 2204);
    window->EffectChecks[EffectDistortion]->click();
    window->VolumeOut->setValue(250);
    EXPECT_TRUE(window->Feed().chain.settings.Effect[EffectDistortion]);
    EXPECT_EQ(window->Feed().chain.settings.VolumeOut, 250);
}

TEST_F(WindowTest, PlayCountsTheEmulatorsBlocksAndDrawsThemOnTheScope) {
    window->show();
    QTimer frames;
    AnswerEvery5Ms(frames, 178);
    window->Command1->click();
    ASSERT_TRUE(RunUntil([this] { return window->Text1->text().toInt() >= 3; }));
    EXPECT_GT(window->Picture1->LitPoints(), 100);
    // At the start settings the chain leaves the level as it is: 178 - 128 = 50, and 50 + 128 =
    // 178 again.
    EXPECT_EQ(window->Feed().Output[0], 178);

    // Switching the scope off must stop the drawing but not the counting. The picture is cleared
    // first so that older points do not count, and two more blocks then give it the chance to
    // draw.
    window->Check1->setChecked(false);
    window->Picture1->Clear();
    const int counted = window->Text1->text().toInt();
    ASSERT_TRUE(RunUntil([&] { return window->Text1->text().toInt() >= counted + 2; }));
    EXPECT_EQ(window->Picture1->LitPoints(), 0);
    window->close();
    EXPECT_FALSE(window->Player().Initialized());
}

// Without the emulator the halves play silence, asking; its first answers
// bring its sound.
TEST_F(WindowTest, WithoutTheEmulatorPlayAsksWithSilenceAndGoesOnWhenItAnswers) {
    window->show();
    QTimer frames;
    // The 300 ms are meant to outlast a full wait of 100 polls of 1 ms, so that the answer reaches
    // a feed that has given up waiting and asks once a block.
    uint8_t askedBeforeStart = 0;
    bool silentBeforeStart = false;
    // The emulator starts 300 ms later.
    QTimer::singleShot(300, [&] {
        askedBeforeStart = Handshake();
        const auto& played = window->Feed().Output;  // 0: nothing played yet, 128: silence
        silentBeforeStart = std::all_of(played.begin(), played.end(), [](uint8_t b) { return b == 0 || b == 128; });
        AnswerEvery5Ms(frames, 200);
    });
    window->Command1->click();
    ASSERT_TRUE(RunUntil([this] { return window->Feed().Output[0] == 200; }));
    EXPECT_EQ(askedBeforeStart, 1);
    EXPECT_TRUE(silentBeforeStart);
    window->Command2->click();
    // "Stop" only pauses the output; the device stays open until the window closes.
    EXPECT_TRUE(window->Player().Initialized());
    window->close();
}

TEST_F(WindowTest, ClosingTheWindowWhileItWaitsForTheEmulatorEndsTheWait) {
    window->show();
    // No emulator timer runs in this test, so only closing the window or running out of polls can
    // end the wait.
    QTimer asked;  // runs inside the first block's wait, as soon as it asks
    QObject::connect(&asked, &QTimer::timeout, [this] {
        if (Handshake() == 1) window->close();
    });
    asked.start(1);
    window->Command1->click();
    ASSERT_TRUE(RunUntil([this] { return !window->isVisible(); }));
    // Back here: the wait has ended, with the ask left standing.
    QApplication::processEvents();
    EXPECT_FALSE(window->Player().Initialized());
    // An ended wait does not withdraw its ask, so the byte stays 1, and the block it was for is
    // still counted below.
    EXPECT_EQ(Handshake(), 1);
    EXPECT_EQ(window->Text1->text(), "1");
}

// The effects, sliders and "Osc" come back at the next start, and sound
// that played when the window closed plays on; nothing stored is a first
// start, which waits for "Play".
TEST_F(WindowTest, SettingsComeBackAtTheNextStart) {
    QSettings settings("LUMIDRAX", "tonkavu-test");
    settings.clear();
    // With nothing stored, the call reports that no sound played and leaves the controls at their
    // start values.
    EXPECT_FALSE(window->RestoreSettings(settings));
    EXPECT_EQ(window->VolumeIn->value(), 100);
    EXPECT_EQ(window->DelayBox->text(), "50");
    EXPECT_FALSE(window->EffectChecks[3]->isChecked());

    window->EffectChecks[3]->setChecked(true);
    window->VolumeIn->setValue(250);
    window->DelayLength->setValue(2204);
    window->Check1->setChecked(false);
    // Whether sound plays is part of what SaveSettings stores, so the save has to fall between
    // Play and Stop.
    window->Play();
    ASSERT_TRUE(window->Playing());
    window->SaveSettings(settings);
    window->Stop();

    // A second window on the same blocks stands for the next start; the first one stays alive and
    // is used again below.
    KorvaneWindow next(prefix + "MMDemo", prefix + "MMDemo2");
    EXPECT_TRUE(next.RestoreSettings(settings));
    EXPECT_TRUE(next.EffectChecks[3]->isChecked());
    // Restoring has to reach the chain as well as the check box, or the window would show an
    // effect that is not heard.
    EXPECT_TRUE(next.Feed().chain.settings.Effect[3]);
    EXPECT_EQ(next.VolumeIn->value(), 250);
    EXPECT_EQ(next.Feed().chain.settings.VolumeIn, 250);
    EXPECT_EQ(next.DelayLength->value(), 2204);
    EXPECT_FALSE(next.Check1->isChecked());
    // This save replaces the stored playing state, which the first window then reads back as
    // false.
    next.SaveSettings(settings);  // never played: the next start waits
    EXPECT_FALSE(window->RestoreSettings(settings));
    settings.clear();
}

// A window LUMIDRAX started minimised ends with it; one the user restored,
// or one started while no LUMIDRAX ran, stays with its user.
TEST_F(WindowTest, LeftMinimisedItClosesWhenTheEmulatorHasGone) {
    bool emulator = true;
    int checks = 0;
    window->showMinimized();
    window->EndWithEmulator([&] {
        ++checks;
        return emulator;
    });
    ASSERT_TRUE(window->EmulatorCheck()->isActive());
    // More than one call shows that the check repeats, and the window must still be open after it.
    EXPECT_TRUE(RunUntil([&checks] { return checks > 1; }));
    EXPECT_TRUE(window->isVisible());  // LUMIDRAX still runs
    emulator = false;
    EXPECT_TRUE(RunUntil([this] { return !window->isVisible(); }));
}

TEST_F(WindowTest, RestoredOrStartedWithoutTheEmulatorItStays) {
    bool emulator = true;
    window->showMinimized();
    window->EndWithEmulator([&emulator] { return emulator; });
    window->showNormal();  // the user restores it
    // Lets the change of window state arrive, on which the check is to stop.
    QApplication::processEvents();
    EXPECT_FALSE(window->EmulatorCheck()->isActive());

    KorvaneWindow alone(prefix + "MMDemo", prefix + "MMDemo2");
    alone.showMinimized();
    // The first window's lambda reads the same flag, but its check has already stopped, so
    // clearing the flag cannot close it.
    emulator = false;
    alone.EndWithEmulator([&emulator] { return emulator; });
    EXPECT_FALSE(alone.EmulatorCheck()->isActive());
}

// The program as LUMIDRAX starts it: it ends within seconds of the LUMIDRAX
// whose lock the test holds, and leaves its lock behind it.
TEST(TonkavuProgram, StartedMinimisedItEndsWithItsEmulator) {
    // Comes before the lock is taken; the child gets the same runtime directory below and so finds
    // the lock the test holds as LUMIDRAX's.
    const ScopedRuntime runtime;
    TempDir config;
    InstanceLock emulator;
    ASSERT_EQ(emulator.Acquire("LUMIDRAX"), LockResult::Acquired);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Base().string()));
    // An empty configuration directory means a first start, so the child does not begin to play by
    // itself and the user's settings stay untouched.
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess tonkavu;
    tonkavu.setProcessEnvironment(env);
    tonkavu.start(TONKAVU_PROGRAM, {"--minimised"});
    ASSERT_TRUE(tonkavu.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!CaptionRunning("Korvane") && clock.elapsed() < 10000) QApplication::processEvents();
    ASSERT_TRUE(CaptionRunning("Korvane")) << tonkavu.state() << " " << tonkavu.readAllStandardError().toStdString();
    // Must run into its time limit: a true result would mean that the child ended while the lock
    // was still held.
    EXPECT_FALSE(tonkavu.waitForFinished(1500));  // LUMIDRAX still runs
    emulator.Release();
    const bool ended = tonkavu.waitForFinished(10000);
    // A child that hangs is killed and waited for here, so it does not outlive the test; the
    // checks below then report the failure.
    if (!ended) {
        tonkavu.kill();
        tonkavu.waitForFinished();
    }
    EXPECT_TRUE(ended);
    // Tells a regular return from main from a crash or from the kill above.
    EXPECT_EQ(tonkavu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tonkavu.exitCode(), 0);
    EXPECT_FALSE(CaptionRunning("Korvane"));
}

int main(int argc, char** argv) {
    // Has to be set before QApplication is built, which loads the platform; a value given from
    // outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lumidrax::KeepTestsOffTheDesktop();
    QApplication app(argc, argv);
    // Lives until the last test has run, and the path is set before the tests create their
    // QSettings, which take it up when they are constructed.
    QTemporaryDir settings;  // never the user's settings
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

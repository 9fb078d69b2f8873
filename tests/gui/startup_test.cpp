#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <future>
#include <thread>

#include "files/cas.h"
#include "ipc/hand_over.h"
#include "ipc/instance_lock.h"
#include "gui/AppSettings.h"
#include "gui/LumidraxApp.h"
#include "gui/QtHost.h"
#include "tests/ScopedRuntime.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {


TEST_F(StartUpTest, ShowsTheWindowAndPowersTheMachineOn) {
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    EXPECT_TRUE(app.screen().isVisible());
    EXPECT_TRUE(CaptionRunning("LUMIDRAX"));
    const Machine& m = app.machine();
    EXPECT_EQ(m.MemoryImage[0x18000], kBasic12Byte);
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_TRUE(host.messages.empty());  // the offscreen display has 32 bits per pixel
}

// A copy that runs but cannot be reached (no socket) refuses as always.
TEST_F(StartUpTest, ASecondInstanceIsRefused) {
    InstanceLock first;
    ASSERT_EQ(first.Acquire("LUMIDRAX"), LockResult::Acquired);
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp());
    EXPECT_NE(app.ExitStatus(), 0);
    EXPECT_FALSE(app.screen().isVisible());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Application is already running!");
    EXPECT_EQ(host.messages[0].caption, "LUMIDRAX");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
}

// A second start hands its file to the running copy, which opens it as a
// drop does and comes to the front; the second start ends quietly.
TEST_F(StartUpTest, TheRunningCopyOpensTheFileOfASecondStartAndComesToTheFront) {
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    TempDir elsewhere;
    std::vector<uint8_t> cas(kCasHeaderSize, 0);
    cas.insert(cas.end(), {0x11, 0x22, 0x33});
    elsewhere.Write("game.cas", cas);
    app.screen().showMinimized();
    auto sent = std::async(std::launch::async, [&elsewhere] { return HandOver(kAppTitle, elsewhere / "game.cas"); });
    for (int k = 0; k < 500 && sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++k)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(app.machine().MemoryImage[kCasProgramStart + 2], 0x33);
    EXPECT_FALSE(app.screen().isMinimized());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(StartUpTest, ASecondStartThatReachesTheRunningCopyEndsQuietly) {
    InstanceLock first;
    ASSERT_EQ(first.Acquire("LUMIDRAX"), LockResult::Acquired);
    HandOverListener running;
    ASSERT_TRUE(running.Listen("LUMIDRAX"));
    auto taken = std::async(std::launch::async, [&running] {
        for (int k = 0; k < 500; ++k) {
            if (auto file = running.Take()) return *file;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::filesystem::path("nothing came");
    });
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp("/home/u/game.cas"));
    EXPECT_EQ(app.ExitStatus(), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(app.screen().isVisible());
    EXPECT_EQ(taken.get(), "/home/u/game.cas");
}

// Another user who made the fallback folder first must not share the locks
// and blocks: the program says which folder it refuses and ends.
TEST_F(StartUpTest, APrivateFolderOthersCanWriteIntoIsRefusedByName) {
    const ScopedRuntime temp(ScopedRuntime::Kind::TempOnly);
    std::filesystem::create_directory(temp.Folder());
    ::chmod(temp.Folder().c_str(), 0777);
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp());
    EXPECT_NE(app.ExitStatus(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The private folder " + temp.Folder().string() + " is open to other users (mode 0777); it is not used.");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(CaptionRunning("LUMIDRAX"));
}

TEST_F(StartUpTest, AMissingRomEndsTheProgram) {
    std::filesystem::remove(dir / "TVC12_D3.rom");
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp());
    EXPECT_NE(app.ExitStatus(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Rom File error: TVC12_D3.rom (looked in " + dir.path().string() + ")");
}

// A plain LUMIDRAX (not --user-folder) says how to start with the self-test firmware.
TEST_F(StartUpTest, TheRomHintFollowsTheMessageOfAMissingRom) {
    std::filesystem::remove(dir / "TVC12_D3.rom");
    LumidraxApp app(host, dir.path());
    app.SetRomHint("\nLUMIDRAX --user-folder starts with the self-test firmware.");
    EXPECT_FALSE(app.StartUp());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Rom File error: TVC12_D3.rom (looked in " + dir.path().string() +
                                         ")\nLUMIDRAX --user-folder starts with the self-test firmware.");
}

TEST_F(StartUpTest, OnlyDisplaysBelowTrueColourAreWarned) {
    EXPECT_FALSE(TrueColourDisplay(8));
    EXPECT_FALSE(TrueColourDisplay(16));
    EXPECT_TRUE(TrueColourDisplay(24));
    EXPECT_TRUE(TrueColourDisplay(32));
}

// tonkavu started by a LUMIDRAX that then ends with an error would play on
// for ever: it goes with the program.
TEST_F(StartUpTest, AnErrorAfterTonkavuStartedEndsTonkavuToo) {
    dir.Write("saatones.dat", {'1', ',', '2', '\n'});
    {
        LumidraxApp app(host, dir.path());
        EXPECT_FALSE(app.StartUp());
        EXPECT_NE(app.ExitStatus(), 0);
        ASSERT_EQ(host.startedPrograms, std::vector<std::string>{"tonkavu"});
        EXPECT_TRUE(host.endedPrograms.empty());
    }
    EXPECT_EQ(host.endedPrograms, std::vector<std::string>{"tonkavu"});
}

// The companion programs are not this test's: they "start" without running.
TEST_F(StartUpTest, RunsUntilTheWindowIsClosed) {
    QtHostWithoutCompanions qtHost;
    {
        LumidraxApp app(qtHost, dir.path());
        qtHost.controller = &app.controller();
        ASSERT_TRUE(app.StartUp());
        QTimer::singleShot(100, &app.screen(), [&app] { app.screen().close(); });
        EXPECT_EQ(app.RunToEnd(), 0);
        EXPECT_GT(app.machine().ClockCycles, 0);
        EXPECT_TRUE(app.machine().EndRequested);
    }
    EXPECT_TRUE(qtHost.ended.empty());  // after a clean end tonkavu plays on
}

TEST_F(StartUpTest, AStartUpTapeThatIsNoRegularFileIsNotedOnTheStatusBar) {
    std::filesystem::create_directory(dir / "load.wav");
    QtHostWithoutCompanions qtHost;
    LumidraxApp app(qtHost, dir.path());
    qtHost.controller = &app.controller();
    ASSERT_TRUE(app.StartUp());
    EXPECT_EQ(app.screen().statusBar()->currentMessage(),
              "load.wav is not a regular file: started without an input tape");
    EXPECT_FALSE(app.machine().tape.Input.IsOpen());
}

// The marks, the ROM set, the cards, the speed and the window positions come
// back at the next start; a first start is the machine as it always starts,
// and a ROM set that cannot be read is forgotten.
TEST_F(StartUpTest, SettingsAreKeptBetweenRuns) {
    QSettings("LUMIDRAX", "LUMIDRAX").clear();
    const auto run = [this](const std::function<void(LumidraxApp&)>& whileRunning) {
        QtHostWithoutCompanions qtHost;
        LumidraxApp app(qtHost, dir.path());
        qtHost.controller = &app.controller();
        if (!app.StartUp()) return;
        whileRunning(app);
        QTimer::singleShot(50, &app.screen(), [&app] { app.screen().close(); });
        app.RunToEnd();
    };
    const auto mark = [](LumidraxApp& app, const char* name) {
        return app.screen().findChild<QAction*>(name)->isChecked();
    };
    bool ran = false;
    QSize leftAt;
    run([&](LumidraxApp& app) {
        ran = true;
        const Options& o = app.machine().options;
        EXPECT_FALSE(o.Basic22 || o.ScreenBW || o.IoCards[1] || o.SpeedItems.Fast);
        EXPECT_TRUE(o.SoundOn && o.SpeedItems.Normal);
        EXPECT_EQ(app.screen().Zoom(), 1);
        EXPECT_TRUE(app.screen().StatusBarShown());
        for (const char* item : {"xBasic", "xScrBW", "xSound", "xio1", "xS4", "xZoom2", "xStatusBar"})
            app.screen().findChild<QAction*>(item)->trigger();
        app.screen().move(123, 45);
        leftAt = app.screen().size();
    });
    ASSERT_TRUE(ran);
    run([&](LumidraxApp& app) {
        const Machine& m = app.machine();
        EXPECT_TRUE(m.options.Basic22 && m.options.ScreenBW && m.options.IoCards[1]);
        EXPECT_FALSE(m.options.SoundOn);
        EXPECT_EQ(m.options.SpeedMode, Speed::Fast);
        EXPECT_EQ(m.MemoryImage[0x18000], kBasic22Byte);  // the power cycle read the 2.2 set
        EXPECT_EQ(app.screen().Zoom(), 2);
        EXPECT_FALSE(app.screen().StatusBarShown());
        for (const char* item : {"xBasic", "xScrBW", "xio1", "xS4", "xZoom2"}) EXPECT_TRUE(mark(app, item)) << item;
        for (const char* item : {"xSound", "xZoom1", "xStatusBar"}) EXPECT_FALSE(mark(app, item)) << item;
        EXPECT_EQ(app.screen().pos(), QPoint(123, 45));
        EXPECT_EQ(app.screen().size(), leftAt);
    });

    std::filesystem::remove(dir.path() / "TVC22_D6.rom");
    {
        LumidraxApp app(host, dir.path());
        EXPECT_FALSE(app.StartUp());  // "Rom File error: TVC22_D6.rom"
    }
    LumidraxApp app(host, dir.path());
    EXPECT_TRUE(app.StartUp());
    EXPECT_FALSE(app.machine().options.Basic22);
    EXPECT_TRUE(app.machine().options.ScreenBW);
    QSettings("LUMIDRAX", "LUMIDRAX").clear();
}

// A first start: the keys go to the machine at once, and the card window
// stands beside the main window rather than over it.
TEST_F(StartUpTest, TheMainWindowStartsInFrontWithTheKeyboardAndTheCardWindowBesideIt) {
    QSettings("LUMIDRAX", "LUMIDRAX").clear();
    QtHostWithoutCompanions qtHost;
    LumidraxApp app(qtHost, dir.path());
    qtHost.controller = &app.controller();
    ASSERT_TRUE(app.StartUp());
    QWidget* saa = app.windows().saa;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(saa));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&app.screen()));
    EXPECT_EQ(QApplication::focusWidget(), app.screen().Picture());
    EXPECT_FALSE(app.screen().frameGeometry().intersects(saa->frameGeometry()));
    EXPECT_TRUE(saa->screen()->availableGeometry().contains(saa->frameGeometry()));
}

// The speed marks read back as the menu could have left them: at most one of
// "Slow", "Normal" and "Fast"; more than one is not taken.
TEST_F(StartUpTest, KeptSpeedMarksAreTakenOnlyAsTheMenuSetsThem) {
    const struct {
        bool slow, normal, fast;  // as kept
        bool wantSlow, wantNormal, wantFast;
        Speed mode;
    } cases[] = {
        {true, true, true, false, true, false, Speed::Normal},
        {true, false, true, false, true, false, Speed::Normal},
        {false, true, true, false, true, false, Speed::Normal},
        {false, false, true, false, false, true, Speed::Fast},
        {true, false, false, true, false, false, Speed::Slow},
        {false, false, false, false, false, false, Speed::Normal},  // "Normal" unticked by hand
    };
    Options defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.slow) + std::to_string(c.normal) + std::to_string(c.fast));
        QSettings settings("LUMIDRAX", "LUMIDRAX");
        settings.setValue("Speed/Slow", c.slow);
        settings.setValue("Speed/Normal", c.normal);
        settings.setValue("Speed/Fast", c.fast);
        settings.sync();
        const Options o = RestoredOptions(defaults);
        EXPECT_EQ(o.SpeedItems.Slow, c.wantSlow);
        EXPECT_EQ(o.SpeedItems.Normal, c.wantNormal);
        EXPECT_EQ(o.SpeedItems.Fast, c.wantFast);
        EXPECT_FALSE(o.SpeedItems.Pause);
        EXPECT_EQ(o.SpeedMode, c.mode);
    }
    QSettings("LUMIDRAX", "LUMIDRAX").clear();
}

}  // namespace
}  // namespace lumidrax

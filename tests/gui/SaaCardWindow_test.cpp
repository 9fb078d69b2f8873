/*
 * Drives the SAA1099 card window against a real machine object and checks both directions between
 * its controls and the chip's registers. A tick writes the controls to the chip; a hand-over after
 * a rendered frame refreshes the labels and scopes and, while "Manual setup" is off, sets the
 * controls from the registers. Tests therefore call the tick and the hand-over in the order whose
 * effect they examine. The remaining tests cover recording, the interrupt counters, leaving the
 * program, and a start-up that needs the tone table file.
 */
#include "cards/saa1099.h"
#include "gui/SaaCardWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cstdlib>

#include "gui/LumidraxApp.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

class SaaCardWindowTest : public GuiTest {
   protected:
    SaaCardWindow* saa = nullptr;

    void SetUp() override {
        GuiTest::SetUp();
        saa = new SaaCardWindow(controller, screen.get());
        // The Hz labels depend on this table, so it is loaded here from the fixture's text,
        // without running the program's start-up.
        m.Saa().Chip.ToneTable = *ParseSaaToneTable(SaaToneFileText());
    }
    // Finds a child by its Qt object name and type. A miss is recorded as a failure but does not
    // end the test, and null is still returned, so a caller that needs to stop must assert the
    // pointer itself.
    template <class W>
    W* Control(const char* name) const {
        auto* w = saa->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A hand-over as the frame end makes it when tonkavu asks.
    void HandOver() {
        // Renders first so that there is output to draw, then sets the counts, and refreshes last
        // because the window reads them at that moment. The 5 is what the SlotCount label shows
        // afterwards.
        for (int k = 0; k < kSaaSlots; ++k) m.Saa().Chip.RenderFrame(m.sound.OutputLevels);
        m.Saa().Chip.ShownSlotCount = 5;
        m.Saa().Chip.SlotCount = 0;
        m.Saa().WindowRefresh();
    }
};

TEST_F(SaaCardWindowTest, TheFirstTickWritesTheStartValues) {
    EXPECT_EQ(saa->windowTitle(), "SAA1099P");
    EXPECT_TRUE(Control<QCheckBox>("AllOutEnable")->isChecked());
    EXPECT_EQ(Control<QSlider>("Type1")->value(), 7);
    EXPECT_FALSE(Control<QFrame>("Frame1")->isEnabled());
    auto* tick = Control<QTimer>("Timer1");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->interval(), 100);
    EXPECT_EQ(Control<QTimer>("Timer2")->interval(), 1000);
    // Waiting runs the event loop for longer than the 100 ms interval, so the timer itself fires.
    // Other tests call SaaWindowTick() directly and need no waiting.
    QTest::qWait(150);  // the timer's own tick
    EXPECT_EQ(m.Saa().Chip.Registers.SoundEnable, 1);
    EXPECT_EQ(m.Saa().Chip.Registers.EnvMode[1], 7);
    // The latch keeps the last register number selected, so the tick ends its series of writes
    // with register 1Ch, the sound enable.
    EXPECT_EQ(m.Saa().Chip.Registers.AddressLatch, 0x1C);
}

TEST_F(SaaCardWindowTest, ANoteKeySetsGeneratorZeroAndItsHzFollowsTheNextHandOver) {
    // Qt ignores click() on a disabled button, and a disabled frame disables its children, so the
    // frequency slider stays at 0.
    Control<QPushButton>("Note9")->click();  // "A", in the frame that only "Manual setup" enables
    EXPECT_EQ(Control<QSlider>("Freq0")->value(), 0);
    Control<QCheckBox>("ManualSetup")->setChecked(true);
    Control<QPushButton>("Note9")->click();
    EXPECT_EQ(Control<QSlider>("Octave0")->value(), 3);
    // Octave 3 and frequency 227 select tone table entry 3 * 256 + 227 = 995, which holds 880.
    EXPECT_EQ(Control<QSlider>("Freq0")->value(), 227);
    // The tick must come before the hand-over: it carries the sliders to the registers, from which
    // the frequency shown next is worked out.
    saa->SaaWindowTick();
    EXPECT_EQ(m.Saa().Chip.Registers.Octave[0], 3);
    EXPECT_EQ(m.Saa().Chip.Registers.Frequency[0], 227);
    HandOver();
    EXPECT_EQ(Control<QLabel>("Hz0")->text(), "880 Hz");
    EXPECT_EQ(Control<QLabel>("SlotCount")->text(), "5");
    // Note9 is A, so two semitones higher is B natural, which is called H in Hungarian and German.
    EXPECT_EQ(Control<QPushButton>("Note11")->text(), "H");
}

TEST_F(SaaCardWindowTest, WithoutManualSetupTheControlsFollowTheRegistersAndTheTickRestoresThem) {
    // Gives the chip the window's start settings without waiting for a tick, so the hand-over
    // copies known values back for everything but the register changed next.
    SaaWriteControls(m.Saa().Chip, SaaStartControls());
    // Port FFh selects the register and port FEh writes its data. In 5Ah the low half, Ah, is the
    // left amplitude and the high half, 5, the right.
    m.Saa().Chip.WriteRegister(0xFF, 0x03);
    m.Saa().Chip.WriteRegister(0xFE, 0x5A);
    HandOver();
    EXPECT_EQ(Control<QSlider>("L3")->value(), 0x0A);
    EXPECT_EQ(Control<QSlider>("R3")->value(), 0x05);
    // The program changes the register again; the tick puts back what was shown.
    m.Saa().Chip.WriteRegister(0xFF, 0x03);
    m.Saa().Chip.WriteRegister(0xFE, 0x00);
    // With manual setup off the sliders still hold the values from the last hand-over, and the
    // tick writes those back over the program's zero.
    saa->SaaWindowTick();
    EXPECT_EQ(m.Saa().Chip.Registers.AmplitudeLeft[3], 0x0A);

    // From here a hand-over leaves the sliders alone, and the tick still writes them to the chip,
    // so the value 2 set below ends up in the register.
    Control<QCheckBox>("ManualSetup")->setChecked(true);
    EXPECT_TRUE(Control<QFrame>("Frame1")->isEnabled());
    EXPECT_EQ(Control<QFrame>("Frame1")->palette().color(QPalette::Window), QColor(192, 192, 192));
    Control<QSlider>("L3")->setValue(2);
    m.Saa().Chip.WriteRegister(0xFE, 0xFF);
    HandOver();
    EXPECT_EQ(Control<QSlider>("L3")->value(), 2);  // the user's setting stays
    saa->SaaWindowTick();
    EXPECT_EQ(m.Saa().Chip.Registers.AmplitudeLeft[3], 2);
}

TEST_F(SaaCardWindowTest, TheScopeDrawsTheMixesOfTheLastRender) {
    m.Saa().Chip.ToneLevel.fill(255);  // all-zero steps: the waves stand at their top
    // Enables the sound, then the tone of channel 0, and gives that channel full amplitude on the
    // left and none on the right.
    for (auto [reg, value] : {std::pair{0x1C, 1}, {0x14, 0x01}, {0x00, 0x0F}}) {
        m.Saa().Chip.WriteRegister(0xFF, reg);
        m.Saa().Chip.WriteRegister(0xFE, value);
    }
    // Zero steps keep the waves from moving on, so each trace is a flat line whose row can be
    // worked out by hand.
    m.Saa().Chip.ToneTable.fill(0);
    HandOver();
    const QRgb green = qRgb(0, 255, 0);
    // Channel 0 at 123 on the left: 62 - 10.25 / 2 = 56.875, drawn on line 57.
    EXPECT_EQ(saa->Scope(false).pixel(50, 57), green);
    // Row 62 is the zero line. The left trace has moved up from it, while the silent right side
    // still draws there.
    EXPECT_EQ(saa->Scope(false).pixel(50, 62), qRgb(0, 0, 0));
    EXPECT_EQ(saa->Scope(true).pixel(50, 62), green);
}

// The pictures sit in the frame that only "Manual setup" enables, yet they
// are drawn as they are, black with green points, in both states.
TEST_F(SaaCardWindowTest, TheScopePicturesAreNeverGreyed) {
    m.Saa().Chip.ToneLevel.fill(255);
    for (auto [reg, value] : {std::pair{0x1C, 1}, {0x14, 0x01}, {0x00, 0xFF}}) {
        m.Saa().Chip.WriteRegister(0xFF, reg);
        m.Saa().Chip.WriteRegister(0xFE, value);
    }
    m.Saa().Chip.ToneTable.fill(0);
    // The window is shown because the grab below is meant to catch the pictures as the user sees
    // them, including any disabled look the style would add.
    saa->show();
    for (bool manual : {false, true}) {
        Control<QCheckBox>("ManualSetup")->setChecked(manual);
        HandOver();
        for (const char* name : {"Picture1", "Picture2"}) {
            const QImage shown = Control<QWidget>(name)->grab().toImage();
            // The loops below run over the scope's size, so a narrower grab would be read outside
            // its width.
            ASSERT_GE(shown.width(), saa->Scope(false).width()) << name;
            int green = 0, other = 0;
            for (int y = 0; y < saa->Scope(false).height(); ++y)
                for (int x = 0; x < saa->Scope(false).width(); ++x) {
                    // Removes the alpha byte, leaving plain RGB to compare with green and black.
                    const QRgb p = shown.pixel(x, y) & 0xFFFFFF;
                    if (p == 0x00FF00) ++green;
                    else if (p != 0) ++other;
                }
            // The lower bound on green rules out an empty black picture; the zero count of other
            // colours rules out greying or blending.
            EXPECT_GT(green, 100) << name << " manual " << manual;
            EXPECT_EQ(other, 0) << name << " manual " << manual;
        }
    }
}

TEST_F(SaaCardWindowTest, RecordTurnsRedWhileRecording) {
    auto* record = Control<QPushButton>("Record");
    EXPECT_EQ(record->palette().color(QPalette::Button), QColor(Qt::white));
    Control<QCheckBox>("ManualSetup")->setChecked(true);
    record->click();
    EXPECT_TRUE(m.Saa().Recording);
    EXPECT_EQ(record->palette().color(QPalette::Button), QColor(Qt::red));
    // The file must exist while recording is still going on, not just after the second click ends
    // it.
    EXPECT_TRUE(std::filesystem::exists(dir / "record.wav"));
    record->click();
    EXPECT_FALSE(m.Saa().Recording);
    EXPECT_EQ(record->palette().color(QPalette::Button), QColor(Qt::white));
}

TEST_F(SaaCardWindowTest, TheSecondTimerShowsTheInterruptsOfTheLastSecond) {
    m.InterruptCount = 49;
    saa->SaaWindowTick();
    EXPECT_EQ(Control<QLabel>("InterruptCount")->text(), "49");
    // Moves the running count to the rate label and zeroes both the count label and the machine's
    // counter, so the next second starts from nothing.
    saa->SecondTick();
    EXPECT_EQ(Control<QLabel>("InterruptRate")->text(), "49");
    EXPECT_EQ(Control<QLabel>("InterruptCount")->text(), "0");
    EXPECT_EQ(m.InterruptCount, 0);
    saa->SecondTick();  // a stopped machine accepts none
    EXPECT_EQ(Control<QLabel>("InterruptRate")->text(), "0");
}

TEST_F(SaaCardWindowTest, ExitEndsTheProgram) {
    Control<QPushButton>("EXIT")->click();
    EXPECT_TRUE(m.EndRequested);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(SaaCardWindowTest, TheViewMenuShowsTheWindow) {
    // The menu action reaches the card window through this shared record, so the pointer has to be
    // set before the trigger.
    windows.saa = saa;
    Trigger("xSAA");
    EXPECT_TRUE(saa->isVisible());
}

class SaaStartUpTest : public StartUpTest {};

TEST_F(SaaStartUpTest, StartUpShowsTheCardWindowOverItsBlocks) {
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    ASSERT_NE(app.windows().saa, nullptr);
    EXPECT_TRUE(app.windows().saa->isVisible());
    EXPECT_TRUE(app.machine().Saa().Block.IsOpen());
    EXPECT_TRUE(app.machine().Saa().HandshakeBlock.IsOpen());
    // Entry 995, the same octave and frequency as the note key test, shows that the file was read
    // and indexed as octave * 256 + frequency.
    EXPECT_EQ(app.machine().Saa().Chip.ToneTable[3 * 256 + 227], 880);
}

TEST_F(SaaStartUpTest, AMissingToneTableEndsTheProgram) {
    // The file has to be gone before StartUp() runs, as that is where its absence is reported.
    std::filesystem::remove(dir / "saatones.dat");
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp());
    EXPECT_NE(app.ExitStatus(), 0);
    ASSERT_FALSE(host.messages.empty());
    // rfind with position 0 tests only for a prefix, because the folder named after it differs
    // from run to run.
    EXPECT_EQ(host.messages.back().text.rfind("SAATONES.DAT file read error! (looked in ", 0), 0u) << host.messages.back().text;
    EXPECT_EQ(host.messages.back().caption, "Error");
    // The window object already exists when the table fails to load, but it must not have been
    // shown.
    EXPECT_FALSE(app.windows().saa->isVisible());
}

}  // namespace
}  // namespace lumidrax

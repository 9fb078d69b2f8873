// The tape window: its buttons, counter, reels and file list.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "gui/TapeWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// The tape window is shown and exposed before each test, because the tests send real mouse clicks
// and check keyboard focus and visibility. The tape itself belongs to the machine; the window only
// steers it.
class TapeWindowTest : public GuiTest {
protected:
    std::unique_ptr<TapeWindow> tape;
    void SetUp() override {
        GuiTest::SetUp();
        tape = std::make_unique<TapeWindow>(controller, windows);
        tape->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tape.get()));
    }
    // A tape whose samples, from byte 44 on, are the given bytes.
    void WriteTape(const std::string& name, std::initializer_list<uint8_t> samples) {
        // The 44 bytes are the size of a plain WAV header. They stay zero here, so the tests
        // depend on the samples alone.
        std::vector<uint8_t> bytes(44, 0);
        bytes.insert(bytes.end(), samples);
        dir.Write(name, bytes);
    }
    // Reads one tape sample from bit 5 of port 59h: a sample of 255 gives 1.
    int NextLevel() { return (m.ReadPort(0x59) >> 5) & 1; }
};

TEST_F(TapeWindowTest, StartsAsTheTvc1DeckAtCounterZero) {
    EXPECT_EQ(tape->windowTitle(), "TAPE");
    EXPECT_EQ(tape->Deck()->Label(), "TVC-1");
    EXPECT_EQ(tape->Counter()->text(), "0000");
    EXPECT_FALSE(tape->FileList()->isVisible());
}

TEST_F(TapeWindowTest, TimerCountsWhileTheMotorRunsAndTurnsTheReels) {
    // Bit 40h of port 05h runs the motor. With it cleared below, another 100 ticks must leave the
    // counter at 0002.
    m.IoPorts[0x05] = 0x40;
    for (int k = 0; k < 100; ++k) tape->Tick();
    EXPECT_EQ(tape->Counter()->text(), "0002");
    EXPECT_EQ(tape->Deck()->ReelPicture(), tape->DeckState().ReelPicture());
    m.IoPorts[0x05] = 0;
    for (int k = 0; k < 100; ++k) tape->Tick();
    EXPECT_EQ(tape->Counter()->text(), "0002");
}

TEST_F(TapeWindowTest, WindingButtonsRewindTheTapeAndZeroTheCounter) {
    WriteTape("load.wav", {255, 0});
    m.tape.Open(m.Resolve("load.wav"));
    m.tape.Rewind();
    for (int button = 1; button <= 3; ++button) {
        // Takes the first sample, 255, so the tape is no longer at its start. Level 1 after the
        // click then shows that the button rewound it.
        NextLevel();
        tape->DeckState().Ticks = 500;
        QTest::mouseClick(tape->Button(button), Qt::LeftButton);
        // The counter label is brought up to date by the tick, not read live from the deck's
        // state.
        tape->Tick();
        EXPECT_EQ(tape->Counter()->text(), "0000") << button;
        EXPECT_EQ(NextLevel(), 1) << button;
        // Keyboard focus has to go back to the machine's picture, and this may take a few events,
        // hence the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Picture()->hasFocus(); }, 2000)) << button;
    }
    tape->DeckState().Ticks = 500;
    QTest::mouseClick(tape->Button(0), Qt::LeftButton);  // does nothing
    EXPECT_EQ(tape->DeckState().Ticks, 500);
}

TEST_F(TapeWindowTest, FileListShowsTheWavFilesAndADoubleClickLoadsOne) {
    // The capital letters check that the extension matches in either case and that sorting ignores
    // case: in plain byte order Game.WAV would come before basic.wav.
    WriteTape("Game.WAV", {255});
    WriteTape("basic.wav", {0});
    dir.Write("notes.txt", {1});
    QTest::mouseClick(tape->Button(4), Qt::LeftButton);
    QListWidget* list = tape->FileList();
    ASSERT_TRUE(list->isVisible());
    QStringList names;
    for (int k = 0; k < list->count(); ++k) names << list->item(k)->text();
    EXPECT_EQ(names, (QStringList{"basic.wav", "Game.WAV"}));

    // A count other than zero, so that the 0 expected after loading is an effect of the double
    // click.
    tape->DeckState().Ticks = 300;
    QListWidgetItem* game = list->item(1);
    // The item's rectangle is in viewport coordinates, so the clicks go to the viewport and not to
    // the list.
    const QPoint at = list->visualItemRect(game).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(tape->Deck()->Label(), "game.wav");
    EXPECT_EQ(tape->DeckState().Ticks, 0);
    EXPECT_EQ(NextLevel(), 1);  // rewound to its first sample
}

TEST_F(TapeWindowTest, DeckPaintsItsCassette) {
    const QImage image = tape->Deck()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The cassette's paper label sits in the middle of the deck, the body around it.
    EXPECT_NE(image.pixelColor(image.width() / 2, 48), image.pixelColor(6, image.height() / 2));
}

TEST_F(GuiTest, TapeLoadAndPrinterShowTheirWindows) {
    CreateWindows(windows, debugger, controller);
    // The cast gives null for a missing window as well as for one of another type, so this guards
    // the calls that follow.
    ASSERT_NE(dynamic_cast<TapeWindow*>(windows.tape), nullptr);
    EXPECT_FALSE(windows.tape->isVisible());
    Trigger("xTapeLoad");
    EXPECT_TRUE(windows.tape->isVisible());
    EXPECT_EQ(windows.tape->windowTitle(), "TAPE");
    Trigger("xPrinter");
    ASSERT_NE(windows.print, nullptr);
    EXPECT_TRUE(windows.print->isVisible());
    EXPECT_EQ(windows.print->windowTitle(), "Printer");
}

}  // namespace
}  // namespace lumidrax

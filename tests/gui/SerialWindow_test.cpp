// The serial window "Serial Port": its timer pumps the serial card whether
// shown or not; start-up opens the block, loads it hidden and starts
// ORVELserial unless its window is up.
#include "cards/serial.h"
#include "gui/MachineController.h"
#include "gui/SerialWindow.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "gui/LumidraxApp.h"
#include "gui/QtHost.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Holds both ends of one shared memory block: the machine's serial card and a second mapping that
// plays the companion program. The process id in the name keeps test processes running side by
// side from sharing a block.
class SerialWindowTest : public ::testing::Test {
   protected:
    TestHost host;
    Machine m{host};
    MachineController controller{m};
    std::string name = "serial-window-" + std::to_string(::getpid());
    MMapper companion;
    std::unique_ptr<SerialWindow> window;

    void SetUp() override {
        // The link is opened before the window is made, because the window's timer pumps without
        // waiting for the window to be shown.
        m.Serial().LinkOpen(name);
        companion.CreateMap(name, kSerialBlockSize);
        window = std::make_unique<SerialWindow>(controller);
    }
    // Plays the companion delivering text. The whole block is read first so that writing it back
    // keeps the transmit half. The count is a single byte, and a second delivery overwrites one
    // the pump has not taken yet.
    void Receive(const std::string& text) {
        SerialBlock block{};
        companion.ReadMap(block.data(), kSerialBlockSize);
        std::copy(text.begin(), text.end(), block.begin() + kRxDataOffset);
        block[kRxCountOffset] = static_cast<uint8_t>(text.size());
        companion.WriteMap(block.data(), kSerialBlockSize);
    }
    // The pump sets this count to zero when it has taken the bytes, so zero means the delivery has
    // arrived.
    int RxCount() {
        SerialBlock block{};
        companion.ReadMap(block.data(), kSerialBlockSize);
        return block[kRxCountOffset];
    }
};

TEST_F(SerialWindowTest, IsAFixedWindowWithTwoReadOnlyBuffers) {
    EXPECT_EQ(window->windowTitle(), "Serial Port");
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->BufferOut()->isReadOnly());
    EXPECT_TRUE(window->BufferIn()->isReadOnly());
    EXPECT_EQ(window->BufferIn()->font().pointSize(), 9);
    EXPECT_TRUE(window->BufferIn()->font().bold());
    EXPECT_EQ(window->PumpTimer()->interval(), 20);
}

TEST_F(SerialWindowTest, PumpsWhileHiddenAndShowsTheReceiveQueue) {
    ASSERT_FALSE(window->isVisible());
    Receive("AB");
    // The macro keeps the event loop running while it waits, which lets the hidden window's timer
    // fire.
    QTRY_COMPARE_WITH_TIMEOUT(RxCount(), 0, 2000);
    EXPECT_EQ(window->BufferIn()->toPlainText(), "AB");
    EXPECT_EQ(m.ReadPort(0x20), 'A');  // reading does not change the box
    Receive("C");
    // The earlier read removed A from the queue without redrawing. The new arrival redraws the box
    // from the queue, which now holds B and C.
    QTRY_COMPARE_WITH_TIMEOUT(window->BufferIn()->toPlainText(), QString("BC"), 2000);
    EXPECT_EQ(window->BufferIn()->textCursor().position(), 2);
    EXPECT_EQ(window->BufferOut()->toPlainText(), "");
}

TEST_F(SerialWindowTest, ClosingStopsThePumpUntilShownAgain) {
    window->show();
    window->close();
    EXPECT_FALSE(window->PumpTimer()->isActive());
    Receive("x");
    // Three timer periods of 20 ms: a pump that was still running would have taken the byte by
    // now.
    QTest::qWait(60);
    EXPECT_EQ(RxCount(), 1);
    ShowWindow(window.get());  // the View menu's "Serial"
    EXPECT_TRUE(window->PumpTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(RxCount(), 0, 2000);
    // The byte waited in the block while the window was closed, so closing delays input without
    // losing it.
    EXPECT_EQ(m.ReadPort(0x20), 'x');
}

TEST_F(SerialWindowTest, AFloodShowsOnlyTheQueuesTailAndAReadIntoItRefillsTheBox) {
    // With the timer stopped, each delivery is followed by exactly one pump, so no chunk can be
    // overwritten and the result does not depend on timing.
    window->PumpTimer()->stop();
    std::string sent;
    for (int k = 0; k < 1000; ++k) {  // 32,000 bytes the Z80 never reads
        // The letter changes with every chunk, so a tail cut at the wrong place or out of order
        // would not match.
        const std::string chunk(32, static_cast<char>('a' + k % 26));
        Receive(chunk);
        window->Pump();
        sent += chunk;
    }
    const std::string shown = window->BufferIn()->toPlainText().toStdString();
    EXPECT_GE(shown.size(), 1024u);
    // The box may hold between 1,024 and 2,048 characters, so the tail is compared at whatever
    // length it has.
    EXPECT_LE(shown.size(), 2048u);
    EXPECT_EQ(shown, sent.substr(sent.size() - shown.size()));  // the tail, in order
    EXPECT_EQ(window->BufferIn()->textCursor().position(), static_cast<int>(shown.size()));

    while (m.Serial().RxQueue.size() > 10) m.ReadPort(0x20);
    Receive("XYZ");
    window->Pump();
    // Ten unread bytes plus three new ones: the box must drop the longer tail it showed before and
    // hold just these 13 characters.
    EXPECT_EQ(window->BufferIn()->toPlainText().toStdString(), sent.substr(sent.size() - 10) + "XYZ");
}

// A program that writes far more than 255 bytes a frame: the warning is up
// while the machine, the pump and the sound card's frame ends go on, and the
// bytes reach the block's other end in order.
TEST(SerialUnderrunTest, TheWarningIsShownOnceWithoutStoppingTheMachineOrThePump) {
    TempDir dir;
    WriteTestRoms(dir);
    QtHost host;
    Machine m{host};
    EquipLikeTheProgram(m);
    ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
    m.IoPorts[0x02] = 0xB0;  // all RAM
    // The loop lies at address 0. The jump's FBh is -5, counted from address 5, so it returns to
    // 0. A grows by one per OUT and wraps after 255, which gives the sequence checked at the end.
    for (int i = 0; const int b : {0xD3, 0x20, 0x3C, 0x18, 0xFB}) m.MemoryImage[i++] = static_cast<uint8_t>(b);
    // OUT (20h),A; INC A; JR 0: about 2,300 bytes a frame
    const std::string name = "serial-underrun-" + std::to_string(::getpid());
    m.Serial().LinkOpen(name);
    MachineController controller{m};
    // The machine needs the host and the controller needs the machine, so the host can learn of
    // the controller only now.
    host.controller = &controller;
    SerialWindow window(controller);

    MMapper companion;  // ORVELserial's end: takes every chunk at once
    companion.CreateMap(name, kSerialBlockSize);
    std::vector<uint8_t> sent;
    // Copies as many bytes as the block's count says, then zeroes the count to free the transmit
    // area for the next chunk.
    auto takeChunk = [&] {
        SerialBlock block{};
        companion.ReadMap(block.data(), kSerialBlockSize);
        sent.insert(sent.end(), block.begin() + kTxDataOffset, block.begin() + kTxDataOffset + block[kTxCountOffset]);
        block[kTxCountOffset] = 0;
        companion.WriteMap(block.data(), kSerialBlockSize);
    };
    QTimer orvel;
    QObject::connect(&orvel, &QTimer::timeout, takeChunk);
    // Shorter than the window's 20 ms pump interval, so the block is normally empty again before
    // the next pump.
    orvel.start(5);

    // Counts the visible message boxes with the underrun text, so a second warning would be
    // noticed.
    auto underrunBoxes = [] {
        int up = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                up += box->text() == "Buffer underrun TX!" ? 1 : 0;
        return up;
    };
    int64_t cyclesWhenShown = -1;
    size_t sentWhenShown = 0;
    int boxesLater = 0;
    bool modal = true;
    QTimer watch;
    // Works in two stages. The first sighting of the box records the clock and the bytes received.
    // The run ends only after more than ten further frames and four further chunks, which shows
    // that machine and pump went on with the box still up.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (cyclesWhenShown < 0 && underrunBoxes() > 0) {
            cyclesWhenShown = m.ClockCycles;
            sentWhenShown = sent.size();
            modal = QApplication::activeModalWidget() != nullptr;
        } else if (cyclesWhenShown >= 0 && m.ClockCycles > cyclesWhenShown + 10 * kFrameTStates &&
                   sent.size() > sentWhenShown + 4 * kMaxSerialChunk) {
            boxesLater = underrunBoxes();
            controller.Stop();
        }
    });
    watch.start(5);
    QTimer giveUp;  // the box has stopped the machine
    giveUp.setSingleShot(true);
    // Closes the boxes before stopping, since a box waiting in its own event loop could keep Run()
    // from returning.
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w)) w->close();
        controller.Stop();
    });
    giveUp.start(20000);
    controller.Run();
    orvel.stop();
    // Fetches a chunk that may still be in the block now that the timer has stopped.
    takeChunk();

    ASSERT_GE(cyclesWhenShown, 0);
    EXPECT_FALSE(modal);
    EXPECT_GT(m.ClockCycles, cyclesWhenShown);
    EXPECT_EQ(boxesLater, 1);  // many overlong passes, one box
    ASSERT_GT(sent.size(), 5u * kMaxSerialChunk);
    // Each byte must be its predecessor plus one. The cast makes 255 be followed by 0, as in the
    // Z80's register.
    for (size_t i = 1; i < sent.size(); ++i) ASSERT_EQ(sent[i], static_cast<uint8_t>(sent[i - 1] + 1)) << i;
}

class SerialStartUpTest : public StartUpTest {};

TEST_F(SerialStartUpTest, OpensTheBlockLoadsTheWindowHiddenAndStartsTheCompanion) {
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    EXPECT_TRUE(app.machine().Serial().Mapper.IsOpen());
    EXPECT_EQ(app.machine().Serial().LinkName, "MMRS232");
    ASSERT_NE(app.windows().serial, nullptr);
    EXPECT_FALSE(app.windows().serial->isVisible());
    // Counts this name alone, because start-up may launch other companions too.
    EXPECT_EQ(std::count(host.startedPrograms.begin(), host.startedPrograms.end(), "ORVELserial"), 1);
    app.screen().findChild<QAction*>("xSerial")->trigger();
    EXPECT_TRUE(app.windows().serial->isVisible());
}

TEST_F(SerialStartUpTest, ARunningCompanionIsNotStartedAgain) {
    // Start-up recognises a running companion by its window title, which differs from the program
    // name it would launch.
    host.otherWindows = {"ORVELUART"};
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    EXPECT_EQ(std::count(host.startedPrograms.begin(), host.startedPrograms.end(), "ORVELserial"), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SerialStartUpTest, ACompanionThatCannotStartIsReportedAndStartUpGoesOn) {
    host.startFails = true;
    // A failed launch must leave StartUp() successful, with a message as its only trace.
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    // The last word of start-up's companions; the sound card's may come before.
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Not Found : RVELserial.exe");
    EXPECT_EQ(host.messages.back().caption, "LUMIDRAX");
    EXPECT_EQ(host.messages.back().buttons, MsgButtons::Ok);
}

}  // namespace
}  // namespace lumidrax

// The serial window "Serial Port": its timer pumps the serial card whether
// shown or not; start-up opens the block, loads it hidden and starts
// ORVELserial unless its window is up.
#include "cards/serial.h"
#include "gui/TSerial.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "gui/LumidraxApp.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// The window works directly on the machine here, with no controller between them. The companion
// mapping is the other end of the same shared block, so a test can deliver bytes and see whether
// the pump took them.
class SerialWindowTest : public ::testing::Test {
   protected:
    TestHost host;
    Machine m{host};
    std::string name = "serial-window-" + std::to_string(::getpid());
    MMapper companion;
    std::unique_ptr<TSerial> window;

    void SetUp() override {
        // Opens the card's link before the window exists, since its timer starts pumping while it
        // is still hidden.
        m.Serial().LinkOpen(name);
        companion.CreateMap(name, kSerialBlockSize);
        window = std::make_unique<TSerial>(m);
    }
    // Changes only the receive data and its count; reading the block first preserves the rest. The
    // count is one byte, and an earlier delivery must have been taken or it is overwritten.
    void Receive(const std::string& text) {
        SerialBlock block{};
        companion.ReadMap(block.data(), kSerialBlockSize);
        std::copy(text.begin(), text.end(), block.begin() + kRxDataOffset);
        block[kRxCountOffset] = static_cast<uint8_t>(text.size());
        companion.WriteMap(block.data(), kSerialBlockSize);
    }
    // Falls to zero once the pump has moved the delivered bytes into the card's queue.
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
    // Waits with the event loop running, for up to two seconds, so the window's own timer does the
    // work.
    QTRY_COMPARE_WITH_TIMEOUT(RxCount(), 0, 2000);
    EXPECT_EQ(window->BufferIn()->toPlainText(), "AB");
    EXPECT_EQ(m.ReadPort(0x20), 'A');  // reading does not change the box
    Receive("C");
    // Port 20h handed out A, so the queue is B when C arrives, and the redrawn box shows BC.
    QTRY_COMPARE_WITH_TIMEOUT(window->BufferIn()->toPlainText(), QString("BC"), 2000);
    EXPECT_EQ(window->BufferIn()->textCursor().position(), 2);
    EXPECT_EQ(window->BufferOut()->toPlainText(), "");
}

TEST_F(SerialWindowTest, ClosingStopsThePumpUntilShownAgain) {
    window->show();
    window->close();
    EXPECT_FALSE(window->PumpTimer()->isActive());
    Receive("x");
    // Long enough for three pumps at 20 ms; the count of 1 below shows that none took place.
    QTest::qWait(60);
    EXPECT_EQ(RxCount(), 1);
    ShowWindow(window.get());  // the View menu's "Serial"
    EXPECT_TRUE(window->PumpTimer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(RxCount(), 0, 2000);
    // The byte delivered while the pump stood still is read after all, so it was only held up in
    // the block.
    EXPECT_EQ(m.ReadPort(0x20), 'x');
}

class SerialStartUpTest : public StartUpTest {};

TEST_F(SerialStartUpTest, OpensTheBlockLoadsTheWindowHiddenAndStartsTheCompanion) {
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    EXPECT_TRUE(app.machine().Serial().Mapper.IsOpen());
    // The block is found by name, so a companion has to open it under exactly this one.
    EXPECT_EQ(app.machine().Serial().LinkName, "MMRS232");
    ASSERT_NE(app.windows().serial, nullptr);
    EXPECT_FALSE(app.windows().serial->isVisible());
    // Looks for this program only, since the list may also hold other companions.
    EXPECT_EQ(std::count(host.startedPrograms.begin(), host.startedPrograms.end(), "ORVELserial"), 1);
    app.screen().findChild<QAction*>("xSerial")->trigger();
    EXPECT_TRUE(app.windows().serial->isVisible());
}

TEST_F(SerialStartUpTest, ARunningCompanionIsNotStartedAgain) {
    // A window with this title counts as the companion already running, so nothing is launched and
    // no message appears.
    host.otherWindows = {"ORVELUART"};
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    EXPECT_EQ(std::count(host.startedPrograms.begin(), host.startedPrograms.end(), "ORVELserial"), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(SerialStartUpTest, ACompanionThatCannotStartIsReportedAndStartUpGoesOn) {
    // Makes the launch fail; start-up must still succeed and merely report it.
    host.startFails = true;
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

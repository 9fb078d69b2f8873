// ORVELserial's window "ORVELUART" over a pseudo-terminal: the bridge on its
// 20 ms timer, the indicators, "CTRL+C" and the presence check.
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "companions/serial/UartWindow.h"
#include "ipc/instance_lock.h"
#include "tests/PseudoTerminal.h"
#include "tests/ScopedRuntime.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax::orvel {
namespace {

using Bytes = std::vector<uint8_t>;

// The fixture plays the emulator: it owns the shared block and reads and writes it through its own
// MMapper, while the window under test joins by name and has the pseudo-terminal's slave end as
// its port.
class CompanionWindowTest : public ::testing::Test {
   protected:
    TempDir runtime;
    PseudoTerminal line;
    // The process id keeps test processes running side by side from sharing one block.
    std::string name = "orvel-window-" + std::to_string(::getpid());
    MMapper emulator;
    std::unique_ptr<UartWindow> window;

    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        SKIP_WITHOUT_PSEUDO_TERMINAL(line);
        // The block is created before the window, which is given only its name.
        emulator.CreateMap(name, kSerialBlockSize);
        window = std::make_unique<UartWindow>(line.Slave(), name);
    }
    void TearDown() override {
        // The window goes first, while the runtime folder is still set in the environment.
        window.reset();
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    SerialBlock Block() {
        SerialBlock block{};
        emulator.ReadMap(block.data(), kSerialBlockSize);
        return block;
    }
    // Puts text in the block as the emulator would, by reading the whole block, changing the
    // transmit part and writing it all back. The bridge runs from a timer, so no pass can fall
    // between the read and the write as long as no events are processed here.
    void Transmit(const std::string& text) {
        SerialBlock block = Block();
        std::copy(text.begin(), text.end(), block.begin() + kTxDataOffset);
        // The count is a single byte: "HELLO" stores 5, but 256 characters would store 0.
        block[kTxCountOffset] = static_cast<uint8_t>(text.size());
        emulator.WriteMap(block.data(), kSerialBlockSize);
    }
};

TEST_F(CompanionWindowTest, OpensWithThePortAndBothIndicatorsGreen) {
    EXPECT_EQ(window->windowTitle(), "ORVELUART");
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->Port().IsOpen());
    EXPECT_TRUE(IndicatorGreen(window->TxBuff()));
    EXPECT_TRUE(IndicatorGreen(window->RxBuff()));
    EXPECT_EQ(window->TxBuff()->text(), "TX buff");
    EXPECT_EQ(window->RxBuff()->text(), "RX buff");
    EXPECT_EQ(window->BridgeTimer()->interval(), 20);
    EXPECT_EQ(window->PresenceTimer()->interval(), 5000);
}

TEST_F(CompanionWindowTest, CarriesBothWaysAndShowsTheLastChunks) {
    Transmit("HELLO");
    // The waiting macro keeps the event loop turning, and without that the bridge timer would
    // never fire.
    QTRY_COMPARE_WITH_TIMEOUT(window->BufferOut()->toPlainText(), QString("HELLO"), 2000);
    EXPECT_EQ(line.Receive(5), (Bytes{'H', 'E', 'L', 'L', 'O'}));
    // A count back at 0 shows that the bridge has taken the text and the emulator may send again.
    EXPECT_EQ(Block()[kTxCountOffset], 0);
    line.Send({'o', 'k'});
    // The count of 2 is left standing on purpose: clearing it would tell the bridge that the
    // emulator had taken "ok".
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(Block()[kRxCountOffset]), 2, 2000);
    EXPECT_EQ(Block()[kRxDataOffset], 'o');
    QTRY_COMPARE_WITH_TIMEOUT(window->BufferIn()->toPlainText(), QString("ok"), 2000);
    EXPECT_EQ(window->BufferIn()->textCursor().position(), 2);
    // Not taken by the emulator: the port waits and "RX buff" turns red.
    line.Send({'!'});
    QTRY_VERIFY_WITH_TIMEOUT(!IndicatorGreen(window->RxBuff()), 2000);
    // Three timer intervals, time enough for a wrong pass to overwrite the waiting bytes.
    QTest::qWait(60);
    EXPECT_EQ(Block()[kRxCountOffset], 2);
    EXPECT_EQ(window->BufferIn()->toPlainText(), "ok");
    EXPECT_FALSE(IndicatorGreen(window->TxBuff()));
}

TEST_F(CompanionWindowTest, CtrlCSendsEtxAndCarriageReturn) {
    QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(line.Receive(2), (Bytes{0x03, 0x0D}));
}

// A block cut short by another program stops the bridge with a message that
// does not hold the window up; the presence check goes on.
TEST_F(CompanionWindowTest, ABlockCutShortStopsTheBridgeWithAMessageAndTheProgramGoesOn) {
    // Shortens the file under a block that both sides have already opened, from 535 bytes to 100.
    ASSERT_EQ(::truncate(BlockFile(name).c_str(), 100), 0);
    window->BridgePass();
    // The pass above has returned with its message still open, so the box can be looked up at once
    // as a child of the window.
    auto* box = window->findChild<QMessageBox*>("LinkMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              "MMapper error 0x8004930C: ReadMap: block shrunk to 100 of 535 bytes\n"
              "The link to LUMIDRAX has stopped.");
    EXPECT_EQ(box->windowTitle(), "ORVELserial");
    EXPECT_FALSE(window->BridgeTimer()->isActive());
    EXPECT_TRUE(window->PresenceTimer()->isActive());
    QTest::qWait(60);  // no second pass, no second message
    EXPECT_EQ(window->findChildren<QMessageBox*>().size(), 1);
    box->close();
}

TEST_F(CompanionWindowTest, EndsWhenTheEmulatorIsGone) {
    int gone = 0;
    // Replaces the window's reaction with a counter, so that the test can see the call.
    window->onEmulatorGone = [&gone] { ++gone; };
    {
        // The lock stands for a running emulator and is released at the closing brace, so the
        // second check finds nobody holding it.
        InstanceLock emulatorRunning;
        ASSERT_EQ(emulatorRunning.Acquire("LUMIDRAX"), LockResult::Acquired);
        window->PresenceCheck();
        EXPECT_EQ(gone, 0);
    }
    window->PresenceCheck();
    EXPECT_EQ(gone, 1);
}

TEST(CompanionWindow, APortThatCannotBeSetUpIsReportedAndTheLinkRunsOn) {
    TempDir dir, runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    // A plain file can be opened but is no terminal, so setting it up as a port fails.
    dir.Write("plain", {});
    const std::string name = "orvel-noport-" + std::to_string(::getpid());
    MMapper emulator;
    emulator.CreateMap(name, kSerialBlockSize);
    {
        UartWindow window((dir / "plain").string(), name);
        auto* box = window.findChild<QMessageBox*>("PortMessage");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith("Unable to set timeouts for port ")) << box->text().toStdString();
        EXPECT_EQ(box->windowTitle(), "ORVELserial");
        EXPECT_FALSE(window.Port().IsOpen());
        SerialBlock block{};
        // One byte is waiting to be sent. The bridge must take it and set the count to 0 even with
        // no port open, or the emulator would wait for ever.
        block[kTxCountOffset] = 1;
        emulator.WriteMap(block.data(), kSerialBlockSize);
        // The macro evaluates the lambda afresh on each try, so every comparison sees the block as
        // it is then.
        QTRY_COMPARE_WITH_TIMEOUT(
            [&] {
                emulator.ReadMap(block.data(), kSerialBlockSize);
                return static_cast<int>(block[kTxCountOffset]);
            }(),
            0, 2000);
        box->close();
    }
    ::unsetenv("XDG_RUNTIME_DIR");
}

// The program itself, in a runtime and settings folder of the test's own,
// its port a device that does not exist.
TEST(ORVELserialProgram, RefusesASecondCopyAndEndsWithoutTheEmulator) {
    TempDir runtime, config;
    std::filesystem::create_directories(config / "LUMIDRAX");
    {
        std::ofstream conf(config / "LUMIDRAX" / "ORVELserial.conf");
        conf << "[General]\nport=/nonexistent/ttyS0\n";
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same runtime folder that this process has just set for itself, so the programs and the
    // test meet in one place.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path().string()));
    // The offscreen platform lets the programs open their windows without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first, second;
    for (QProcess* p : {&first, &second}) p->setProcessEnvironment(env);
    first.start(ORVELSERIAL_PROGRAM, {"--minimised"});
    ASSERT_TRUE(first.waitForStarted());
    // The second copy starts only after the first is seen running, otherwise either of them could
    // be the one refused.
    QTRY_VERIFY_WITH_TIMEOUT(CaptionRunning("ORVELUART"), 4000);  // what LUMIDRAX looks for
    second.start(ORVELSERIAL_PROGRAM);
    ASSERT_TRUE(second.waitForStarted());
    QByteArray said;
    // Each read empties the pipe and the message may come in pieces, so the output is gathered
    // over the tries.
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += second.readAllStandardError()).contains("Application is already running!"), 4000);
    second.kill();
    second.waitForFinished();
    // No LUMIDRAX: the first presence check, 5 s after the start, ends it.
    EXPECT_TRUE(first.waitForFinished(10000));
    // A crash would also end the process, so the kind of exit is checked along with the code.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(CaptionRunning("ORVELUART"));
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace lumidrax::orvel

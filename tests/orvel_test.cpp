// ORVELserial's bridge: its pass over the block against a scripted port, its
// serial port on a pseudo-terminal, and the whole link end to end: the Z80's
// port 20h, the serial card's pump, the bridge and the far end of the line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <numeric>
#include <vector>

#include "cards/serial_bridge.h"
#include "platform/com_port.h"
#include "ipc/MMapper.h"
#include "tests/PseudoTerminal.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax::orvel {
namespace {

using Bytes = std::vector<uint8_t>;

// The process id keeps test runs going on at the same time from sharing a block.
std::string BlockName(const char* what) { return std::string("orvel-") + what + std::to_string(::getpid()); }

// A port whose reads come from a script and whose write calls are recorded.
struct ScriptedPort : SerialPortIo {
    std::deque<Bytes> reads;
    std::vector<Bytes> writes;
    int readCalls = 0, flushes = 0;
    // One script entry answers one call, and an empty script means nothing has arrived. The entry
    // is removed even if it is longer than the buffer, so the bytes beyond size are lost: of the
    // 50 in the receive test, 18 are dropped.
    int ReadSome(uint8_t* buffer, int size) override {
        ++readCalls;
        if (reads.empty()) return 0;
        Bytes next = reads.front();
        reads.pop_front();
        const int n = std::min(size, static_cast<int>(next.size()));
        std::copy_n(next.begin(), n, buffer);
        return n;
    }
    // Takes everything offered and stores each call separately, so a test can see how the bridge
    // cut its data into pieces.
    int WriteSome(const uint8_t* bytes, int size) override {
        writes.emplace_back(bytes, bytes + size);
        return size;
    }
    void Flush() override { ++flushes; }
};

// Both ends of the link live in one process: two MMapper objects map the same named block, the
// tests play the emulator through one and the bridge works through the other. Tests change the
// local copy in block and must call Put() before the bridge can see it.
class BridgeTest : public ::testing::Test {
   protected:
    std::string name = BlockName("bridge");
    MMapper emulator, companion;  // LUMIDRAX's end and ORVELserial's
    ScriptedPort port;
    // Declared after port, companion and name, since members are built in order of declaration and
    // its constructor is given all three.
    SerialBridge bridge{port, companion, name};
    SerialBlock block{};

    void SetUp() override {
        emulator.CreateMap(name, kSerialBlockSize);
        companion.CreateMap(name, kSerialBlockSize);
    }
    // Refreshes the local copy and returns a reference to it. Checks that use block directly
    // afterwards see the state of the last call, not the live block.
    SerialBlock& Block() {
        emulator.ReadMap(block.data(), kSerialBlockSize);
        return block;
    }
    void Put() { emulator.WriteMap(block.data(), kSerialBlockSize); }
    // Put() writes the whole block, so the current contents are read first; otherwise a stale
    // receive count would overwrite the bridge's. The count is a single byte, which limits a chunk
    // to 255 bytes.
    void Transmit(const Bytes& bytes) {
        Block();
        std::copy(bytes.begin(), bytes.end(), block.begin() + kTxDataOffset);
        block[kTxCountOffset] = static_cast<uint8_t>(bytes.size());
        Put();
    }
};

TEST_F(BridgeTest, AChunkFromTheEmulatorGoesToThePortIn32BytePieces) {
    Bytes chunk(40);
    std::iota(chunk.begin(), chunk.end(), 0xD8);  // up to 0xFF and on from 0x00
    Transmit(chunk);
    const BridgeResult pass = bridge.Pass();
    EXPECT_TRUE(pass.txGreen);
    EXPECT_EQ(pass.sent, chunk);
    ASSERT_EQ(port.writes.size(), 2u);
    EXPECT_EQ(port.writes[0], Bytes(chunk.begin(), chunk.begin() + 32));
    EXPECT_EQ(port.writes[1], Bytes(chunk.begin() + 32, chunk.end()));
    // The bridge sets the count to 0 once it has taken the chunk; that is the emulator's sign that
    // it may place the next one.
    EXPECT_EQ(Block()[kTxCountOffset], 0);
    EXPECT_FALSE(bridge.Pass().txGreen);  // nothing more to send
    EXPECT_EQ(port.writes.size(), 2u);
}

TEST_F(BridgeTest, PortBytesFillTheFreeReceiveAreaUpTo32APass) {
    Bytes many(50, 0x41);
    // A zero in front shows that the bytes are counted and not handled as a text that ends at the
    // first zero.
    many.front() = 0x00;
    port.reads = {many};
    const BridgeResult pass = bridge.Pass();
    EXPECT_TRUE(pass.rxGreen);
    EXPECT_EQ(pass.received, Bytes(many.begin(), many.begin() + 32));
    Block();
    EXPECT_EQ(block[kRxCountOffset], 32);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 32), pass.received);
    EXPECT_EQ(port.flushes, 0);
}

TEST_F(BridgeTest, ThePortIsNotReadWhileTheEmulatorHasNotTakenTheLastChunk) {
    port.reads = {{1, 2, 3}, {4}};
    bridge.Pass();
    // The receive count is still 3 from the first pass, so the bridge must not even read the port:
    // bytes taken now would have nowhere to go.
    const BridgeResult waiting = bridge.Pass();
    EXPECT_FALSE(waiting.rxGreen);
    EXPECT_TRUE(waiting.received.empty());
    EXPECT_EQ(port.readCalls, 1);
    Block()[kRxCountOffset] = 0;  // the emulator takes it
    Put();
    EXPECT_EQ(bridge.Pass().received, Bytes{4});
    EXPECT_EQ(Block()[kRxCountOffset], 1);
}

// LUMIDRAX stopped inside its exchange holds the block's lock: each pass
// gives up after a few milliseconds, touching neither block nor port, and
// the first pass after it moves both ways.
TEST_F(BridgeTest, APassThatMissesTheLockIsSkippedAndTheNextOneCatchesUp) {
    Transmit({'h', 'i'});
    port.reads = {{'o', 'k'}};
    const SerialBlock before = Block();
    {
        LockFile emulatorFile;
        // Held through a lock file object of its own, as another process would hold it, and
        // released at the end of the block, so the pass after it can get through.
        SerialBlockLock emulatorPass(emulatorFile, name);
        for (int pass = 0; pass < 3; ++pass) {
            const BridgeResult skipped = bridge.Pass();
            EXPECT_TRUE(skipped.skipped);
            EXPECT_TRUE(skipped.sent.empty() && skipped.received.empty());
        }
        EXPECT_EQ(Block(), before);
        EXPECT_EQ(port.readCalls, 0);
        EXPECT_TRUE(port.writes.empty());
        EXPECT_EQ(port.flushes, 0);
    }
    const BridgeResult pass = bridge.Pass();
    EXPECT_FALSE(pass.skipped);
    EXPECT_EQ(pass.sent, (Bytes{'h', 'i'}));
    EXPECT_EQ(pass.received, (Bytes{'o', 'k'}));
    EXPECT_EQ(Block()[kTxCountOffset], 0);
    EXPECT_EQ(block[kRxCountOffset], 2);
}

TEST_F(BridgeTest, AnEmptyReadFlushesThePortAndLeavesTheBlockAlone) {
    Block();
    // A pattern in the bytes from 514 on, so that a pass rewriting this part of the block would
    // show.
    for (int i = 514; i < kSerialBlockSize; ++i) block[i] = 0xEE;
    Put();
    const BridgeResult pass = bridge.Pass();
    // The receive light tells that the port was read, not that something came: it is on here with
    // no bytes, and off above when the read was held back.
    EXPECT_TRUE(pass.rxGreen);
    EXPECT_FALSE(pass.txGreen);
    EXPECT_EQ(port.flushes, 1);
    Block();
    EXPECT_EQ(block[kRxCountOffset], 0);
    for (int i = 514; i < kSerialBlockSize; ++i) EXPECT_EQ(block[i], 0xEE);
}

TEST(LineSettings, TheSettingsTextBecomesRawTerminalSettings) {
    // Starting from zeros, a flag found set must have been set by BuildLineSettings.
    const termios start{};
    const auto t = BuildLineSettings("115200,n,8,1", start);
    ASSERT_TRUE(t);
    EXPECT_EQ(::cfgetospeed(&*t), static_cast<speed_t>(B115200));
    EXPECT_EQ(::cfgetispeed(&*t), static_cast<speed_t>(B115200));
    EXPECT_EQ(t->c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t->c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    // CLOCAL makes the terminal ignore the modem control lines, so the link works without a
    // carrier signal.
    EXPECT_NE(t->c_cflag & CLOCAL, 0u);
    EXPECT_EQ(t->c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t->c_iflag & (IXON | ICRNL), 0u);
    const auto even = BuildLineSettings("9600,e,7,2", start);
    ASSERT_TRUE(even);
    // Even parity is PARENB without PARODD, so PARODD is in the mask to show that it is clear.
    EXPECT_EQ(even->c_cflag & (CSIZE | PARENB | PARODD | CSTOPB),
              static_cast<tcflag_t>(CS7 | PARENB | CSTOPB));
    // The four fields must be complete and exact: too few of them, a speed with no constant of its
    // own, an unknown parity, 9 data bits, 3 stop bits, other separators and a trailing comma are
    // refused.
    for (const char* bad : {"", "115200", "115201,n,8,1", "115200,x,8,1", "115200,n,9,1", "115200,n,8,3",
                            "115200;n;8;1", "115200,n,8,1,"})
        EXPECT_FALSE(BuildLineSettings(bad, start)) << bad;
}

TEST(ComPort, OpensAPseudoTerminalRawAt115200) {
    PseudoTerminal line;
    SKIP_WITHOUT_PSEUDO_TERMINAL(line);
    ComPort port;
    EXPECT_EQ(port.Open(line.Slave()), "");
    ASSERT_TRUE(port.IsOpen());
    // Line settings belong to the terminal and not to a descriptor, so a second open can read what
    // ComPort has set. O_NOCTTY keeps it from becoming the controlling terminal of the test.
    const int fd = ::open(line.Slave().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {  // root may open it despite the exclusive mode
        termios t{};
        ASSERT_EQ(::tcgetattr(fd, &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B115200));
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
        ::close(fd);
    }
    uint8_t buffer[32];
    EXPECT_EQ(port.ReadSome(buffer, 32), 0);  // nothing there: no waiting
    line.Send({0x00, 0x0D, 0x0A, 0xFF});
    Bytes got;
    // The bytes may arrive late or in several reads, so they are gathered over up to 100 tries,
    // with a 1 ms sleep after each empty one.
    for (int i = 0; i < 100 && got.size() < 4; ++i) {
        const int n = port.ReadSome(buffer, 32);
        got.insert(got.end(), buffer, buffer + n);
        if (n == 0) ::usleep(1000);
    }
    EXPECT_EQ(got, (Bytes{0x00, 0x0D, 0x0A, 0xFF}));  // no line discipline in the way
}

TEST(ComPort, AMissingDeviceGivesNoPortAndNoMessage) {
    ComPort port;
    EXPECT_EQ(port.Open("/nonexistent/ttyS0"), "");
    EXPECT_FALSE(port.IsOpen());
    uint8_t b = 0;
    // Without a device, reads and writes report 0 bytes instead of failing, so the bridge can go
    // on making its passes.
    EXPECT_EQ(port.ReadSome(&b, 1), 0);
    EXPECT_EQ(port.WriteSome(&b, 1), 0);
}

TEST(ComPort, AFileThatIsNoSerialPortIsRefusedWithItsMessage) {
    TempDir dir;
    dir.Write("notatty", {1, 2, 3});
    const std::string path = (dir / "notatty").string();
    ComPort port;
    // A regular file can be opened, but terminal calls on it fail with ENOTTY. The port must then
    // count as closed, and the file must keep its contents.
    EXPECT_EQ(port.Open(path),
              "Unable to set timeouts for port " + path + " Error: " + std::to_string(ENOTTY));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(dir.Read("notatty"), (Bytes{1, 2, 3}));
}

TEST(SerialLinkEndToEnd, BytesCrossBetweenTheZ80AndTheLine) {
    PseudoTerminal line;
    SKIP_WITHOUT_PSEUDO_TERMINAL(line);
    const std::string name = BlockName("link");
    RamMachine r;
    r.m.Serial().LinkOpen(name);
    ComPort port;
    ASSERT_EQ(port.Open(line.Slave()), "");
    MMapper block;
    block.CreateMap(name, kSerialBlockSize);
    SerialBridge bridge(port, block, name);

    const Bytes out = {'T', 'V', 'C', 0x00, 0xFF, 0x0D};
    // Sending takes three steps in this order: writes to port 20h queue the bytes in the card,
    // Pump moves them into the shared block, and Pass carries them from there to the line.
    for (uint8_t b : out) r.m.WritePort(0x20, b);
    r.m.Serial().Pump();
    bridge.Pass();
    EXPECT_EQ(line.Receive(out.size()), out);

    const Bytes in = {0xFF, 'o', 'k', 0x00};
    line.Send(in);
    Bytes read;
    // Receiving runs the other way, so Pass comes before Pump. A byte is read from port 20h only
    // while port 21h gives 87h. The line may deliver late, hence up to 50 rounds with 2 ms between
    // them.
    for (int pass = 0; pass < 50 && read.size() < in.size(); ++pass) {
        bridge.Pass();
        r.m.Serial().Pump();
        while (r.m.ReadPort(0x21) == 0x87) read.push_back(r.m.ReadPort(0x20));
        ::usleep(2000);
    }
    EXPECT_EQ(read, in);
    // With the last byte taken, bit 1 of the status is clear again: 87h has become 85h.
    EXPECT_EQ(r.m.ReadPort(0x21), 0x85);
}

TEST(SerialLinkEndToEnd, WithoutAPortChunksAreTakenAndDropped) {
    const std::string name = BlockName("noport");
    RamMachine r;
    r.m.Serial().LinkOpen(name);
    ComPort port;  // never opened
    MMapper block;
    block.CreateMap(name, kSerialBlockSize);
    SerialBridge bridge(port, block, name);
    // Two rounds, because the second byte can only reach the block if the first pass freed the
    // count although the port took nothing.
    for (int round = 0; round < 2; ++round) {
        r.m.WritePort(0x20, 'a' + round);
        r.m.Serial().Pump();
        EXPECT_TRUE(bridge.Pass().txGreen) << round;  // TxCount freed again every time
    }
    EXPECT_TRUE(r.m.Serial().TxQueue.empty());
}

}  // namespace
}  // namespace lumidrax::orvel

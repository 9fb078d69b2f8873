// The serial card's ports, and its pump against a second holder of the block
// that plays ORVELserial's part of the handshake.
#include "cards/serial.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <numeric>
#include <vector>

#include "tests/ScopedRuntime.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// The fixture maps one shared block twice, once through the card of `m` and once through
// `companion`. `block` is only a private copy: a change made there reaches the card after Put(),
// and the card's changes show up after the next Block() or Send().
class SerialCardTest : public ::testing::Test {
   protected:
    RamMachine r;
    Machine& m = r.m;
    MMapper companion;  // ORVELserial's end of the block
    SerialBlock block{};

    // The process ID is part of the name so that test processes running side by side don't share a
    // block.
    const std::string name = "serial-test-" + std::to_string(::getpid());

    void SetUp() override {
        m.Serial().LinkOpen(name);
        ASSERT_TRUE(companion.CreateMap(name, kSerialBlockSize));
    }
    // Refreshes the private copy and returns a reference to it, so edits not yet written with
    // Put() are lost on each call.
    SerialBlock& Block() {
        companion.ReadMap(block.data(), kSerialBlockSize);
        return block;
    }
    void Put() { companion.WriteMap(block.data(), kSerialBlockSize); }
    // ORVELserial hands over a chunk from the serial port.
    void Receive(const std::vector<uint8_t>& bytes) {
        // Reading first lets Put() write the transmit half back unchanged. The count is a single
        // byte, so a chunk may hold at most 255 bytes.
        Block();
        std::copy(bytes.begin(), bytes.end(), block.begin() + kRxDataOffset);
        block[kRxCountOffset] = static_cast<uint8_t>(bytes.size());
        Put();
    }
    // ORVELserial takes the chunk for the serial port.
    std::vector<uint8_t> Send() {
        Block();
        std::vector<uint8_t> sent(block.begin() + kTxDataOffset,
                                  block.begin() + kTxDataOffset + block[kTxCountOffset]);
        // A zero count is what tells the pump that TxData is free for the next chunk; the data
        // bytes themselves can stay.
        block[kTxCountOffset] = 0;
        Put();
        return sent;
    }
    // The bytes only enter TxQueue here; they reach the block when Pump() runs.
    void Write(std::initializer_list<int> bytes) {
        for (int b : bytes) m.WritePort(0x20, b);
    }
};

TEST_F(SerialCardTest, NothingReceivedReadsZeroAndIdleStatus) {
    // Status 0x85 and 0x87 differ in bit 1, which is set only while a received byte waits. Reading
    // the empty data port gives 0 and must not disturb the status.
    EXPECT_EQ(m.ReadPort(0x21), 0x85);
    EXPECT_EQ(m.ReadPort(0x20), 0);
    EXPECT_EQ(m.ReadPort(0x21), 0x85);
    EXPECT_FALSE(m.Serial().Pump());
}

TEST_F(SerialCardTest, AReceivedChunkIsReadByteByByteWithReadyStatus) {
    Receive({0x00, 0x41, 0xFF});
    EXPECT_EQ(m.ReadPort(0x21), 0x85);  // not before the pump has taken it
    EXPECT_TRUE(m.Serial().Pump());
    EXPECT_EQ(Block()[kRxCountOffset], 0);  // free for the next chunk
    // The chunk starts with 0x00 on purpose: its value equals that of an empty read, so only the
    // status can tell the two apart.
    for (int expected : {0x00, 0x41, 0xFF}) {
        EXPECT_EQ(m.ReadPort(0x21), 0x87);
        EXPECT_EQ(m.ReadPort(0x20), expected);
    }
    EXPECT_EQ(m.ReadPort(0x21), 0x85);
    EXPECT_FALSE(m.Serial().Pump());
}

TEST_F(SerialCardTest, ChunksAppendToWhatIsStillUnread) {
    Receive({1, 2});
    m.Serial().Pump();
    EXPECT_EQ(m.ReadPort(0x20), 1);
    Receive({3});
    // One read leaves {2} in the queue, and the second chunk goes behind it, giving {2, 3}.
    m.Serial().Pump();
    EXPECT_EQ(std::vector<uint8_t>(m.Serial().RxQueue.begin(), m.Serial().RxQueue.end()),
              (std::vector<uint8_t>{2, 3}));
}

TEST_F(SerialCardTest, AFullReceiveQueueLeavesTheChunkInTheBlockUntilTheZ80Reads) {
    // With two places free, a three-byte chunk is refused whole rather than split: Pump() returns
    // 0, and the count in the block stays 3.
    m.Serial().RxQueue.assign(kMaxSerialRxQueue - 2, 'q');  // a flood nobody read
    Receive({1, 2, 3});
    EXPECT_EQ(m.Serial().Pump(), 0);
    EXPECT_EQ(Block()[kRxCountOffset], 3);  // the peer waits
    EXPECT_EQ(m.Serial().RxQueue.size(), kMaxSerialRxQueue - 2);
    // This read frees the third place, so the next pump takes all three bytes and fills the queue
    // exactly to its limit.
    EXPECT_EQ(m.ReadPort(0x20), 'q');
    EXPECT_EQ(m.Serial().Pump(), 3);
    EXPECT_EQ(Block()[kRxCountOffset], 0);
    EXPECT_EQ(m.Serial().RxQueue.size(), kMaxSerialRxQueue);
    EXPECT_EQ(m.Serial().RxQueue.back(), 3);
}

TEST_F(SerialCardTest, WrittenBytesReachTxDataWithTheirCountAndReservedBytesStay) {
    Block();
    // Offsets 514 to 534 get the values 2 to 22, all nonzero, so a pump that cleared or overwrote
    // the reserved tail would be noticed.
    for (int i = 514; i < kSerialBlockSize; ++i) block[i] = static_cast<uint8_t>(i);
    block[kRxDataOffset] = 0x55;  // stale data of a taken chunk
    Put();
    Write({0x00, 0x41, 0xFF});
    m.WritePort(0x21, 0x12);  // latched only
    EXPECT_EQ(m.Serial().TxQueue.size(), 3u);
    // Pump() returns the number of bytes received, so it is 0 here although three bytes went out.
    EXPECT_FALSE(m.Serial().Pump());
    Block();
    EXPECT_EQ(block[kTxCountOffset], 3);
    EXPECT_EQ(block[kTxDataOffset], 0x00);
    EXPECT_EQ(block[kTxDataOffset + 1], 0x41);
    EXPECT_EQ(block[kTxDataOffset + 2], 0xFF);
    EXPECT_EQ(block[kRxCountOffset], 0);
    EXPECT_EQ(block[kRxDataOffset], 0x55);
    for (int i = 514; i < kSerialBlockSize; ++i) EXPECT_EQ(block[i], static_cast<uint8_t>(i)) << i;
    EXPECT_TRUE(m.Serial().TxQueue.empty());
}

// The pump fills TxData only when TxCount is 0. 'a' therefore occupies it alone, while 'b' and 'c'
// gather in the queue and leave together once Send() has cleared the count.
TEST_F(SerialCardTest, BytesWrittenWhileTxDataIsFullWaitAndFollowInOrder) {
    Write({'a'});
    m.Serial().Pump();
    Write({'b'});
    m.Serial().Pump();  // TxCount still 1: 'b' stays queued
    EXPECT_EQ(Block()[kTxCountOffset], 1);
    Write({'c'});
    EXPECT_EQ(Send(), (std::vector<uint8_t>{'a'}));
    m.Serial().Pump();
    EXPECT_EQ(Send(), (std::vector<uint8_t>{'b', 'c'}));
    m.Serial().Pump();
    EXPECT_EQ(Block()[kTxCountOffset], 0);  // nothing more to send
}

// The warning does not wait for the user: no modal message, and the pump
// goes on handing over the rest, in order.
TEST_F(SerialCardTest, AnOverlongQueueIsNoticedWithoutWaitingAndGoesOutWhole) {
    std::vector<uint8_t> written(600);
    std::iota(written.begin(), written.end(), 0);
    for (uint8_t b : written) m.WritePort(0x20, b);
    std::vector<uint8_t> sent;
    std::vector<size_t> noticesAfterPass;
    while (sent.size() < written.size()) {
        m.Serial().Pump();
        noticesAfterPass.push_back(r.host.notices.size());
        const std::vector<uint8_t> chunk = Send();
        ASSERT_FALSE(chunk.empty());
        sent.insert(sent.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(sent, written);
    EXPECT_EQ(noticesAfterPass, (std::vector<size_t>{1, 2, 2}));  // 600, 345 waiting; 90 fit
    EXPECT_TRUE(r.host.messages.empty());
    EXPECT_EQ(r.host.notices[0].text, "Buffer underrun TX!");
    EXPECT_EQ(r.host.notices[0].caption, "LUMIDRAX");
}

TEST_F(SerialCardTest, ThePumpRestsWhileTheBlockIsClosed) {
    Write({'x'});
    m.Serial().LinkClose();
    EXPECT_FALSE(m.Serial().Pump());
    EXPECT_EQ(m.Serial().TxQueue.size(), 1u);
    // The block can still be read after LinkClose() because `companion` keeps its own mapping.
    EXPECT_EQ(Block()[kTxCountOffset], 0);
}

TEST_F(SerialCardTest, BytesNobodyTakesStopPilingUpAtTheQueueLimit) {
    m.Serial().LinkClose();
    for (size_t k = 0; k < kMaxSerialTxQueue + 10; ++k) m.WritePort(0x20, static_cast<int>(k & 0xFF));
    EXPECT_EQ(m.Serial().TxQueue.size(), kMaxSerialTxQueue);
    // The last byte kept is number kMaxSerialTxQueue - 1, which shows that the ten newest bytes
    // are dropped and not the oldest.
    EXPECT_EQ(m.Serial().TxQueue.back(), (kMaxSerialTxQueue - 1) & 0xFF);
}

// ORVELserial stopped inside its exchange (a debugger, SIGSTOP) holds the
// block's lock for as long as it likes: each pass gives up after a few
// milliseconds without touching the block, and the first pass after the
// lock is free moves everything, in order.
TEST_F(SerialCardTest, APassThatMissesTheLockIsSkippedAndTheNextOneCatchesUp) {
    Write({'y'});
    Receive({7});
    const SerialBlock before = Block();
    {
        LockFile companionFile;
        SerialBlockLock companionPass(companionFile, m.Serial().LinkName);
        ASSERT_FALSE(companionPass.Missed());
        Write({'z'});
        for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(m.Serial().Pump(), 0);
        EXPECT_EQ(Block(), before);
        EXPECT_EQ(m.Serial().TxQueue.size(), 2u);
        EXPECT_TRUE(m.Serial().RxQueue.empty());
    }
    EXPECT_EQ(m.Serial().Pump(), 1);
    EXPECT_EQ(Send(), (std::vector<uint8_t>{'y', 'z'}));
    EXPECT_EQ(m.ReadPort(0x20), 7);
}

// Held by another process, as ORVELserial holds it: the same.
TEST_F(SerialCardTest, ALockHeldByAnotherProcessOnlySkipsThePass) {
    Write({'p'});
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        LockFile file;
        SerialBlockLock pass(file, name);
        char byte = pass.Missed() ? 'n' : 'y';
        [[maybe_unused]] auto w = ::write(held[1], &byte, 1);
        ::pause();  // until the test ends it
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_EQ(m.Serial().Pump(), 0);
    EXPECT_EQ(Block()[kTxCountOffset], 0);
    ::kill(holder, SIGKILL);  // the kernel drops its lock with it
    ::waitpid(holder, nullptr, 0);
    ::close(held[0]);
    ::close(held[1]);
    m.Serial().Pump();
    EXPECT_EQ(Send(), (std::vector<uint8_t>{'p'}));
}

// A block cut short by another program stops the link with a message; the
// card's ports work on without it.
TEST_F(SerialCardTest, ABlockCutShortStopsTheLinkWithOneMessage) {
    Write({'a'});
    ASSERT_EQ(::truncate(BlockFile(name).c_str(), 100), 0);
    EXPECT_FALSE(m.Serial().Pump());
    // The first pump reports the error and closes the mapper, so the second finds no open block
    // and adds no message.
    EXPECT_FALSE(m.Serial().Pump());
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text,
              "MMapper error 0x8004930C: ReadMap: block shrunk to 100 of 535 bytes\n"
              "The link to ORVELserial has stopped.");
    EXPECT_FALSE(m.Serial().Mapper.IsOpen());
    EXPECT_EQ(m.ReadPort(0x21), 0x85);
}

TEST(SerialCompanion, StartsOnlyWithoutItsWindowAndSaysWhenItCannot) {
    struct Case {
        bool windowUp, startFails;
        size_t started;
        bool message;
    } cases[] = {{true, false, 0, false}, {false, false, 1, false}, {false, true, 1, true}};
    for (const Case& c : cases) {
        RamMachine r;
        if (c.windowUp) r.host.otherWindows = {"ORVELUART"};
        r.host.startFails = c.startFails;
        r.m.Serial().StartCompanion();
        // A failed start is recorded as well, hence one started program in the third case. With
        // the window already up, no start is attempted.
        ASSERT_EQ(r.host.startedPrograms.size(), c.started);
        if (c.started) {
            EXPECT_EQ(r.host.startedPrograms[0], "ORVELserial");
        }
        ASSERT_EQ(r.host.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(r.host.messages[0].text, "Not Found : RVELserial.exe");
        }
    }
}

// The small code is printed in decimal, the large one in hexadecimal with a 0x prefix.
TEST(SerialLink, MapperErrorsShowTheirNumberAndDescription) {
    EXPECT_EQ(MapperErrorText(MapperError(5, "Size must be at least 1 byte")),
              "MMapper error 5: Size must be at least 1 byte");
    EXPECT_EQ(MapperErrorText(MapperError(0x80049300, "CreateFileMapping system error 13")),
              "MMapper error 0x80049300: CreateFileMapping system error 13");
}

}  // namespace
}  // namespace lumidrax

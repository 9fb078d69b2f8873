// The error simulator: stuck and random video RAM bits, wiped RAM banks.
#include "tools/error_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "files/snapshot.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Members are constructed in declaration order, so host stands before m, which takes it in its
// constructor. SetUp hooks sim into m, and from then on whatever a test writes into sim takes
// effect at its next m.ErrorSimApply().
class ErrorSimulatorTest : public ::testing::Test {
   protected:
    TestHost host;
    Machine m{host};
    ErrorSimulator sim;
    void SetUp() override { m.Faults = &sim; }

    // kVidErrLast is the last affected address itself, while std::fill stops before its end
    // iterator, hence the + 1 here and in VideoAll.
    void FillVideo(uint8_t byte) {
        std::fill(m.MemoryImage.begin() + kVidErrFirst, m.MemoryImage.begin() + kVidErrLast + 1, byte);
    }
    bool VideoAll(uint8_t byte) const {
        return std::all_of(m.MemoryImage.begin() + kVidErrFirst, m.MemoryImage.begin() + kVidErrLast + 1,
                           [byte](uint8_t b) { return b == byte; });
    }
};

TEST_F(ErrorSimulatorTest, StuckBitsActOnTheVideoRangeOnly) {
    struct Case {
        VidFault kind;
        uint8_t before, after;
    };
    // StuckAt0 clears the bits of the mask and StuckAt1 sets them, leaving the other six alone.
    // With mask 0x81, 0xFF becomes 0x7E; 0x55 already has bit 0 set, so only bit 7 is added and it
    // becomes 0xD5. The third case shows that clearing bits that are already 0 changes nothing.
    for (const Case c : {Case{VidFault::StuckAt0, 0xFF, 0x7E}, Case{VidFault::StuckAt1, 0x00, 0x81},
                         Case{VidFault::StuckAt0, 0x00, 0x00}, Case{VidFault::StuckAt1, 0x55, 0xD5}}) {
        m.MemoryImage.fill(c.before);
        sim.FaultMask = 0x81;
        sim.Kind = c.kind;
        sim.Enabled = true;
        m.ErrorSimApply();
        EXPECT_TRUE(VideoAll(c.after)) << int(c.before);
        // The bytes directly below and above the range would expose a bound that is off by one.
        EXPECT_EQ(m.MemoryImage[kVidErrFirst - 1], c.before);
        EXPECT_EQ(m.MemoryImage[kVidErrLast + 1], c.before);  // the rest of page 0 keeps its bytes
        EXPECT_EQ(m.MemoryImage[0x20000], c.before);          // other video pages too
    }
}

TEST_F(ErrorSimulatorTest, NothingHappensWhileSwitchedOff) {
    m.MemoryImage.fill(0xA5);
    // These settings would turn every 0xA5 in the range into 0, so the unchanged memory below can
    // only come from Enabled still having its default of off.
    sim.FaultMask = 0xFF;
    sim.Kind = VidFault::StuckAt0;
    EXPECT_TRUE(sim.Idle());
    m.ErrorSimApply();
    EXPECT_TRUE(std::all_of(m.MemoryImage.begin(), m.MemoryImage.end(), [](uint8_t b) { return b == 0xA5; }));
}

TEST_F(ErrorSimulatorTest, RandomWithoutBitsLeavesVideoRamAlone) {
    FillVideo(0x3C);
    // FaultMask keeps its default here. Enabled is on, so it is the empty mask that has to protect
    // the bytes.
    sim.Kind = VidFault::Random;
    sim.Enabled = true;
    m.ErrorSimApply();
    EXPECT_TRUE(VideoAll(0x3C));
}

TEST_F(ErrorSimulatorTest, RandomBitsFlickerAndTouchOnlyTheChosenBits) {
    // Starting from zero means that each bit found set later was put there by the fault. Mask 0x24
    // is bits 2 and 5.
    FillVideo(0x00);
    sim.FaultMask = 0x24;
    sim.Kind = VidFault::Random;
    sim.Enabled = true;
    sim.Seed(7);
    m.ErrorSimApply();
    // auto makes a copy, so the later refreshes change m.MemoryImage but not first.
    const auto first = m.MemoryImage;
    int set[8] = {};
    for (int a = kVidErrFirst; a <= kVidErrLast; ++a)
        for (int b = 0; b < 8; ++b) set[b] += (first[a] >> b) & 1;
    const int bytes = kVidErrLast - kVidErrFirst + 1;
    for (int b : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(set[b], 0) << b;
    for (int b : {2, 5}) {  // a fair draw: about half the bytes
        // Multiplying before dividing keeps the integer arithmetic meaningful, since 45 / 100
        // alone would be 0. The fixed seed makes the counts the same in every run, so the margin
        // cannot fail by chance.
        EXPECT_GT(set[b], bytes * 45 / 100) << b;
        EXPECT_LT(set[b], bytes * 55 / 100) << b;
    }
    m.ErrorSimApply();
    EXPECT_NE(first, m.MemoryImage);  // a fresh draw at every refresh

    sim.Seed(7);  // the same seed, the same faults
    // Both runs must begin with the same bytes as well as the same seed, because the comparison
    // covers the whole memory image.
    FillVideo(0x00);
    m.ErrorSimApply();
    EXPECT_EQ(first, m.MemoryImage);
}

TEST_F(ErrorSimulatorTest, BitrSetsOrClearsOnlyItsBit) {
    sim.Seed(1);
    bool sawSet = false, sawClear = false;
    // 0x5A has bit 0 clear, so a draw either leaves it or gives 0x5B. One draw cannot show that
    // both outcomes happen; 64 draws from a fixed seed can, and repeatably.
    for (int k = 0; k < 64; ++k) {
        const uint8_t out = sim.bitr(0x5A, 0x01);
        ASSERT_TRUE(out == 0x5A || out == 0x5B) << int(out);
        (out & 1 ? sawSet : sawClear) = true;
    }
    EXPECT_TRUE(sawSet && sawClear);
}

TEST_F(ErrorSimulatorTest, WipedBanksReadZeroAfterEveryRefresh) {
    m.MemoryImage.fill(0x77);
    // Wiping a bank does not depend on Enabled. Bank 3 starts at 3 * 0x4000 = 0xC000 and ends at
    // 0xFFFF, so the bytes at 0xBFFF and 0x10000 must survive.
    sim.BankWipe[3] = true;  // "U3", "Enabled" off
    m.ErrorSimApply();
    EXPECT_TRUE(std::all_of(m.MemoryImage.begin() + 0xC000, m.MemoryImage.begin() + 0x10000,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(m.MemoryImage[0xBFFF], 0x77);
    EXPECT_EQ(m.MemoryImage[0x10000], 0x77);
    m.MemoryImage[0xC123] = 9;  // the program writes again
    m.ErrorSimApply();
    EXPECT_EQ(m.MemoryImage[0xC123], 0);

    sim.BankWipe = {true, false, true, false};
    // The refill is needed because bank 3 was zeroed above, and it is now expected to keep 0x77
    // like bank 1.
    m.MemoryImage.fill(0x77);
    m.ErrorSimApply();
    for (int bank = 0; bank < 4; ++bank)
        EXPECT_EQ(m.MemoryImage[bank * kRamBankSize + 100], bank % 2 ? 0x77 : 0) << bank;
}

// lumidrax-headless --error-sim: the window's settings, applied at every
// refresh, reach the snapshot and the memory dump written after the run.
TEST(ErrorSimHeadless, TheWindowsCasesReachTheFilesWrittenAfterTheRun) {
    TempDir dir;
    // Zero-filled images are enough, as the halted CPU runs no ROM code.
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192));
    // A machine halted with interrupts off, U0 in slot 0 holding the HALT:
    // nothing but the faults touches memory.
    auto startingSnapshot = [&](uint8_t video, uint8_t u3) {
        TestHost host;
        Machine m{host};
        m.StartUp(TestStart(dir.path()));
        m.IoPorts[0x02] = 0x10;
        // 0x76 is the Z80 HALT opcode. With PC at 0 it is the first instruction executed, and with
        // IFF1 at 0 no maskable interrupt can end the halt.
        m.MemoryImage[0] = 0x76;
        m.CpuState.PC = 0, m.CpuState.IFF1 = 0;
        m.RunState = 1;
        std::fill(m.MemoryImage.begin() + 0x10000, m.MemoryImage.begin() + 0x14000, video);
        std::fill(m.MemoryImage.begin() + 0xC000, m.MemoryImage.begin() + 0x10000, u3);
        // The name is given without its extension and the program later loads before.tvs. Each
        // case overwrites the file of the one before.
        ASSERT_TRUE(SaveSnapshot(m, "before"));
    };
    struct Case {
        std::string settings;
        uint8_t video, u3;
        std::function<bool(uint8_t)> faulty;  // each byte of the range after the run
        uint8_t u3After;
    };
    // The first field is a hexadecimal mask, with or without 0x, so "81" turns 0xFF into 0x7E. The
    // last case combines both kinds of fault: the video bytes become 0xFF while U3 is zeroed.
    const Case cases[] = {
        {"81,0,enabled", 0xFF, 0x33, [](uint8_t b) { return b == 0x7E; }, 0x33},
        {"81,1,enabled", 0x00, 0x33, [](uint8_t b) { return b == 0x81; }, 0x33},
        {"0x00,random,enabled", 0x5A, 0x33, [](uint8_t b) { return b == 0x5A; }, 0x33},
        {"81,random,enabled", 0x5A, 0x33, [](uint8_t b) { return (b & 0x7E) == 0x5A; }, 0x33},
        {"81,0", 0xFF, 0x33, [](uint8_t b) { return b == 0xFF; }, 0x33},  // "Enabled" off
        {"00,0,U3", 0xFF, 0x33, [](uint8_t b) { return b == 0xFF; }, 0x00},
        {"ff,1,U3,enabled", 0x00, 0x33, [](uint8_t b) { return b == 0xFF; }, 0x00},
    };
    for (const auto& c : cases) {
        startingSnapshot(c.video, c.u3);
        const auto r = RunProgram(LUMIDRAX_HEADLESS,
                                  {"--dir", dir.path().string(), "--load-snap", "before.tvs", "--error-sim",
                                   c.settings, "--frames", "2", "--save-snap", "after", "--dump-ram"});
        // The run must have succeeded before its files are read, since after.tvs and ramdump.bin
        // from the previous case are still in the folder.
        ASSERT_EQ(r.exitStatus, 0) << c.settings << ": " << r.err;
        const auto after = dir.Read("after.tvs");
        const auto dump = dir.Read("ramdump.bin");
        ASSERT_EQ(after.size(), kSnapshotSize) << c.settings;
        ASSERT_EQ(dump.size(), 0x10000u) << c.settings;
        // The memory image is the tail of the snapshot, so image can be indexed with the same
        // addresses as m.MemoryImage. The size check above keeps this arithmetic inside the
        // vector.
        const auto image = after.begin() + (kSnapshotSize - kMemoryImageSize);
        EXPECT_TRUE(std::all_of(image + kVidErrFirst, image + kVidErrLast + 1, c.faulty)) << c.settings;
        // The range ends at 13FACh: the rest of the page is the program's.
        EXPECT_EQ(image[kVidErrLast + 1], c.video) << c.settings;
        EXPECT_EQ(image[0x13FFF], c.video) << c.settings;
        EXPECT_EQ(dump[0xC000], c.u3After) << c.settings;
        EXPECT_EQ(dump[0xFFFF], c.u3After) << c.settings;
        EXPECT_EQ(dump[0], 0x76) << c.settings;
        // The predicate for this case would also accept bytes left at 0x5A. That value has bit 7
        // clear, so a count strictly between none and the whole range proves that the fault was
        // applied and varies.
        if (c.settings == "81,random,enabled") {  // bits 0 and 7 flicker: both values occur
            const auto set = std::count_if(image + kVidErrFirst, image + kVidErrLast + 1,
                                           [](uint8_t b) { return b & 0x80; });
            EXPECT_GT(set, 0) << c.settings;
            EXPECT_LT(set, kVidErrLast - kVidErrFirst + 1) << c.settings;
        }
    }
}

}  // namespace
}  // namespace lumidrax

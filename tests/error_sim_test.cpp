// The error simulator: stuck and random video RAM bits, wiped RAM banks.
#include "tools/error_sim.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/TestHost.h"

namespace lumidrax {
namespace {

class ErrorSimulatorTest : public ::testing::Test {
   protected:
    TestHost host;
    Machine m{host};
    ErrorSimulator sim;
    void SetUp() override { m.Faults = &sim; }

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
    for (const Case c : {Case{VidFault::StuckAt0, 0xFF, 0x7E}, Case{VidFault::StuckAt1, 0x00, 0x81},
                         Case{VidFault::StuckAt0, 0x00, 0x00}, Case{VidFault::StuckAt1, 0x55, 0xD5}}) {
        m.MemoryImage.fill(c.before);
        sim.FaultMask = 0x81;
        sim.Kind = c.kind;
        sim.Enabled = true;
        m.ErrorSimApply();
        EXPECT_TRUE(VideoAll(c.after)) << int(c.before);
        EXPECT_EQ(m.MemoryImage[kVidErrFirst - 1], c.before);
        EXPECT_EQ(m.MemoryImage[kVidErrLast + 1], c.before);  // the rest of page 0 keeps its bytes
        EXPECT_EQ(m.MemoryImage[0x20000], c.before);          // other video pages too
    }
}

TEST_F(ErrorSimulatorTest, NothingHappensWhileSwitchedOff) {
    m.MemoryImage.fill(0xA5);
    sim.FaultMask = 0xFF;
    sim.Kind = VidFault::StuckAt0;
    EXPECT_TRUE(sim.Idle());
    m.ErrorSimApply();
    EXPECT_TRUE(std::all_of(m.MemoryImage.begin(), m.MemoryImage.end(), [](uint8_t b) { return b == 0xA5; }));
}

TEST_F(ErrorSimulatorTest, RandomWithoutBitsLeavesVideoRamAlone) {
    FillVideo(0x3C);
    sim.Kind = VidFault::Random;
    sim.Enabled = true;
    m.ErrorSimApply();
    EXPECT_TRUE(VideoAll(0x3C));
}

TEST_F(ErrorSimulatorTest, RandomBitsFlickerAndTouchOnlyTheChosenBits) {
    FillVideo(0x00);
    sim.FaultMask = 0x24;
    sim.Kind = VidFault::Random;
    sim.Enabled = true;
    sim.Seed(7);
    m.ErrorSimApply();
    const auto first = m.MemoryImage;
    int set[8] = {};
    for (int a = kVidErrFirst; a <= kVidErrLast; ++a)
        for (int b = 0; b < 8; ++b) set[b] += (first[a] >> b) & 1;
    const int bytes = kVidErrLast - kVidErrFirst + 1;
    for (int b : {0, 1, 3, 4, 6, 7}) EXPECT_EQ(set[b], 0) << b;
    for (int b : {2, 5}) {  // a fair draw: about half the bytes
        EXPECT_GT(set[b], bytes * 45 / 100) << b;
        EXPECT_LT(set[b], bytes * 55 / 100) << b;
    }
    m.ErrorSimApply();
    EXPECT_NE(first, m.MemoryImage);  // a fresh draw at every refresh

    sim.Seed(7);  // the same seed, the same faults
    FillVideo(0x00);
    m.ErrorSimApply();
    EXPECT_EQ(first, m.MemoryImage);
}

TEST_F(ErrorSimulatorTest, BitrSetsOrClearsOnlyItsBit) {
    sim.Seed(1);
    bool sawSet = false, sawClear = false;
    for (int k = 0; k < 64; ++k) {
        const uint8_t out = sim.bitr(0x5A, 0x01);
        ASSERT_TRUE(out == 0x5A || out == 0x5B) << int(out);
        (out & 1 ? sawSet : sawClear) = true;
    }
    EXPECT_TRUE(sawSet && sawClear);
}

TEST_F(ErrorSimulatorTest, WipedBanksReadZeroAfterEveryRefresh) {
    m.MemoryImage.fill(0x77);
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
    m.MemoryImage.fill(0x77);
    m.ErrorSimApply();
    for (int bank = 0; bank < 4; ++bank)
        EXPECT_EQ(m.MemoryImage[bank * kRamBankSize + 100], bank % 2 ? 0x77 : 0) << bank;
}

}  // namespace
}  // namespace lumidrax

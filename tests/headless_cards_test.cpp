// lumidrax-headless driving the cards: the SAA1099 card into a WAV, the
// serial card over a pseudo-terminal, the hardware monitor's views as text.
#include <gtest/gtest.h>

#include <numeric>

#include "cards/saa1099.h"
#include "tests/PseudoTerminal.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace lumidrax {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Z80Program(const char* name) { return std::string(LUMIDRAX_TEST_Z80_DIR "/") + name + ".com"; }

uint32_t Le(const Bytes& b, size_t at, int size) {
    uint32_t v = 0;
    for (int k = size - 1; k >= 0; --k) v = v << 8 | b[at + static_cast<size_t>(k)];
    return v;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HeadlessSaa, TheCardsBlocksGoIntoAStereoWav) {
    TempDir dir;
    const std::string tones = SaaToneFileText();
    dir.Write("saatones.dat", Bytes(tones.begin(), tones.end()));
    const auto wav = (dir / "tone.wav").string();
    // Twelve frames hand over two whole blocks of five; the last two frames wait for the next.
    const auto r = RunProgram(
        LUMIDRAX_HEADLESS,
        {"--dir", dir.path().string(), "--cpm", Z80Program("saa_tone"), "--saa-wav", wav, "--frames", "12"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Bytes file = dir.Read("tone.wav");
    ASSERT_EQ(file.size(), 44u + 2 * kSaaBlockBytes);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(Le(file, 4, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(file, 20, 2), 1u);      // PCM
    EXPECT_EQ(Le(file, 22, 2), 2u);      // stereo
    EXPECT_EQ(Le(file, 24, 4), 22050u);  // samples a second
    EXPECT_EQ(Le(file, 28, 4), 44100u);  // bytes a second
    EXPECT_EQ(Le(file, 32, 2), 2u);
    EXPECT_EQ(Le(file, 34, 2), 8u);
    EXPECT_EQ(Le(file, 40, 4), 2u * kSaaBlockBytes);
    // Left: 880 Hz at 15/31 of the channel's twelfth above silence; right: silence.
    int risingEdges = 0;
    for (size_t at = 44; at < file.size(); at += 2) {
        EXPECT_TRUE(file[at] == 128 || file[at] == 138) << at;
        EXPECT_EQ(file[at + 1], 128) << at;
        if (at > 44 && file[at] > file[at - 2]) ++risingEdges;
    }
    EXPECT_EQ(risingEdges, 176);  // 880 Hz x 0.2 s
}

TEST(HeadlessSaa, AMissingToneTableEndsTheRunWithTheCardsMessage) {
    TempDir dir;
    const auto r = RunProgram(LUMIDRAX_HEADLESS,
                              {"--dir", dir.path().string(), "--cpm", Z80Program("saa_tone"), "--saa"});
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_TRUE(Has(r.err, "[Error] SAATONES.DAT file read error!")) << r.err;
}

class HeadlessSerial : public ::testing::Test {
   protected:
    TempDir dir;
    PseudoTerminal line;

    void SetUp() override {
        SKIP_WITHOUT_PSEUDO_TERMINAL(line);
        line.HoldSlaveRaw();
    }
    ProgramResult Run(const char* frames) {
        return RunProgram(LUMIDRAX_HEADLESS,
                          {"--dir", dir.path().string(), "--cpm", Z80Program("serial_echo"), "--serial",
                           line.Slave(), "--serial-log", (dir / "sent.bin").string(), "--frames", frames});
    }
};

// serial_echo writes 300 bytes at once.  One frame, 20 ms of emulated time,
// takes one pass of 255 however fast the run goes; the log has all 300.
TEST_F(HeadlessSerial, ThePassRunsEvery20MsOfEmulatedTimeAndTheLogHoldsEveryByte) {
    const auto r = Run("1");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "[LUMIDRAX] Buffer underrun TX!")) << r.err;
    Bytes greeting(300);
    for (size_t k = 0; k < greeting.size(); ++k) greeting[k] = static_cast<uint8_t>(k);
    EXPECT_EQ(line.Received(), Bytes(greeting.begin(), greeting.begin() + 255));
    EXPECT_EQ(dir.Read("sent.bin"), greeting);
}

// 40 bytes wait on the line: a pass reads 32 of them, the program sends
// them back, and they leave at the next pass.  Three frames carry the
// greeting and the first 32 bytes back, 00h and FFh unchanged.
TEST_F(HeadlessSerial, ReceivedBytesComeIn32sAPassAndPassUnchanged) {
    Bytes in(40);
    std::iota(in.begin(), in.end(), 0xF0);
    line.Send(in);
    const auto r = Run("3");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Bytes out = line.Received();
    ASSERT_EQ(out.size(), 332u);
    EXPECT_EQ(Bytes(out.begin() + 300, out.end()), Bytes(in.begin(), in.begin() + 32));
}

TEST(HeadlessSerialDevice, ALineThatCannotBeUsedEndsTheRunWithItsMessage) {
    TempDir dir;
    dir.Write("notatty", {1, 2, 3});
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "missing").string(), "cannot open " + (dir / "missing").string()},
        {(dir / "notatty").string(), "Unable to set timeouts for port " + (dir / "notatty").string()},
    };
    for (const auto& [device, message] : cases) {
        const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--cpm",
                                                      Z80Program("serial_echo"), "--serial", device});
        EXPECT_EQ(r.exitStatus, 4) << device;
        EXPECT_TRUE(Has(r.err, message)) << r.err;
    }
    EXPECT_EQ(dir.Read("notatty"), (Bytes{1, 2, 3}));
}

TEST(HeadlessHwMonitor, PrintsTheMonitorsViewsAfterTheRun) {
    TempDir dir;
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--floppy", "--cpm",
                                                  Z80Program("hw_monitor"), "--frames", "2", "--hwmon"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    for (const char* shown : {
             "Memory Bank\n  0: U0  1: U1  2: U2  3: U3\n",  // the CP/M paging B0h
             "Slot ID\n  0: Floppy  1: RS232  2: Empty  3: Empty\n",
             "  02 H cursor\n  34 L cursor\n",
             "  564 Counter\n",
             "Palette\n  69 (#F800FE)  0 (#000000)",
             "  *** FDD command log ***\n  Read Status REG: 0\n",
             "SOUND\n  Sound IT: 0\n",
             "Serial\n",
             "  SER_OK: green\n",
         })
        EXPECT_TRUE(Has(r.out, shown)) << shown << "\n" << r.out;
}

// The hardware monitor's refresh runs at every frame end: a log of more than
// 10,000 lines is emptied there, not at the line that passes the limit.
TEST(HeadlessHwMonitor, TheFrameEndEmptiesALogOfMoreThanTenThousandLines) {
    TempDir dir;
    const std::pair<int, size_t> cases[] = {{9999, 10000}, {10000, 0}};  // reads, lines shown
    for (const auto& [reads, shown] : cases) {
        // di; ld de,READS; loop: in a,(10h); dec de; ld a,d; or e; jr nz,loop; wait: jr wait
        const Bytes program = {0xF3,
                               0x11,
                               static_cast<uint8_t>(reads & 0xFF),
                               static_cast<uint8_t>(reads >> 8),
                               0xDB,
                               0x10,
                               0x1B,
                               0x7A,
                               0xB3,
                               0x20,
                               0xF9,
                               0x18,
                               0xFE};
        dir.Write("reads.com", program);
        const auto r =
            RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--floppy", "--cpm",
                                           (dir / "reads.com").string(), "--frames", "8", "--hwmon"});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        size_t lines = 0;
        for (size_t at = r.out.find("\n  Read Status REG: "); at != std::string::npos;
             at = r.out.find("\n  Read Status REG: ", at + 1))
            ++lines;
        EXPECT_EQ(lines + Has(r.out, "  *** FDD command log ***\n"), shown) << reads;
    }
}

TEST(HeadlessHelp, ListsTheCardOptions) {
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--help"});
    EXPECT_EQ(r.exitStatus, 0);
    for (const char* option : {"--saa ", "--saa-wav FILE", "--serial DEVICE", "--serial-log FILE", "--hwmon"})
        EXPECT_TRUE(Has(r.out, option)) << option;
}

}  // namespace
}  // namespace lumidrax

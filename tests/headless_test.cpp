// lumidrax-headless as a user runs it.
#include <gtest/gtest.h>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace lumidrax {
namespace {

// Runs the headless program as a separate process and judges it only by its exit status and the
// text it prints. Status 0 is a finished run, 2 a usage error and 3 a failed start; --regs prints
// the registers on standard output, where the tests look for single fields.
TEST(Headless, EmptyFolderEndsWithTheRomMessage) {
    TempDir dir;
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string()});
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_NE(r.err.find("[Error] Rom File error: TVC12_D4.rom"), std::string::npos) << r.err;
}

TEST(Headless, BadUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "x"}, {"--paging", "100"}, {"--pc", "G"}, {"--load", "file"},
        {"--missing-op", "maybe"}, {"--no-such-option"},
    };
    for (const auto& args : cases) {
        const auto r = RunProgram(LUMIDRAX_HEADLESS, args);
        EXPECT_EQ(r.exitStatus, 2) << args[0];
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args[0];
    }
}

TEST(Headless, RunsFramesFromTheSystemRom) {
    TempDir dir;
    // A lower ROM that counts in B forever: 0000 LD B,0 / 0002 INC B / 0003 JR 0002.
    std::vector<uint8_t> rom(8192, 0);
    // The jump counts from 0005, the address after it: FDh is -3, which gives 0002.
    const uint8_t program[] = {0x06, 0x00, 0x04, 0x18, 0xFD};
    std::copy(std::begin(program), std::end(program), rom.begin());
    dir.Write("TVC12_D4.rom", rom);
    // Zeros are enough here, since the loop stays inside the first ROM.
    dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192));
    dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192));
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--frames", "3", "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Three frames of 62500 cycles each.
    EXPECT_NE(r.out.find("\"ClockCycles\":187500"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"PC\":"), std::string::npos);
}

TEST(Headless, LoadPagingAndInstructionLimit) {
    TempDir dir;
    dir.Write("prog.bin", {0x3E, 0x42, 0x76});  // LD A,42h / HALT
    // The folder holds no ROM, so a --cpm run must start without one.
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--cpm", (dir / "prog.bin").string(),
                                                  "--instructions", "5", "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("\"A\":66,"), std::string::npos) << r.out;
    // LD A is one instruction and the halted CPU counts the other four. The closing brace keeps a
    // longer number such as 50 from matching.
    EXPECT_NE(r.out.find("\"InstCount\":5}"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lumidrax

// lumidrax-headless as a user runs it.
#include <gtest/gtest.h>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace lumidrax {
namespace {

// Starts the lumidrax-headless program as a separate process and judges each run by its exit
// status, its standard output and its error text. The usage tests pass argument lists and expect 0
// for help and version or 2 for a bad option. The running tests write ROM or program files into a
// fresh TempDir, hand it over with --dir and read the registers printed by --regs. With nothing in
// the folder the run ends with status 3 and names the ROM file it could not read.
TEST(Headless, EmptyFolderEndsWithTheRomMessage) {
    TempDir dir;
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string()});
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_NE(r.err.find("[Error] Rom File error: TVC12_D4.rom"), std::string::npos) << r.err;
}

TEST(Headless, BadUsageNamesTheOptionOnItsFirstLine) {
    // The option at fault stands first in each list, because the loop below looks for args[0] in
    // the error text; a new case has to keep that order.
    std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "0"}, {"--instructions", "0"},
        {"--instructions", "-1"}, {"--paging", "100"}, {"--paging", " 1"}, {"--paging", "+1"},
        {"--paging", "-0"}, {"--paging", "0x0x1"}, {"--paging", "0x"}, {"--pc", "G"}, {"--pc", "1 "},
        {"--load", "file"}, {"--load", "@100"},
        {"--load", "file@+1"}, {"--save-cas", "", "0", "10"}, {"--save-cas", "a", "0", "-10"},
        {"--disassemble", " 0", "1"}, {"--missing-op", "maybe"}, {"--keys", ""}, {"--no-such-option"},
        {"--save-slot", "0"}, {"--load-slot", "10"}, {"--load-slot", "x"}, {"--error-sim", "81"},
        {"--error-sim", "100,0"}, {"--error-sim", "81,2"}, {"--error-sim", "81,0,"},
        {"--error-sim", "81,0,U4"}, {"--error-sim", "81,0,enabled,enabled"}, {"--error-sim", ",0"},
    };
    // A name left empty would leave its option unused.
    for (const char* option : {"--dir", "--assemble", "--cpm", "--cart", "--load-snap", "--load-cas",
                               "--save-snap", "--screenshot", "--tape", "--disk", "--printer-out",
                               "--saa-wav", "--serial", "--serial-log", "--symbols"})
        cases.push_back({option, ""});
    for (const auto& args : cases) {
        const auto r = RunProgram(LUMIDRAX_HEADLESS, args);
        // A case such as {"--frames"} has no value, so the size is checked before args[1] goes
        // into the failure text.
        EXPECT_EQ(r.exitStatus, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        // Cutting at the first line break matters: the usage text printed as well may name the
        // option, and would then hide a message that does not. Without a line break find gives
        // npos and the whole text is taken.
        const std::string first = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(first.find(args[0]), std::string::npos) << first;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args[0];
    }
}

TEST(Headless, HelpEndsAfterTheValuesBeforeIt) {
    // Well-formed values before --help are taken; it prints the usage and runs nothing.
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--paging", "0XfF", "--pc", "0x0100", "--load", "a@b@1",
                                                  "--frames", "1", "--help", "--no-such-option"});
    // Status 0 also shows that reading stops at --help, since the unknown option behind it would
    // otherwise give status 2.
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can match only at the very start, so nothing may be printed before the
    // usage line.
    EXPECT_EQ(r.out.rfind("usage: lumidrax-headless", 0), 0u) << r.out;
    // A CP/M program runs to its end unless a limit is given.
    EXPECT_NE(r.out.find("(default 50; with --cpm: none)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ends, unless --frames or --instructions stops it sooner"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("--error-sim MASK,KIND[,enabled][,U0][,U1][,U2][,U3]"), std::string::npos) << r.out;
}

TEST(Headless, VersionSaysTheProgramAndItsVersion) {
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--frames", "1", "--version", "--no-such-option"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // The expected text is joined at compile time, so the test and the program must be built with
    // the same LUMIDRAX_VERSION.
    EXPECT_EQ(r.out, "lumidrax-headless " LUMIDRAX_VERSION "\n");
    EXPECT_NE(RunProgram(LUMIDRAX_HEADLESS, {"--help"}).out.find("--version"), std::string::npos);
}

TEST(Headless, RunsFramesFromTheSystemRom) {
    TempDir dir;
    // A lower ROM that counts in B forever: 0000 LD B,0 / 0002 INC B / 0003 JR 0002.
    std::vector<uint8_t> rom(8192, 0);
    // The jump's FDh is -3, counted from 0005, the address after JR: 5 - 3 = 2, back to INC B.
    const uint8_t program[] = {0x06, 0x00, 0x04, 0x18, 0xFD};
    std::copy(std::begin(program), std::end(program), rom.begin());
    dir.Write("TVC12_D4.rom", rom);
    // These two images are all zeros; the loop stays within 0002 to 0004 and never runs into them.
    dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192));
    dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192));
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--frames", "3", "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Three frames of 62500 cycles each; with 20 ms a frame that is a clock of 3.125 MHz.
    EXPECT_NE(r.out.find("\"ClockCycles\":187500"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"PC\":"), std::string::npos);
}

TEST(Headless, LoadPagingAndInstructionLimit) {
    TempDir dir;
    dir.Write("prog.bin", {0x3E, 0x42, 0x76});  // LD A,42h / HALT
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--cpm", (dir / "prog.bin").string(),
                                                  "--instructions", "5", "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // 42h is 66 in decimal. The comma belongs to the search text, so that a longer number
    // beginning with 66 cannot match.
    EXPECT_NE(r.out.find("\"A\":66,"), std::string::npos) << r.out;
    // The program has just two instructions, so the count reaches 5 only because passes spent in
    // HALT are counted too. The closing brace rules out a longer number such as 50.
    EXPECT_NE(r.out.find("\"InstCount\":5}"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace lumidrax

// Our self-checking Z80 program (tests/z80/selfcheck.asm) run as a CP/M
// program by lumidrax-headless: every instruction group on real code.
#include <gtest/gtest.h>

#include <string>

#include "tests/RunProgram.h"
#include "tests/SelfCheckLines.h"
#include "tests/TempDir.h"

namespace lumidrax {
namespace {

const std::string kSelfCheck = std::string(LUMIDRAX_TEST_Z80_DIR) + "/selfcheck.com";

TEST(CpmSelfCheck, PrintsEveryLineOk) {
    TempDir dir;  // the run opens load.wav there
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--cpm", kSelfCheck, "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string expected = SelfCheckText();
    ASSERT_GE(r.out.size(), expected.size()) << r.out;
    EXPECT_EQ(r.out.substr(0, expected.size()), expected);

    // Then the state as one JSON line: no failures counted in A, the program
    // returned through 0000h (PC past the stop opcode there) with its stack
    // given back.
    const std::string json = r.out.substr(expected.size());
    ASSERT_FALSE(json.empty());
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    for (const char* field : {"\"A\":0,", "\"PC\":2,", "\"SP\":65024,", "\"ClockCycles\":0,"})
        EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
}

TEST(CpmSelfCheck, MissingProgramIsAUsageError) {
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--cpm", kSelfCheck + ".none"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace lumidrax

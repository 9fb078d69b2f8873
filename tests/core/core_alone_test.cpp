// The core without anything plugged in or attached: no card in any slot, no
// handler for unknown opcodes, no ROM files.  It runs a whole program all
// the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Machine.h"
#include "core/cpm_console.h"
#include "core/file_io.h"
#include "tests/SelfCheckLines.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

struct BareMachine {
    TestHost host;
    Machine m{host};
    BareMachine() {
        m.StartUp(TestStart());
        m.options.SpeedMode = Speed::Fast;
        PrepareCpm(m);
    }
    void Load(int address, const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) m.WriteMemory(address++, b);
    }
};

TEST(CoreAlone, RunsTheSelfCheckAsACpmProgram) {
    const auto program = ReadFileBytes(LUMIDRAX_TEST_Z80_DIR "/selfcheck.com", 0x10000 - kCpmStart);
    ASSERT_TRUE(program);
    BareMachine b;
    b.Load(kCpmStart, *program);
    std::string console;
    RunResult result;
    do {
        b.m.RunState = 1;
        result = b.m.RunLoop();
    } while (result == RunResult::Stopped && ServeCpm(b.m, console));
    EXPECT_EQ(result, RunResult::Stopped);
    EXPECT_EQ(console, SelfCheckText());
    // No failures counted in A; returned through 0000h (PC past the stop
    // opcode there) with its stack given back.
    EXPECT_EQ(b.m.CpuState.A, 0);
    EXPECT_EQ(b.m.CpuState.PC, 0x0002);
    EXPECT_EQ(b.m.CpuState.SP, 0xFE00);
    EXPECT_TRUE(b.host.messages.empty());
}

TEST(CoreAlone, FramesEndWithEverySlotEmpty) {
    BareMachine b;
    // 65536 rounds of DEC HL; LD A,H; OR L; JR NZ: some 27 frames, then the stop opcode.
    b.Load(kCpmStart, {0x21, 0x00, 0x00, 0x2B, 0x7C, 0xB5, 0x20, 0xFB, 0xFD, 0xF3});
    b.m.RunState = 1;
    EXPECT_EQ(b.m.RunLoop(), RunResult::Stopped);
    EXPECT_EQ(b.m.CpuState.PC, kCpmStart + 10);
    EXPECT_EQ(b.m.ClockCycles, 27 * kFrameTStates);
    EXPECT_EQ(b.host.eventRuns, 27);
}

TEST(CoreAlone, EmptySlotsAnswerFF) {
    BareMachine b;
    // IN from the floppy's, the serial card's and a plain card port, and the
    // identification port: no card in any slot.
    for (int port : {0x10, 0x20, 0x21, 0x5A}) EXPECT_EQ(b.m.ReadPort(port), 0xFF) << port;
    b.m.WritePort(0x10, 0x55);  // OUTs to an empty slot go nowhere
    b.m.WritePort(0xFF, 0x55);
    EXPECT_EQ(b.m.ReadPort(0x10), 0xFF);
}

// With no one to ask, the program ends and the machine stays on the opcode;
// a prefixed one must not be dispatched again and again.
TEST(CoreAlone, UnknownOpcodeWithoutAHandlerEndsOnIt) {
    struct Case {
        std::vector<uint8_t> code;
        Prefix prefix;
        int opcode;
    };
    for (const Case& c : {Case{{0xED, 0x77}, Prefix::ED, 0x77}, Case{{0xDD, 0xDD}, Prefix::DD, 0xDD}}) {
        BareMachine b;
        b.Load(kCpmStart, c.code);
        b.m.RunState = 1;
        EXPECT_EQ(b.m.RunLoop(), RunResult::EndProgram);
        EXPECT_TRUE(b.m.EndRequested);
        EXPECT_EQ(b.m.CpuState.PC, kCpmStart + 1);
        EXPECT_EQ(b.m.PrefixState, c.prefix);
        EXPECT_EQ(b.m.OpcodeByte, c.opcode);
        EXPECT_TRUE(b.host.messages.empty());
    }
}

}  // namespace
}  // namespace lumidrax

// The Z80 monitor's debugger: its breakpoints stop the run loop only while
// "Debug" is ticked and the debugger is there.
#include "tools/debugger.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/text.h"
#include "tests/TestHost.h"
#include "tools/monitor.h"

namespace lumidrax {
namespace {

// A program that walks from BFFD into C000: three NOPs, then LD A,05.
struct BreakpointMachine : RamMachine {
    Debugger debugger{m};
    BreakpointMachine() {
        Load(0xBFFD, {0x00, 0x00, 0x00, 0x3E, 0x05, 0x18, 0xFE});
        m.CpuState.PC = 0xBFFD;
        m.CpuState.A = 0;
        debugger.SetDebugChecks(true);
    }
    void Run() {
        m.RunState = 1;
        m.RunLoop();
    }
};

TEST(Debugger, AddressTypedInHexWithEnter) {
    BreakpointMachine b;
    b.debugger.AddressBreakOn = true;
    b.debugger.AddressBreak = LenientDecimal(AddressBoxEnter("C000"));
    b.Run();
    EXPECT_EQ(b.m.CpuState.PC, 0xC000);
    EXPECT_EQ(b.m.CpuState.A, 0);  // stopped before LD A,05
    EXPECT_EQ(b.m.InstCount, 3);
    EXPECT_GE(b.host.redraws, 1);
    EXPECT_EQ(b.host.stops, 1);
}

TEST(Debugger, CountStopsRightAfterTheCountedInstruction) {
    BreakpointMachine b;
    b.debugger.CountBreakOn = true;
    b.debugger.CountBreak = 4;
    b.Run();
    EXPECT_EQ(b.m.InstCount, 4);
    EXPECT_EQ(b.m.CpuState.A, 5);
    EXPECT_EQ(b.m.CpuState.PC, 0xC002);
}

// The count is 64-bit: at "Fast" 2^31 instructions pass within seconds, and
// a count past them still stops the machine and shows as a positive number.
TEST(Debugger, CountsPastThirtyTwoBits) {
    BreakpointMachine b;
    const int64_t start = int64_t{1} << 31;  // INT32_MAX + 1
    b.m.InstCount = start - 2;
    b.debugger.CountBreakOn = true;
    b.debugger.CountBreak = start + 1;
    b.Run();
    EXPECT_EQ(b.m.InstCount, start + 1);
    EXPECT_EQ(b.m.CpuState.PC, 0xC000);  // after the three NOPs
    MonitorView view;
    BuildMonitorView(b.m, 0, 0, view);
    EXPECT_EQ(view.instCount, "2147483649");
}

// Stops the machine at its first frame end.
struct FrameStopHost : TestHost {
    Machine* machine = nullptr;
    void DoEvents() override { machine->RunState = 0; }
};

// Both breakpoints match from the first pass on; the run goes on to the
// frame end all the same when "Debug" was never ticked, was unticked, or
// its debugger is gone.
TEST(Debugger, BreakpointsStopOnlyWhileDebugIsTicked) {
    enum class Then { NeverTicked, Unticked, Destroyed };
    for (const Then then : {Then::NeverTicked, Then::Unticked, Then::Destroyed}) {
        SCOPED_TRACE(static_cast<int>(then));
        FrameStopHost host;
        Machine m(host);
        host.machine = &m;
        m.StartUp(TestStart());
        m.IoPorts[0x02] = 0xB0;
        m.WriteMemory(0x0000, 0x18);  // JR 0000
        m.WriteMemory(0x0001, 0xFE);
        auto debugger = std::make_unique<Debugger>(m);
        debugger->CountBreakOn = debugger->AddressBreakOn = true;
        debugger->CountBreak = 4;
        debugger->AddressBreak = 0;
        if (then != Then::NeverTicked) debugger->SetDebugChecks(true);
        if (then == Then::Unticked) debugger->SetDebugChecks(false);
        if (then == Then::Destroyed) debugger.reset();
        m.RunState = 1;
        m.RunLoop();
        EXPECT_GT(m.InstCount, 4);
    }
}

}  // namespace
}  // namespace lumidrax

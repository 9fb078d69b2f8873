// The run loop: frame ends, pacing, breakpoints, history, requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/TestHost.h"
#include "tools/debugger.h"

namespace lumidrax {
namespace {

class RunLoop : public ::testing::Test {
protected:
    RamMachine r;
    Machine& m = r.m;
    Z80State& c = r.m.CpuState;
    Debugger debugger{m};
    void SetUp() override { m.options.frameInterruptOn = m.options.soundInterruptOn = false; }
};

TEST_F(RunLoop, FrameEndsOnlyWhenTheCountIsExceeded) {
    r.Load(0, {0x00, 0xC5});  // NOP (4), PUSH BC (11)
    m.TStates = 62496;
    r.Step();
    EXPECT_EQ(m.TStates, 62500);
    EXPECT_EQ(m.ClockCycles, 0);
    EXPECT_EQ(r.host.eventRuns, 0);

    m.TStates = 62498;
    r.Step();
    EXPECT_EQ(m.TStates, 9);
    EXPECT_EQ(m.ClockCycles, 62500);
    EXPECT_EQ(r.host.eventRuns, 1);
}

TEST_F(RunLoop, StepRunsOneInstructionWithAllItsPrefixes) {
    r.Load(0, {0xDD, 0x21, 0x34, 0x12, 0x00});  // LD IX,1234h
    r.Step();
    EXPECT_EQ(c.IX, 0x1234);
    EXPECT_EQ(c.PC, 4);
    EXPECT_EQ(m.InstCount, 1);
    EXPECT_EQ(r.host.stops, 1);  // the Stop button turns red
    EXPECT_EQ(r.host.redraws, 1);
}

TEST_F(RunLoop, AnIndexBitInstructionAcrossFFFFhEndsOnA16BitPc) {
    // DD at FFFEh, CB at FFFFh, d and op at 0000h: BIT 0,(IX+0), four bytes.
    r.Load(0xFFFE, {0xDD, 0xCB});
    r.Load(0x0000, {0x00, 0x46});
    c.PC = 0xFFFE;
    r.Step();
    EXPECT_EQ(c.PC, 0x0002);
}

// A pass that begins with its prefix already taken (as after a snapshot saved
// between the steps) runs the rest out of line on the machine's own fields:
// it must end as the whole instruction in one pass does.
TEST_F(RunLoop, APendingPrefixEndsAsTheWholeInstructionWould) {
    struct Case {
        Prefix prefix;
        std::vector<int> bytes;
    };
    const Case cases[] = {
        {Prefix::CB, {0xCB, 0x11}},              // RL C
        {Prefix::ED, {0xED, 0x42}},              // SBC HL,BC
        {Prefix::ED, {0xED, 0xB0}},              // LDIR, one step
        {Prefix::DD, {0xDD, 0x21, 0x34, 0x12}},  // LD IX,1234h
        {Prefix::FD, {0xFD, 0x7E, 0x05}},        // LD A,(IY+5)
        {Prefix::DD, {0xDD, 0xCB, 0x02, 0xC6}},  // SET 0,(IX+2)
        {Prefix::FD, {0xFD, 0xCB, 0x03, 0x4E}},  // BIT 1,(IY+3)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bytes[1]);
        RamMachine whole, pending;
        for (RamMachine* run : {&whole, &pending}) {
            Machine& mm = run->m;
            mm.options.frameInterruptOn = mm.options.soundInterruptOn = false;
            Z80State& cc = mm.CpuState;
            cc.B = 0x00, cc.C = 0x03, cc.D = 0x50, cc.E = 0x00, cc.H = 0x40, cc.L = 0x00;
            cc.IX = 0x4000, cc.IY = 0x4100, cc.PC = 0x1000, cc.R = 5;
            for (size_t i = 0; i < k.bytes.size(); ++i) mm.MemoryImage[0x1000 + i] = static_cast<uint8_t>(k.bytes[i]);
            for (int i = 0; i < 0x200; ++i) mm.MemoryImage[0x4000 + i] = static_cast<uint8_t>(i * 7);
        }
        whole.Step();
        pending.m.CpuState.PC += 1;  // the prefix byte, which costs nothing else
        pending.m.PrefixState = k.prefix;
        pending.Step();
        const Z80State &a = whole.m.CpuState, &b = pending.m.CpuState;
        EXPECT_EQ(a.PC, b.PC);
        EXPECT_EQ(a.R, b.R);
        EXPECT_EQ(whole.m.TStates, pending.m.TStates);
        EXPECT_EQ(a.ComposeF(), b.ComposeF());
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(Z80State)), 0);
        EXPECT_TRUE(std::equal(whole.m.MemoryImage.begin(), whole.m.MemoryImage.begin() + 0x10000,
                               pending.m.MemoryImage.begin()));
        EXPECT_EQ(pending.m.PrefixState, Prefix::None);
    }
}

TEST_F(RunLoop, RefreshRegisterWrapsAtTheEndOfThePass) {
    c.R = 0xFF;
    r.Load(0, {0x00});
    r.Step();
    EXPECT_EQ(c.R, 0);
}

TEST_F(RunLoop, HaltTakesOneHistoryEntry) {
    r.Load(0x0FFF, {0x00, 0x76});
    c.PC = 0x0FFF;
    debugger.SetDebugChecks(true);
    debugger.CountBreakOn = true;
    debugger.CountBreak = 6;
    m.RunState = 1;
    m.RunLoop();
    EXPECT_TRUE(m.Halted);
    EXPECT_EQ(c.PC, 0x1000);
    EXPECT_EQ(m.PcHistory[9], 0x1000);
    EXPECT_EQ(m.PcHistory[8], 0x0FFF);
    EXPECT_EQ(m.PcHistory[7], 0);
}

TEST_F(RunLoop, PacingSleepsInSlicesUnlessFast) {
    for (int a = 0; a < 0x4000; ++a) m.WriteMemory(a, 0x00);
    m.options.SpeedMode = Speed::Normal;
    debugger.SetDebugChecks(true);
    debugger.CountBreakOn = true;
    // Three frames of NOPs: the first paced frame of a call does not wait, the next ones do.
    debugger.CountBreak = 3 * 62500 / 4 + 1;
    m.RunState = 1;
    m.RunLoop();
    EXPECT_EQ(r.host.eventRuns, 3);
    EXPECT_NEAR(r.host.sleptMs, 2 * 19.0, 2.0);

    r.host.sleptMs = 0;
    m.options.SpeedMode = Speed::Fast;
    debugger.CountBreak += 2 * 62500 / 4;
    m.RunState = 1;
    m.RunLoop();
    EXPECT_EQ(r.host.sleptMs, 0);
}

// Pacing on the fake clock.  Each frame end records the clock, then takes as
// long as its case says (a loaded host, a stop); the record of the next frame
// end shows when pacing let the frame go.  Times count from the first frame
// end, which starts the schedule.
struct PacingHost : TestHost {
    Machine* m = nullptr;
    std::vector<double> delaysMs, frameEndsMs;
    double longestSleepMs = 0;
    void DoEvents() override {
        frameEndsMs.push_back(nowMs);
        if (frameEndsMs.size() > delaysMs.size()) m->RunState = 0;
        else nowMs += delaysMs[frameEndsMs.size() - 1];
    }
    void SleepMs(double ms) override {
        longestSleepMs = std::max(longestSleepMs, ms);
        TestHost::SleepMs(ms);
    }
};

struct PacedMachine {
    PacingHost host;
    Machine m{host};
    PacedMachine() {
        host.m = &m;
        m.StartUp(TestStart());
        m.options.frameInterruptOn = m.options.soundInterruptOn = false;
        m.IoPorts[0x02] = 0xB0;   // RAM in all four slots
        m.MemoryImage[0] = 0x18;  // 0000h: JR $
        m.MemoryImage[1] = 0xFE;
        m.options.SpeedMode = Speed::Normal;
    }
    // Runs a frame per delay, and one more; when each frame after the first was let go.
    std::vector<double> Run(const std::vector<double>& delaysMs) {
        host.delaysMs = delaysMs;
        host.frameEndsMs.clear();
        m.RunState = 1;
        m.RunLoop();
        std::vector<double> released;
        for (size_t k = 2; k < host.frameEndsMs.size(); ++k) released.push_back(host.frameEndsMs[k] - host.frameEndsMs[1]);
        return released;
    }
};

TEST_F(RunLoop, FramesAreDueAtFixedStepsFromTheFirstAndALagIsCaughtUpOrStartedAfresh) {
    struct Case {
        const char* what;
        std::vector<double> delaysMs;  // of frame 1, 2, ...
        std::vector<double> releasedMs;
    };
    const Case cases[] = {
        {"a busy host loses no time", {0, 5, 5, 5, 5}, {20, 40, 60, 80}},
        {"a wake-up 7 ms late is made up", {0, 0, 27, 0, 0}, {20, 47, 60, 80}},
        // 30 ms behind: the next frame goes at once, the one after is on time again.
        {"a late frame is caught up", {0, 0, 50, 0, 0, 0}, {20, 70, 70, 80, 100}},
        // Five frames behind at most are caught up; further behind, the schedule starts afresh.
        {"a lag of five frames is caught up", {0, 0, 115, 0, 0, 0, 0, 0, 0}, {20, 135, 135, 135, 135, 135, 140, 160}},
        {"a lag of more is not", {0, 0, 130, 0, 0}, {20, 150, 170, 190}},
        {"a 3 s stop starts the schedule afresh", {0, 0, 3000, 0, 0, 0}, {20, 3020, 3040, 3060, 3080}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PacedMachine paced;
        const auto released = paced.Run(k.delaysMs);
        ASSERT_EQ(released.size(), k.releasedMs.size());
        for (size_t i = 0; i < released.size(); ++i) EXPECT_NEAR(released[i], k.releasedMs[i], 0.5) << i;
        EXPECT_LE(paced.host.longestSleepMs, 10.0);  // the host sleeps in slices, never past a deadline
    }
}

TEST_F(RunLoop, EveryRunStartsTheScheduleAfresh) {
    PacedMachine paced;
    paced.Run({0, 0});
    paced.host.nowMs += 50;  // stopped for a moment ("Pause", the Z80 monitor's Stop)
    paced.host.sleptMs = 0;
    EXPECT_NEAR(paced.Run({0, 0, 0})[0], 20, 0.5);  // not caught up
    EXPECT_NEAR(paced.host.sleptMs, 3 * 20, 1.0);     // every frame but the run's first waited
}

TEST_F(RunLoop, AddressBreakpointStopsBeforeTheInstruction) {
    r.Load(0, {0x00, 0x00, 0x00, 0x00});
    debugger.SetDebugChecks(true);
    debugger.AddressBreakOn = true;
    debugger.AddressBreak = 2;
    m.RunState = 1;
    m.RunLoop();
    EXPECT_EQ(c.PC, 2);
    EXPECT_EQ(m.InstCount, 2);
    // Resuming at the breakpoint address runs the instruction there and goes on.
    debugger.AddressBreak = 2;
    debugger.CountBreakOn = true;
    debugger.CountBreak = 4;
    m.RunState = 1;
    m.RunLoop();
    EXPECT_EQ(c.PC, 4);
}

TEST_F(RunLoop, BreakpointsNeedDebug) {
    r.Load(0, {0x00, 0x00, 0x76});
    debugger.AddressBreakOn = true;
    debugger.AddressBreak = 1;
    debugger.CountBreakOn = true;
    debugger.CountBreak = 1;
    debugger.SetDebugChecks(false);
    for (int i = 0; i < 3; ++i) r.Step();
    EXPECT_EQ(c.PC, 2);
    EXPECT_EQ(r.host.redraws, 3);  // once per stopped Step, never by a breakpoint
}

TEST_F(RunLoop, InterruptLineFollowsThePortLatchAndWaitsForEI) {
    // IM 1, DI, NOP, EI, NOP; handler at 38h acknowledges through port 07h.
    r.Load(0, {0xED, 0x56, 0xF3, 0x00, 0xFB, 0x00});
    r.Load(0x38, {0xD3, 0x07, 0xFB, 0xED, 0x4D});
    m.IoPorts[0x59] = 0xEF;  // bit 4 low: a pending request
    r.Step();                // IM 1
    r.Step();                // DI
    EXPECT_TRUE(m.IntRequest);
    r.Step();  // the request is dropped with IFF1 = 0, and raised again
    EXPECT_EQ(c.PC, 4);
    EXPECT_TRUE(m.IntRequest);
    r.Step();  // EI: no delay, the next pass takes the interrupt
    EXPECT_EQ(c.PC, 5);
    r.Step();
    EXPECT_EQ(c.PC, 0x3A);  // accepted, and OUT (07h),A ran in the same pass
    EXPECT_EQ(m.IoPorts[0x59] & 0x10, 0x10);
    EXPECT_EQ(c.IFF1, 0);
}

TEST_F(RunLoop, SoundTimerIgnoresInterruptAcceptance) {
    r.Load(0, {0xED, 0x56, 0xFB, 0x00});
    r.Load(0x38, {0x00});
    r.Step();
    r.Step();
    m.sound.ItCountdown = 1000;
    m.IoPorts[0x59] = 0xEF;
    m.IntRequest = true;
    r.Step();  // acceptance (11) + NOP at 38h (4)
    EXPECT_EQ(c.PC, 0x39);
    EXPECT_EQ(m.sound.ItCountdown, 996);
}

TEST_F(RunLoop, SoundTimerReloadsAndRaisesTheInterrupt) {
    r.Load(0, {0x00});
    m.options.soundInterruptOn = true;
    m.IoPorts[0x04] = 0xFF;
    m.IoPorts[0x05] = 0x2F;  // pitch 0xFFF, interrupt enabled
    m.sound.ItCountdown = 4;
    r.Step();
    EXPECT_EQ(m.sound.ItCountdown, 16);
    EXPECT_EQ(m.IoPorts[0x59] & 0x10, 0);
}

TEST_F(RunLoop, SoundTimerRestartedByAnInstructionCountsThatInstruction) {
    // Reading port 5Bh restarts the countdown in the middle of the instruction.
    for (const auto& program : {std::vector<int>{0xDB, 0x5B}, std::vector<int>{0xED, 0x78}}) {
        SCOPED_TRACE(program[0]);
        for (size_t i = 0; i < program.size(); ++i) m.MemoryImage[i] = static_cast<uint8_t>(program[i]);
        c.PC = 0;
        c.C = 0x5B;
        m.IoPorts[0x04] = 0x00;
        m.IoPorts[0x05] = 0x0E;  // pitch 0xE00: 16 x 512 T-states
        m.sound.ItCountdown = 3;
        const int32_t before = m.TStates;
        r.Step();
        EXPECT_EQ(m.sound.ItCountdown, 16 * 512 - (m.TStates - before));
    }
}

TEST_F(RunLoop, FrameInterruptFollowsIntEnable) {
    r.Load(0, {0x00});
    m.TStates = 62499;
    m.options.frameInterruptOn = true;
    r.Step();
    EXPECT_EQ(m.IoPorts[0x59] & 0x10, 0);
    EXPECT_TRUE(m.IntRequest);
}

TEST_F(RunLoop, NestedRunIsRefused) {
    struct NestingHost : TestHost {
        Machine* m = nullptr;
        RunResult nested = RunResult::EndProgram;
        void DoEvents() override {
            nested = m->RunLoop();
            m->RunState = 0;
        }
    } host;
    Machine m2(host);
    host.m = &m2;
    m2.StartUp(TestStart());
    m2.IoPorts[0x02] = 0xB0;
    m2.options.SpeedMode = Speed::Fast;
    m2.TStates = 62500;
    m2.RunState = 1;
    EXPECT_EQ(m2.RunLoop(), RunResult::Stopped);
    EXPECT_EQ(host.nested, RunResult::Stopped);
    EXPECT_EQ(m2.InstCount, 1);
}

// The loop keeps PC, the paging map and its checks in registers: what the
// window changes at a frame end must reach the very next pass.
struct ScriptedHost : TestHost {
    std::function<void(Machine&, int)> onEvents;
    Machine* m = nullptr;
    void DoEvents() override { onEvents(*m, ++eventRuns); }
};

struct ScriptedRun {
    ScriptedHost host;
    Machine m{host};
    explicit ScriptedRun(std::function<void(Machine&, int)> onEvents) {
        host.onEvents = std::move(onEvents);
        host.m = &m;
        m.StartUp(TestStart());
        m.options.frameInterruptOn = m.options.soundInterruptOn = false;
        m.IoPorts[0x02] = 0xB0;  // RAM in all four slots
        m.options.SpeedMode = Speed::Fast;
        m.MemoryImage[0] = 0x18;  // 0000h: JR $
        m.MemoryImage[1] = 0xFE;
        m.TStates = 62490;
        m.RunState = 1;
    }
};

TEST_F(RunLoop, PcAndPagingSetAtAFrameEndTakeEffectAtTheNextFetch) {
    ScriptedRun run([](Machine& m, int call) {
        if (call == 1) {
            m.CpuState.PC = 0x4000;
            m.IoPorts[0x02] = 0xB4;  // slot 1: video page 0 instead of U1
        } else {
            m.RunState = 0;
        }
    });
    for (int i = 0; i < 4; ++i) run.m.MemoryImage[0x4000 + i] = std::array{0x3E, 0xAA, 0x18, 0xFE}[i];
    for (int i = 0; i < 4; ++i) run.m.MemoryImage[0x10000 + i] = std::array{0x3E, 0x55, 0x18, 0xFE}[i];
    EXPECT_EQ(run.m.RunLoop(), RunResult::Stopped);
    EXPECT_EQ(run.m.CpuState.A, 0x55);
    EXPECT_EQ(run.m.CpuState.PC, 0x4002);
}

TEST_F(RunLoop, PagingWrittenByOutiTakesEffectAtTheNextFetch) {
    // OUTI writes the latch of port 02h directly, without the port's own action.
    ScriptedRun run([](Machine& m, int) { m.RunState = 0; });
    const int program[] = {0x21, 0x10, 0x00,  // LD HL,0010h
                           0x0E, 0x02,        // LD C,02h
                           0xED, 0xA3,        // OUTI: port 02h = A0h, the system ROM in slot 0
                           0x3E, 0xAA};       // LD A,AAh in RAM
    for (size_t i = 0; i < std::size(program); ++i) run.m.MemoryImage[i] = static_cast<uint8_t>(program[i]);
    run.m.MemoryImage[0x10] = 0xA0;
    run.m.MemoryImage[0x18007] = 0x3E;  // LD A,55h in the ROM
    run.m.MemoryImage[0x18008] = 0x55;
    run.m.TStates = kFrameTStates - 39;  // the frame ends after the LD A
    EXPECT_EQ(run.m.RunLoop(), RunResult::Stopped);
    EXPECT_EQ(run.m.CpuState.A, 0x55);
    EXPECT_EQ(run.m.CpuState.PC, 9);
}

TEST_F(RunLoop, RequestsAndBreakpointsSetAtAFrameEndAreServedAtTheNextPass) {
    Debugger* runDebugger = nullptr;  // the run's own, ticked at the first frame end
    ScriptedRun run([&runDebugger](Machine& m, int call) {
        if (call == 1) {
            m.NmiRequest = true;
            runDebugger->SetDebugChecks(true);
            runDebugger->AddressBreakOn = true;
            runDebugger->AddressBreak = 0x67;
        } else {
            m.RunState = 0;  // the breakpoint was missed
        }
    });
    Debugger breakpoints(run.m);
    runDebugger = &breakpoints;
    run.m.MemoryImage[0x66] = 0x00;  // NOP, then JR $
    run.m.MemoryImage[0x67] = 0x18;
    run.m.MemoryImage[0x68] = 0xFE;
    EXPECT_EQ(run.m.RunLoop(), RunResult::Stopped);
    EXPECT_EQ(run.m.CpuState.PC, 0x67);
    EXPECT_EQ(run.host.eventRuns, 1);
}

}  // namespace
}  // namespace lumidrax

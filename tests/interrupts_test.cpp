// Power-on, reset and the acceptance of NMI and interrupts.
#include <gtest/gtest.h>

#include "tests/TestHost.h"

namespace lumidrax {
namespace {

class Interrupts : public ::testing::Test {
protected:
    // Must stay first: m and c below are references into it.
    RamMachine r;
    Machine& m = r.m;
    Z80State& c = r.m.CpuState;
    void SetUp() override {
        // With both sources off, a request can only come from the test itself.
        m.options.frameInterruptOn = m.options.soundInterruptOn = false;
        c.SP = 0x8000;
        r.Load(0x1000, {0x76});  // HALT
        r.Load(0x0038, {0x00});
        r.Load(0x0066, {0xED, 0x45});  // RETN
        c.PC = 0x1000;
        // Runs the HALT, which leaves PC on its own address, 0x1000. Acceptance later moves past
        // it, hence the return address 0x1001.
        r.Step();
        ASSERT_TRUE(m.Halted);
    }
    // The word on top of the stack, low byte first. After one push from 0x8000 it lies at 0x7FFE
    // and 0x7FFF.
    int Pushed() const { return r.m.MemoryImage[c.SP] + 256 * r.m.MemoryImage[c.SP + 1]; }
};

TEST_F(Interrupts, NmiWhileHaltedReturnsAfterTheHalt) {
    c.IFF1 = 1;
    m.NmiRequest = true;
    r.Step();  // acceptance, then RETN in the same pass
    EXPECT_FALSE(m.Halted);
    EXPECT_EQ(c.PC, 0x1001);
    EXPECT_EQ(c.IFF1, 1);  // RETN restores IFF1 from IFF2
    EXPECT_EQ(c.SP, 0x8000);
}

TEST_F(Interrupts, ModeOneInterruptWhileHalted) {
    c.IM = 1;
    c.IFF1 = c.IFF2 = 1;
    m.TStates = 0;
    m.IntRequest = true;
    r.Step();
    EXPECT_FALSE(m.Halted);
    // The jump to 0038h and the NOP there happen in one pass, so PC is already one further and the
    // time is 11 for the acceptance plus 4 for the NOP.
    EXPECT_EQ(c.PC, 0x0039);
    EXPECT_EQ(Pushed(), 0x1001);
    EXPECT_EQ(c.IFF1 + c.IFF2, 0);
    EXPECT_EQ(m.TStates, 11 + 4);
    EXPECT_EQ(m.InterruptCount, 1);
}

TEST_F(Interrupts, MaskedRequestIsDroppedButNmiAndResetAreNot) {
    c.IM = 1;
    c.IFF1 = 0;
    m.IntRequest = true;
    r.Step();
    EXPECT_TRUE(m.Halted);
    EXPECT_EQ(c.PC, 0x1000);
    // The request is not kept pending, so enabling interrupts later would not bring it back.
    EXPECT_FALSE(m.IntRequest);

    m.ResetRequest = true;
    m.NmiRequest = true;  // lost: only the reset is served
    r.Step();
    EXPECT_FALSE(m.Halted);
    // The reset sets PC to 0, and the one-byte instruction there runs in the same pass.
    EXPECT_EQ(c.PC, 0x0001);
    EXPECT_EQ(c.SP, 0xFFFF);
    EXPECT_FALSE(m.NmiRequest);
}

TEST_F(Interrupts, ModeTwoIsRefused) {
    c.IM = 2;
    c.IFF1 = 1;
    m.IntRequest = true;
    m.RunState = 1;
    // RunLoop has to return by itself here: the refusal stops the machine, where a request served
    // normally would keep it running.
    m.RunLoop();
    ASSERT_EQ(r.host.messages.size(), 1u);
    EXPECT_EQ(r.host.messages[0].text, "IM MODE 0 or 2 not allowed!");
    EXPECT_EQ(c.SP, 0x8000);
    EXPECT_EQ(m.InstCount, 2);  // the loop ends after that pass
    EXPECT_EQ(c.PC, 0x1002);    // stepped past the HALT, then ran the NOP there
}

TEST(Reset, KeepsFlagsAndWorkingRegisters) {
    RamMachine r;
    auto& c = r.m.CpuState;
    c.B = 0x12;
    c.IX = 0x3456;
    c.A1 = 0x78;
    // Power-on sets this flag to 1, so a 0 that survives shows the reset left it alone.
    c.ZF = 0;
    c.PC = 0x4000;
    c.SP = 0x1234;
    c.IFF1 = c.IFF2 = 1;
    c.IM = 1;
    const int before = r.m.TStates;
    r.m.CpuReset();
    EXPECT_EQ(c.A, 0xFF);
    EXPECT_EQ(c.SP, 0xFFFF);
    EXPECT_EQ(c.PC, 0);
    // None of these can be negative, so a sum of 0 means each is 0.
    EXPECT_EQ(c.IM + c.IFF1 + c.IFF2 + c.I + c.R, 0);
    EXPECT_EQ(c.B, 0x12);
    EXPECT_EQ(c.IX, 0x3456);
    EXPECT_EQ(c.A1, 0x78);
    EXPECT_EQ(c.ZF, 0);
    EXPECT_EQ(r.m.TStates, before + 3);
}

TEST(PowerOn, InitialState) {
    TestHost host;
    Machine m(host);
    m.TStates = 5;
    m.InstCount = 7;
    m.CpuPowerOn();
    const auto& c = m.CpuState;
    // An AND of all ones needs every register to be all ones; the flag sums below work the same
    // way, 8 flags of 1 giving 8.
    EXPECT_EQ(c.IX & c.IY & c.SP, 0xFFFF);
    EXPECT_EQ(c.A & c.B & c.L & c.F & c.A1 & c.F1, 0xFF);
    EXPECT_EQ(c.SF + c.ZF + c.YF + c.HF + c.XF + c.PF + c.NF + c.CF, 8);
    EXPECT_EQ(c.CF1 + c.YF1, 2);
    EXPECT_EQ(c.PC + c.I + c.R + c.IM + c.IFF1 + c.IFF2, 0);
    EXPECT_EQ(m.TStates + m.InstCount, 0);
    EXPECT_EQ(m.PrefixState, Prefix::None);
}

}  // namespace
}  // namespace lumidrax

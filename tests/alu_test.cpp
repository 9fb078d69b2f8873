// Flag rules of the arithmetic helpers, including the places where this
// machine differs from the Z80 manual.
#include <gtest/gtest.h>

#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// The order S, Z, H, P, N, C matters: the tests fill this by position, as in {1, 0, 1, 1, 0, 0}.
struct Flags {
    int S, Z, H, P, N, C;
};

void ExpectFlags(const Z80State& c, Flags f, const char* what) {
    // Adds the case's name to each failure below, which would otherwise show only this function's
    // lines.
    SCOPED_TRACE(what);
    EXPECT_EQ(c.SF, f.S);
    EXPECT_EQ(c.ZF, f.Z);
    EXPECT_EQ(c.HF, f.H);
    EXPECT_EQ(c.PF, f.P);
    EXPECT_EQ(c.NF, f.N);
    EXPECT_EQ(c.CF, f.C);
}

class Alu : public ::testing::Test {
protected:
    RamMachine r;
    // Refers into r, so r must be declared first; changes through c are what the machine's own
    // helpers see.
    Z80State& c = r.m.CpuState;
    void SetUp() override { c.SF = c.ZF = c.HF = c.PF = c.NF = c.CF = 0; }
};

// Runs each helper on A and one operand. In 80+80 the sum 0x100 leaves 0 with carry, and P reports
// overflow because two negative numbers gave a non-negative one.
TEST_F(Alu, EightBitArithmetic) {
    struct Case {
        const char* what;
        void (Machine::*op)(int);
        int a, v, carryIn, result;
        Flags flags;
    };
    const Case cases[] = {
        // ADC's half carry compares the result's low nibble with A's: 0x0F + carry gives 0.
        {"adc 00+0F+1", &Machine::AluAdc, 0x00, 0x0F, 1, 0x10, {0, 0, 0, 0, 0, 0}},
        {"adc 7F+00+1", &Machine::AluAdc, 0x7F, 0x00, 1, 0x80, {1, 0, 1, 1, 0, 0}},
        {"adc FF+00+1", &Machine::AluAdc, 0xFF, 0x00, 1, 0x00, {0, 1, 1, 0, 0, 1}},
        {"add 08+08", &Machine::AluAdd, 0x08, 0x08, 0, 0x10, {0, 0, 1, 0, 0, 0}},
        {"add 7F+01", &Machine::AluAdd, 0x7F, 0x01, 0, 0x80, {1, 0, 1, 1, 0, 0}},
        {"add 80+80", &Machine::AluAdd, 0x80, 0x80, 0, 0x00, {0, 1, 0, 1, 0, 1}},
        {"sub 00-01", &Machine::AluSub, 0x00, 0x01, 0, 0xFF, {1, 0, 1, 0, 1, 1}},
        {"sub 80-01", &Machine::AluSub, 0x80, 0x01, 0, 0x7F, {0, 0, 1, 1, 1, 0}},
        {"sbc 10-00-1", &Machine::AluSbc, 0x10, 0x00, 1, 0x0F, {0, 0, 1, 0, 1, 0}},
        {"sbc 00-FF-1", &Machine::AluSbc, 0x00, 0xFF, 1, 0x00, {0, 1, 1, 0, 1, 1}},
        {"and F0&0F", &Machine::AluAnd, 0xF0, 0x0F, 1, 0x00, {0, 1, 1, 1, 0, 0}},
        {"xor FF^0F", &Machine::AluXor, 0xFF, 0x0F, 1, 0xF0, {1, 0, 0, 1, 0, 0}},
        {"or 01|02", &Machine::AluOr, 0x01, 0x02, 1, 0x03, {0, 0, 0, 1, 0, 0}},
    };
    for (const auto& k : cases) {
        c.A = k.a;
        // Set for the and, xor and or rows too, where the expected C of 0 shows that these
        // operations clear it.
        c.CF = k.carryIn;
        (r.m.*k.op)(k.v);
        EXPECT_EQ(c.A, k.result) << k.what;
        ExpectFlags(c, k.flags, k.what);
    }
}

TEST_F(Alu, CompareKeepsA) {
    c.A = 0x10;
    r.m.AluCp(0x20);
    EXPECT_EQ(c.A, 0x10);
    // 0x10 - 0x20 is 0xF0 with a borrow, so S and C are set; the low nibbles 0 - 0 need none, so H
    // is not.
    ExpectFlags(c, {1, 0, 0, 0, 1, 1}, "cp 10,20");
}

TEST_F(Alu, IncDecNeverTouchCarry) {
    // Carry is 1 for the increments and 0 for the decrements, so both a helper that clears it and
    // one that sets it would be caught. 0xFF to 0x00 is the telling step: it wraps, yet C only
    // keeps its value.
    c.CF = 1;
    EXPECT_EQ(r.m.AluInc(0x7F), 0x80);
    ExpectFlags(c, {1, 0, 1, 1, 0, 1}, "inc 7F");
    EXPECT_EQ(r.m.AluInc(0xFF), 0x00);
    ExpectFlags(c, {0, 1, 1, 0, 0, 1}, "inc FF");
    c.CF = 0;
    EXPECT_EQ(r.m.AluDec(0x80), 0x7F);
    ExpectFlags(c, {0, 0, 1, 1, 1, 0}, "dec 80");
    EXPECT_EQ(r.m.AluDec(0x00), 0xFF);
    ExpectFlags(c, {1, 0, 1, 0, 1, 0}, "dec 00");
}

// The incoming carry tells the kinds apart: rl 80 with carry 1 gives 01 because the carry enters
// at bit 0, while srl 81 with carry 1 gives 40 because a zero enters at bit 7. sra 81 gives C0,
// since the sign bit is repeated.
TEST_F(Alu, RotatesAndShifts) {
    struct Case {
        const char* what;
        int (Machine::*op)(int);
        int v, carryIn, result, carryOut;
    };
    const Case cases[] = {
        {"rlc 80", &Machine::RotRlc, 0x80, 0, 0x01, 1}, {"rrc 01", &Machine::RotRrc, 0x01, 0, 0x80, 1},
        {"rl 80 c1", &Machine::RotRl, 0x80, 1, 0x01, 1}, {"rr 01 c0", &Machine::RotRr, 0x01, 0, 0x00, 1},
        {"sla C1", &Machine::ShiftSla, 0xC1, 0, 0x82, 1}, {"sra 81", &Machine::ShiftSra, 0x81, 0, 0xC0, 1},
        {"srl 81", &Machine::ShiftSrl, 0x81, 1, 0x40, 1},
    };
    for (const auto& k : cases) {
        c.CF = k.carryIn;
        // Both start at 1 so that the sum of 0 checked below proves the helper cleared them.
        c.HF = c.NF = 1;
        const int got = (r.m.*k.op)(k.v);
        EXPECT_EQ(got, k.result) << k.what;
        EXPECT_EQ(c.CF, k.carryOut) << k.what;
        EXPECT_EQ(c.HF + c.NF, 0) << k.what;
        EXPECT_EQ(c.PF, r.m.ParityTable[got]) << k.what;
        EXPECT_EQ(c.ZF, got == 0) << k.what;
    }
}

TEST_F(Alu, BitTestSignOnlyForBitSeven) {
    r.m.BitTest(0x80, 7);
    ExpectFlags(c, {1, 0, 1, 0, 0, 0}, "bit 7 of 80");
    r.m.BitTest(0x80, 6);
    // Bit 6 of 0x80 is clear, so Z is set and P with it; S stays 0 although the value's own bit 7
    // is set.
    ExpectFlags(c, {0, 1, 1, 1, 0, 0}, "bit 6 of 80");
    EXPECT_EQ(r.m.BitSet(0x00, 3), 0x08);
    EXPECT_EQ(r.m.BitRes(0xFF, 0), 0xFE);
}

TEST_F(Alu, SixteenBitArithmetic) {
    auto setHL = [&](int v) {
        c.H = v >> 8;
        c.L = v & 0xFF;
    };
    // SBC HL copies the borrow into H; the half borrow itself is not computed.
    setHL(0x0000);
    c.CF = 0;
    r.m.SbcHL(0x0001);
    EXPECT_EQ(r.m.HL(), 0xFFFF);
    EXPECT_EQ(c.HF, 1);
    EXPECT_EQ(c.CF, 1);
    EXPECT_EQ(c.NF, 1);
    setHL(0x1000);
    c.CF = 0;
    r.m.SbcHL(0x0001);
    EXPECT_EQ(r.m.HL(), 0x0FFF);
    // Taking 1 from 0x1000 does borrow out of bit 12, yet H is 0 here because nothing was borrowed
    // out of bit 15.
    EXPECT_EQ(c.HF, 0);
    EXPECT_EQ(c.CF, 0);

    // ADC HL leaves N as it was.
    setHL(0x7FFF);
    // N is 1 beforehand, so finding it still 1 shows that AdcHL leaves it alone. 0x7FFF + 0 + 1
    // gives 0x8000, which sets S, overflow in P and, by the carry out of bit 11, H.
    c.NF = 1;
    c.CF = 1;
    r.m.AdcHL(0x0000);
    EXPECT_EQ(r.m.HL(), 0x8000);
    EXPECT_EQ(c.NF, 1);
    EXPECT_EQ(c.PF, 1);
    EXPECT_EQ(c.SF, 1);
    EXPECT_EQ(c.HF, 1);

    // ADD HL changes only H, N and C.
    setHL(0x0FFF);
    // Seeded to values the result 0x0000 would not give by itself, S above all: S, Z and P must
    // survive, while N must be cleared. 0x0FFF + 0xF001 is 0x10000, so H and C are both set.
    c.SF = c.ZF = c.PF = c.NF = 1;
    r.m.AddHL(0xF001);
    EXPECT_EQ(r.m.HL(), 0x0000);
    ExpectFlags(c, {1, 1, 1, 1, 0, 1}, "add hl");
    c.IX = 0xFFFF;
    r.m.AddIX(2);
    EXPECT_EQ(c.IX, 0x0001);
}

TEST_F(Alu, DecimalAdjust) {
    struct Case {
        int a, n, h, cy, result, carryOut;
    };
    // After an addition, 0x9A is corrected by 0x66 to 0x100, which leaves 0 and a carry. After a
    // subtraction the correction is taken away: 0x0F with H loses 6 and gives 0x09, and 0xA0 with
    // C loses 0x60 and gives 0x40.
    const Case cases[] = {
        {0x3C, 0, 0, 0, 0x42, 0},  // 0x15 + 0x27
        {0x15, 0, 1, 0, 0x15, 0},  // H with a low nibble the table does not list: unchanged
        {0x9A, 0, 0, 0, 0x00, 1}, {0x0F, 1, 1, 0, 0x09, 0}, {0xA0, 1, 0, 1, 0x40, 1},
    };
    for (const auto& k : cases) {
        c.A = k.a;
        c.NF = k.n;
        c.HF = k.h;
        c.CF = k.cy;
        r.m.Daa();
        EXPECT_EQ(c.A, k.result) << std::hex << k.a;
        EXPECT_EQ(c.CF, k.carryOut) << std::hex << k.a;
        EXPECT_EQ(c.HF, k.h) << "DAA never changes H";
        EXPECT_EQ(c.NF, k.n) << "DAA never changes N";
    }
}

// Rrd moves three digits round between A and the byte at HL: A's low digit 2 becomes the byte's
// high digit, its 3 moves down, and its 4 goes to A. Rld turns them back, so the starting values
// return; the high digit of A stays 1 throughout.
TEST_F(Alu, DigitRotates) {
    c.H = 0x40;
    c.L = 0x00;
    r.m.WriteMemory(0x4000, 0x34);
    c.A = 0x12;
    r.m.Rrd();
    EXPECT_EQ(c.A, 0x14);
    EXPECT_EQ(r.m.ReadMemory(0x4000), 0x23);
    r.m.Rld();
    EXPECT_EQ(c.A, 0x12);
    EXPECT_EQ(r.m.ReadMemory(0x4000), 0x34);
}

TEST_F(Alu, FlagByteComposition) {
    c.SF = c.ZF = c.YF = c.HF = c.XF = c.PF = c.NF = c.CF = 1;
    // 0x80 + 0x40 + 0x10 + 0x04 + 0x02 + 0x01 is 0xD7, although YF and XF are 1 as well.
    EXPECT_EQ(c.ComposeF(), 0xD7);  // bits 5 and 3 never set
    // 0x28 is just bits 5 and 3, so DecomposeF does take in the two flags that ComposeF leaves
    // out.
    c.DecomposeF(0x28);
    EXPECT_EQ(c.YF + c.XF, 2);
    EXPECT_EQ(c.SF + c.ZF + c.HF + c.PF + c.NF + c.CF, 0);
}

TEST_F(Alu, StackWrapsThroughTheTop) {
    c.SP = 0xFFFF;
    r.m.WriteMemory(0xFFFF, 0x34);
    r.m.WriteMemory(0x0000, 0x12);
    // The low byte comes from 0xFFFF and the high byte from 0x0000, so SP must wrap between the
    // two reads.
    r.m.PopPC();
    EXPECT_EQ(c.PC, 0x1234);
    EXPECT_EQ(c.SP, 0x0001);

    c.SP = 0x0001;
    // The high byte 0xAB goes first, to 0x0000, then SP wraps and the low byte 0xCD lands at
    // 0xFFFF.
    r.m.PushWord(0xAB, 0xCD);
    EXPECT_EQ(c.SP, 0xFFFF);
    EXPECT_EQ(r.m.ReadMemory(0x0000), 0xAB);
    EXPECT_EQ(r.m.ReadMemory(0xFFFF), 0xCD);
}

// The pairs are held as separate bytes, so a step has to carry between them: 0x12FF becomes
// 0x1300, and BC wraps between 0xFFFF and 0 in both directions.
TEST_F(Alu, PairStepsWrap) {
    c.B = c.C = 0xFF;
    r.m.IncBC();
    EXPECT_EQ(r.m.BC(), 0);
    r.m.DecBC();
    EXPECT_EQ(r.m.BC(), 0xFFFF);
    c.D = 0x12;
    c.E = 0xFF;
    r.m.IncDE();
    EXPECT_EQ(r.m.DE(), 0x1300);
}

}  // namespace
}  // namespace lumidrax

// The unprefixed instructions: this machine's T-states, R amounts and PC
// movement for every opcode, and the places where it departs from the Z80.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Runs single unprefixed opcodes on a RAM-backed machine and checks T-states, R, PC, registers,
// flags and memory against expected values. Prepared builds a machine with code at kStart, a test
// adjusts registers or flags, then steps it and inspects the result. The timing test is driven by
// a table whose rows are combined with the operand constants below, so changing an operand also
// moves the expected jump targets. The later tests cover what the table cannot express: wrapping,
// flag contents, interrupts and instruction sequences.
constexpr int kStart = 0x8000;
constexpr int kOperandLow = 0x34, kOperandHigh = 0x12;  // n = 0x34, nn = 0x1234, e = +0x34
constexpr int kJumpTarget = 0x1234;
// Relative jumps count from the byte after the two-byte instruction: 0x8000 + 2 + 0x34 = 0x8036.
constexpr int kRelativeTarget = kStart + 2 + kOperandLow;
constexpr int kStackTop = 0xC000, kReturnAddress = 0x5678;
constexpr int kHL = 0x9000;
constexpr int kStartR = 0x10;

// None marks opcodes without a condition, whose flags the timing test leaves as the machine
// starts.
enum class Cond { None, Holds, Fails };

// Sets the flag that the condition field of JR/JP/CALL/RET cc tests
// (NZ, Z, NC, C, PO, PE, P, M) so that the condition holds or fails.
void SetCondition(Z80State& c, int field, bool holds) {
    // Odd fields test for a set flag, even ones for a clear flag. Field 2 (NC) made to hold gives
    // CF = 0; field 7 (M) made to hold gives SF = 1.
    const int flag = (field & 1) ? holds : !holds;
    switch (field >> 1) {
        case 0: c.ZF = flag; break;
        case 1: c.CF = flag; break;
        case 2: c.PF = flag; break;
        default: c.SF = flag; break;
    }
}

// JR cc has only four conditions, so its field is masked to two bits: 0x38 >> 3 is 7, and & 3
// gives 3 (C). From 0xC0 upwards all three bits count: 0xFA gives 7 (M). Pass only conditional
// opcodes.
int ConditionField(int op) { return op < 0x40 ? (op >> 3) & 3 : (op >> 3) & 7; }

// A machine with the code at kStart, operands n/nn after every opcode, a
// return address on the stack and HL pointing at RAM.
std::unique_ptr<RamMachine> Prepared(std::initializer_list<int> code) {
    auto r = std::make_unique<RamMachine>();
    r->Load(kStart, code);
    // Low byte at the lower address, the order in which RET and POP read it. SP points straight at
    // it, so a RET works without a preceding CALL.
    r->Load(kStackTop, {kReturnAddress & 0xFF, kReturnAddress >> 8});
    auto& c = r->m.CpuState;
    c.PC = kStart;
    c.SP = kStackTop;
    c.H = kHL >> 8;
    c.L = kHL & 0xFF;
    c.R = kStartR;
    return r;
}

// The last opcode is included. A step of 8 walks the condition or RST field in bits 3 to 5: 0xC0
// to 0xF8 yields the eight RET cc opcodes.
std::vector<int> Opcodes(int first, int last, int step = 1) {
    std::vector<int> v;
    for (int op = first; op <= last; op += step) v.push_back(op);
    return v;
}

// Opcodes of the block first..first+0x3F whose operand is (HL), or is not.
std::vector<int> BlockForms(int first, bool memory) {
    std::vector<int> v;
    for (int op = first; op < first + 0x40; ++op) {
        if (op == 0x76) continue;  // HALT
        // Bits 0 to 2 name the source in both blocks. Bits 3 to 5 name a destination only below
        // 0x80; above that they select the operation, so 0x70 (LD (HL),B) touches memory while
        // 0xB0 (OR B) does not, though both have 6 there.
        const bool touchesHL = (op & 7) == 6 || (op < 0x80 && ((op >> 3) & 7) == 6);
        if (touchesHL == memory) v.push_back(op);
    }
    return v;
}

// Rows are filled by position, so the field order must match the table. When target is given,
// length is ignored and written as 0; HALT has length 0 without a target because its PC really
// stays put.
struct TimingRow {
    const char* what;
    std::vector<int> opcodes;
    int tstates, r;
    int length;       // PC moves by this much, unless
    int target = -1;  // PC lands here (-2: the RST vector of the opcode)
    Cond cond = Cond::None;
};

// Negative, so it can never collide with a real address, including the vector 0 of RST 00h.
constexpr int kRstVector = -2;

// These are the values expected of this machine, not those of a Z80 data sheet: DAA takes 7
// T-states instead of 4, and AND n takes 2 instead of 7. Opcodes that share a mnemonic are split
// when their numbers differ, as with JP NZ, which leaves R alone when taken. Conditional opcodes
// have one row for each outcome.
const std::vector<TimingRow>& TimingTable() {
    static const std::vector<TimingRow> rows = {
        {"NOP", {0x00}, 4, 1, 1},
        {"LD rr,nn", {0x01, 0x11, 0x21, 0x31}, 10, 1, 3},
        {"LD (rr),A; LD A,(rr)", {0x02, 0x12, 0x0A, 0x1A}, 7, 1, 1},
        {"INC rr; DEC rr", {0x03, 0x13, 0x23, 0x33, 0x0B, 0x1B, 0x2B, 0x3B}, 6, 1, 1},
        {"INC r", {0x04, 0x0C, 0x14, 0x1C, 0x24, 0x2C, 0x3C}, 4, 1, 1},
        {"DEC r", {0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x3D}, 4, 1, 1},
        {"INC (HL); DEC (HL)", {0x34, 0x35}, 11, 1, 1},
        {"LD r,n", {0x06, 0x0E, 0x16, 0x1E, 0x26, 0x2E, 0x3E}, 7, 1, 2},
        {"LD (HL),n", {0x36}, 10, 1, 2},
        {"RLCA RRCA RLA RRA", {0x07, 0x0F, 0x17, 0x1F}, 4, 1, 1},
        {"EX AF,AF'", {0x08}, 4, 1, 1},
        {"ADD HL,rr", {0x09, 0x19, 0x29, 0x39}, 11, 1, 1},
        {"JR e", {0x18}, 12, 1, 0, kRelativeTarget},
        {"JR cc taken", {0x20, 0x28, 0x30, 0x38}, 12, 1, 0, kRelativeTarget, Cond::Holds},
        {"JR cc not taken", {0x20, 0x28, 0x30, 0x38}, 7, 1, 2, -1, Cond::Fails},
        {"LD (nn),HL; LD HL,(nn)", {0x22, 0x2A}, 16, 1, 3},
        {"DAA", {0x27}, 7, 1, 1},
        {"CPL SCF CCF", {0x2F, 0x37, 0x3F}, 4, 1, 1},
        {"LD (nn),A; LD A,(nn)", {0x32, 0x3A}, 13, 1, 3},
        {"LD r,r'", BlockForms(0x40, false), 4, 1, 1},
        {"LD r,(HL); LD (HL),r", BlockForms(0x40, true), 7, 1, 1},
        {"HALT", {0x76}, 4, 1, 0},
        {"ALU A,r", BlockForms(0x80, false), 4, 1, 1},
        {"ALU A,(HL)", BlockForms(0x80, true), 7, 1, 1},
        {"ADD ADC SUB CP n", {0xC6, 0xCE, 0xD6, 0xFE}, 7, 1, 2},
        {"SBC A,n", {0xDE}, 4, 1, 2},
        {"AND XOR OR n", {0xE6, 0xEE, 0xF6}, 2, 1, 2},
        {"RET cc taken", Opcodes(0xC0, 0xF8, 8), 10, 2, 0, kReturnAddress, Cond::Holds},
        {"RET cc not taken", Opcodes(0xC0, 0xF8, 8), 5, 2, 1, -1, Cond::Fails},
        {"RET", {0xC9}, 10, 1, 0, kReturnAddress},
        {"POP", {0xC1, 0xD1, 0xE1, 0xF1}, 10, 1, 1},
        {"PUSH", {0xC5, 0xD5, 0xE5, 0xF5}, 11, 1, 1},
        {"JP NZ taken", {0xC2}, 10, 0, 0, kJumpTarget, Cond::Holds},
        {"JP NZ not taken", {0xC2}, 10, 1, 3, -1, Cond::Fails},
        {"JP cc taken", Opcodes(0xCA, 0xFA, 8), 10, 1, 0, kJumpTarget, Cond::Holds},
        {"JP cc not taken", Opcodes(0xCA, 0xFA, 8), 6, 1, 3, -1, Cond::Fails},
        {"JP nn", {0xC3}, 10, 1, 0, kJumpTarget},
        {"CALL cc taken", Opcodes(0xC4, 0xFC, 8), 17, 1, 0, kJumpTarget, Cond::Holds},
        {"CALL cc not taken", Opcodes(0xC4, 0xFC, 8), 10, 1, 3, -1, Cond::Fails},
        {"CALL nn", {0xCD}, 17, 1, 0, kJumpTarget},
        {"RST 00h-30h", Opcodes(0xC7, 0xF7, 8), 11, 2, 0, kRstVector},
        {"RST 38h", {0xFF}, 11, 1, 0, 0x38},
        {"OUT (n),A", {0xD3}, 11, 1, 2},
        {"IN A,(n)", {0xDB}, 11, 3, 2},
        {"EXX; EX DE,HL", {0xD9, 0xEB}, 4, 1, 1},
        {"EX (SP),HL", {0xE3}, 19, 2, 1},
        {"JP (HL)", {0xE9}, 4, 1, 0, kHL},
        {"DI; EI", {0xF3, 0xFB}, 4, 1, 1},
        {"LD SP,HL", {0xF9}, 10, 1, 1},
    };
    return rows;
}

TEST(Unprefixed, TimingRAndPcOfEveryOpcode) {
    std::vector<int> seen(256, 0);
    for (const auto& row : TimingTable()) {
        for (const int op : row.opcodes) {
            SCOPED_TRACE(testing::Message() << row.what << ", opcode " << std::hex << op);
            // A fresh machine for each opcode, so T-states start from zero and no flags leak from
            // the previous row. Both operand bytes are loaded even if the opcode uses fewer.
            auto r = Prepared({op, kOperandLow, kOperandHigh});
            auto& c = r->m.CpuState;
            if (row.cond != Cond::None) SetCondition(c, ConditionField(op), row.cond == Cond::Holds);
            r->Step();
            EXPECT_EQ(r->m.TStates, row.tstates);
            EXPECT_EQ(c.R, kStartR + row.r);
            // The RST vector sits in the opcode itself: 0xF7 & 0x38 = 0x30. Otherwise a target of
            // 0 or more is an absolute address, and -1 falls through to kStart plus the length.
            const int pc = row.target == kRstVector ? (op & 0x38)
                           : row.target >= 0        ? row.target
                                                    : kStart + row.length;
            EXPECT_EQ(c.PC, pc);
            EXPECT_EQ(r->m.PrefixState, Prefix::None);
            EXPECT_TRUE(r->host.messages.empty());
            // Rows with a failing condition are not counted, so a conditional opcode scores once
            // through its Holds row. A missing opcode then shows as 0 and a duplicate as 2.
            if (row.cond != Cond::Fails) seen[op] += 1;
        }
    }
    // Every opcode but DJNZ (its own test) and the prefixes has its row.
    for (int op = 0; op < 256; ++op) {
        const bool elsewhere = op == 0x10 || op == 0xCB || op == 0xDD || op == 0xED || op == 0xFD;
        EXPECT_EQ(seen[op], elsewhere ? 0 : 1) << "opcode " << std::hex << op;
    }
}

// B is decremented before it is tested, so 1 ends the loop and 0 stands for 256 passes. The
// fall-through case costs 8 T-states and lands on 0x8002; a jump costs 13 and lands on 0x8036.
TEST(Unprefixed, DjnzCountsBThroughZero) {
    struct Case {
        int b, newB, tstates, pc;
    };
    const Case cases[] = {
        {1, 0, 8, kStart + 2},          // falls through
        {0, 255, 13, kRelativeTarget},  // 0 - 1 wraps and jumps
        {5, 4, 13, kRelativeTarget},
    };
    for (const auto& k : cases) {
        auto r = Prepared({0x10, kOperandLow});
        r->m.CpuState.B = k.b;
        r->Step();
        EXPECT_EQ(r->m.CpuState.B, k.newB) << k.b;
        EXPECT_EQ(r->m.TStates, k.tstates) << k.b;
        EXPECT_EQ(r->m.CpuState.PC, k.pc) << k.b;
        EXPECT_EQ(r->m.CpuState.R, kStartR + 1) << k.b;
    }
}

TEST(Unprefixed, PrefixBytesChargeNothing) {
    const std::pair<int, Prefix> cases[] = {
        {0xCB, Prefix::CB}, {0xDD, Prefix::DD}, {0xED, Prefix::ED}, {0xFD, Prefix::FD}};
    for (const auto& [op, prefix] : cases) {
        auto r = Prepared({op});
        // Calls RunUnprefixed directly rather than Step, so the effect of the prefix byte is seen
        // on its own. The opcode therefore has to be placed in OpcodeByte by hand; PC still moves
        // past it.
        r->m.OpcodeByte = static_cast<uint8_t>(op);
        r->m.RunUnprefixed();
        EXPECT_EQ(r->m.PrefixState, prefix) << op;
        EXPECT_EQ(r->m.CpuState.PC, kStart + 1) << op;
        EXPECT_EQ(r->m.TStates, 0) << op;
        EXPECT_EQ(r->m.CpuState.R, kStartR) << op;
    }
}

TEST(Unprefixed, RIsKeptBelow256) {
    auto r = Prepared({0xDB, 0x60});  // IN A,(60h) adds 3
    // 0xFE + 3 = 0x101, which is kept as 0x01. All eight bits wrap here, whereas a Z80 preserves
    // bit 7 and would give 0x81.
    r->m.CpuState.R = 0xFE;
    r->Step();
    EXPECT_EQ(r->m.CpuState.R, 0x01);
}

// PC stays on the HALT opcode, and each further step charges another 4 T-states and one R
// increment, so two steps give 8 and 2.
TEST(Unprefixed, HaltStaysOnItsOpcode) {
    auto r = Prepared({0x76});
    r->Step();
    r->Step();
    EXPECT_TRUE(r->m.Halted);
    EXPECT_EQ(r->m.CpuState.PC, kStart);
    EXPECT_EQ(r->m.TStates, 8);
    EXPECT_EQ(r->m.CpuState.R, kStartR + 2);
}

TEST(Unprefixed, PushAndPopAfCarryTheFlagFields) {
    auto r = Prepared({0xF5, 0xF1});  // PUSH AF; POP AF
    auto& c = r->m.CpuState;
    c.A = 0x5A;
    c.SF = c.ZF = c.YF = c.HF = c.XF = c.PF = c.NF = c.CF = 1;
    r->Step();
    EXPECT_EQ(r->m.MemoryImage[kStackTop - 1], 0x5A);
    EXPECT_EQ(r->m.MemoryImage[kStackTop - 2], 0xD7);  // bits 5 and 3 always 0
    // PUSH AF also writes the byte it assembled from the flag fields back into F.
    EXPECT_EQ(c.F, 0xD7);

    // The flags are listed from bit 7 down to bit 0. The value 0x28 has just bits 5 and 3 set,
    // showing that POP loads YF and XF from the stack although PUSH stores them as 0.
    const std::pair<int, std::array<int, 8>> pops[] = {
        {0xFF, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0x28, {0, 0, 1, 0, 1, 0, 0, 0}},
    };
    for (const auto& [f, flags] : pops) {
        r->m.MemoryImage[kStackTop - 2] = static_cast<uint8_t>(f);
        // Rewinds to the POP and its stack slot so each pass repeats only that instruction. The A
        // byte above it is still the 0x5A stored by the PUSH.
        c.PC = kStart + 1;
        c.SP = kStackTop - 2;
        r->Step();
        EXPECT_EQ(c.F, f);
        EXPECT_EQ(c.A, 0x5A);
        EXPECT_EQ(c.SP, kStackTop);
        const std::array<int, 8> got = {c.SF, c.ZF, c.YF, c.HF, c.XF, c.PF, c.NF, c.CF};
        EXPECT_EQ(got, flags) << f;
    }
}

// The separate flag fields trade places with their alternates, while the packed F and F1 bytes
// keep their values. Code reading F after this instruction must not assume it matches the fields.
TEST(Unprefixed, ExAfSwapsEveryFlagFieldButNotF) {
    auto r = Prepared({0x08});
    auto& c = r->m.CpuState;
    c.A = 0x11;
    c.A1 = 0x22;
    c.F = 0x33;
    c.F1 = 0x44;
    c.SF = c.ZF = c.YF = c.HF = c.XF = c.PF = c.NF = c.CF = 1;
    c.SF1 = c.ZF1 = c.YF1 = c.HF1 = c.XF1 = c.PF1 = c.NF1 = c.CF1 = 0;
    c.YF1 = 1;
    r->Step();
    EXPECT_EQ(c.A, 0x22);
    EXPECT_EQ(c.A1, 0x11);
    EXPECT_EQ(c.F, 0x33);
    EXPECT_EQ(c.F1, 0x44);
    const std::array<int, 8> main = {c.SF, c.ZF, c.YF, c.HF, c.XF, c.PF, c.NF, c.CF};
    const std::array<int, 8> alternate = {c.SF1, c.ZF1, c.YF1, c.HF1, c.XF1, c.PF1, c.NF1, c.CF1};
    EXPECT_EQ(main, (std::array<int, 8>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(alternate, (std::array<int, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(Unprefixed, AccumulatorRotatesKeepSZP) {
    struct Case {
        int op, a, carryIn, result, carryOut;
    };
    const Case cases[] = {
        {0x07, 0x80, 0, 0x01, 1}, {0x0F, 0x01, 0, 0x80, 1}, {0x17, 0x80, 0, 0x00, 1},
        {0x17, 0x00, 1, 0x01, 0}, {0x1F, 0x01, 0, 0x00, 1}, {0x1F, 0x00, 1, 0x80, 0},
    };
    for (const auto& k : cases) {
        auto r = Prepared({k.op});
        auto& c = r->m.CpuState;
        c.A = k.a;
        c.CF = k.carryIn;
        c.SF = 0;
        c.ZF = 0;
        c.PF = 1;
        // H and N start set because the rotates must clear them, while S, Z and P start at values
        // that must survive. A result of 0x00 would set Z and 0x80 would set S if the rotate
        // updated them.
        c.HF = c.NF = 1;
        r->Step();
        EXPECT_EQ(c.A, k.result) << k.op;
        EXPECT_EQ(c.CF, k.carryOut) << k.op;
        EXPECT_EQ(c.SF + c.ZF + c.HF + c.NF, 0) << k.op;
        EXPECT_EQ(c.PF, 1) << k.op;
    }
}

TEST(Unprefixed, CarryFlagInstructions) {
    struct Case {
        int op, carryIn, a;
        int carryOut, h, n, newA;
    };
    const Case cases[] = {
        {0x37, 0, 0x00, 1, 0, 0, 0x00},  // SCF
        {0x3F, 1, 0x00, 0, 1, 0, 0x00},  // CCF: H takes the old carry
        {0x3F, 0, 0x00, 1, 0, 0, 0x00},
        {0x2F, 0, 0x5A, 0, 1, 1, 0xA5},  // CPL
    };
    for (const auto& k : cases) {
        auto r = Prepared({k.op});
        auto& c = r->m.CpuState;
        c.CF = k.carryIn;
        c.A = k.a;
        // H and N start at the opposite of the expected value, so an instruction that failed to
        // write them would be caught.
        c.HF = 1 - k.h;
        c.NF = 1 - k.n;
        r->Step();
        EXPECT_EQ(c.CF, k.carryOut) << k.op;
        EXPECT_EQ(c.HF, k.h) << k.op;
        EXPECT_EQ(c.NF, k.n) << k.op;
        EXPECT_EQ(c.A, k.newA) << k.op;
    }
}

TEST(Unprefixed, EiAndDiTouchOnlyIff1) {
    auto r = Prepared({0xF3, 0xFB});
    auto& c = r->m.CpuState;
    c.IFF1 = 1;
    c.IFF2 = 1;
    r->Step();
    EXPECT_EQ(c.IFF1, 0);
    EXPECT_EQ(c.IFF2, 1);
    // IFF2 is given the value opposite to what EI writes to IFF1, so a copy into IFF2 would show.
    // The DI step above does the same with 1.
    c.IFF2 = 0;
    r->Step();
    EXPECT_EQ(c.IFF1, 1);
    EXPECT_EQ(c.IFF2, 0);
}

// A Z80 would run the INC B after EI first. Here the interrupt goes in ahead of it: B stays 0, the
// handler at 0x0038 raises C, and the pushed return address 0x8001 is that of the skipped INC B.
TEST(Unprefixed, InterruptPendingAtEiIsTakenBeforeTheNextInstruction) {
    auto r = Prepared({0xFB, 0x04});  // EI; INC B
    r->Load(0x0038, {0x0C});          // INC C
    auto& c = r->m.CpuState;
    c.IM = 1;
    c.B = c.C = 0;
    r->m.IoPorts[0x59] &= ~0x10;  // the frame interrupt is pending
    r->Step();
    r->Step();
    EXPECT_EQ(c.B, 0);
    EXPECT_EQ(c.C, 1);
    EXPECT_EQ(c.PC, 0x0039);
    EXPECT_EQ(r->m.MemoryImage[kStackTop - 2], (kStart + 1) & 0xFF);
    EXPECT_EQ(r->m.MemoryImage[kStackTop - 1], (kStart + 1) >> 8);
}

TEST(Unprefixed, PortInstructions) {
    auto r = Prepared({0xD3, 0x60, 0xDB, 0x61});  // OUT (60h),A; IN A,(61h)
    auto& c = r->m.CpuState;
    c.A = 0x42;
    c.SF = c.ZF = c.HF = c.PF = c.NF = c.CF = 0;
    r->Step();
    EXPECT_EQ(r->m.IoPorts[0x60], 0x42);
    EXPECT_EQ(c.A, 0x42);
    r->Step();
    EXPECT_EQ(c.A, 0xFF);                                   // an open port
    EXPECT_EQ(c.SF + c.ZF + c.HF + c.PF + c.NF + c.CF, 0);  // IN A,(n) sets no flags
}

TEST(Unprefixed, SixteenBitStoresWrapAtTheTopOfMemory) {
    auto r = Prepared({0x22, 0xFF, 0xFF, 0x2A, 0xFF, 0xFF});  // LD (FFFFh),HL; LD HL,(FFFFh)
    auto& c = r->m.CpuState;
    c.H = 0xAB;
    c.L = 0xCD;
    r->Step();
    EXPECT_EQ(r->m.MemoryImage[0xFFFF], 0xCD);
    EXPECT_EQ(r->m.MemoryImage[0x0000], 0xAB);
    // Clears HL so the final check depends on the load, which must wrap in the same way as the
    // store.
    c.H = c.L = 0;
    r->Step();
    EXPECT_EQ(r->m.HL(), 0xABCD);
}

TEST(Unprefixed, StackInstructionsWrapSp) {
    // CALL with SP = 0x0001 writes the return address at 0x0000 and 0xFFFF.
    auto r = Prepared({0xCD, 0x00, 0x90});
    auto& c = r->m.CpuState;
    c.SP = 0x0001;
    r->Step();
    // SP goes from 0x0001 through 0x0000 to 0xFFFF. The return address 0x8003 is split so that
    // 0x80 lies at 0x0000 and 0x03 at 0xFFFF.
    EXPECT_EQ(c.SP, 0xFFFF);
    EXPECT_EQ(r->m.MemoryImage[0x0000], (kStart + 3) >> 8);
    EXPECT_EQ(r->m.MemoryImage[0xFFFF], (kStart + 3) & 0xFF);
    r->Load(0x9000, {0xC9});  // RET pops them again
    r->Step();
    EXPECT_EQ(c.PC, kStart + 3);
    EXPECT_EQ(c.SP, 0x0001);
}

// L pairs with the byte at SP and H with the one at SP + 1. SP itself does not move.
TEST(Unprefixed, ExSpHlSwapsBothBytes) {
    auto r = Prepared({0xE3});
    auto& c = r->m.CpuState;
    c.H = 0x11;
    c.L = 0x22;
    r->Step();
    EXPECT_EQ(r->m.HL(), kReturnAddress);
    EXPECT_EQ(r->m.MemoryImage[kStackTop], 0x22);
    EXPECT_EQ(r->m.MemoryImage[kStackTop + 1], 0x11);
    EXPECT_EQ(c.SP, kStackTop);
}

// The four instructions form a chain: the ADD reads the 0x21 that LD (HL),E has just stored,
// giving 0x01 + 0x21 = 0x22. Changing one operand shifts the later expectations.
TEST(Unprefixed, RegisterBlockDecodesBothFields) {
    // LD D,(HL); LD (HL),E; ADD A,(HL); XOR L
    auto r = Prepared({0x56, 0x73, 0x86, 0xAD});
    auto& c = r->m.CpuState;
    r->m.MemoryImage[kHL] = 0x0F;
    c.E = 0x21;
    c.A = 0x01;
    r->Step();
    EXPECT_EQ(c.D, 0x0F);
    r->Step();
    EXPECT_EQ(r->m.MemoryImage[kHL], 0x21);
    r->Step();
    EXPECT_EQ(c.A, 0x22);
    r->Step();
    EXPECT_EQ(c.A, 0x22 ^ (kHL & 0xFF));
}

}  // namespace
}  // namespace lumidrax

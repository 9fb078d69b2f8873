// The IX and IY instructions: the DD and FD groups with their differing
// T-states and R amounts, the DD CB / FD CB sequences, the undocumented
// IX-high moves and the emulator-control opcodes FD F0 to F3.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/text.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Runs DD and FD prefixed instructions on a RamMachine and checks results, flags, T-states, R and
// PC. Prepared builds a fresh machine with the code in place, Step runs one whole instruction with
// its prefixes, and ExpectCharge compares the cost. Most tests loop over both groups, because IX
// and IY are run by separate methods, RunIx and RunIy, and charge differently. The timing tables
// serve twice: they give the expected costs, and they define which opcodes exist, so that each
// other opcode must end in the missing-opcode dialog.
constexpr int kStart = 0x8000;                // the DD or FD byte
constexpr int kIndex = 0x9000;                // IX and IY
constexpr int kDisp = 0x05, kOperand = 0x12;  // d, then n; nn = 0x1205
// A known word waits on the stack for POP and EX (SP), which would otherwise have no set value to
// fetch.
constexpr int kStackTop = 0xC000, kStackWord = 0x5678;
// R does not start at zero, so an instruction that sets R outright instead of adding to it shows
// up.
constexpr int kStartR = 0x10;

struct Group {
    const char* name;
    int prefix;
    // A pointer to member lets one loop body reach IX or IY as c.*g.index, without a branch on the
    // prefix.
    int Z80State::*index;
};
constexpr Group kDD{"DD", 0xDD, &Z80State::IX};
constexpr Group kFD{"FD", 0xFD, &Z80State::IY};

// A machine with the code at kStart, IX and IY at kIndex and a word on the stack.
std::unique_ptr<RamMachine> Prepared(std::initializer_list<int> code) {
    auto r = std::make_unique<RamMachine>();
    r->Load(kStart, code);
    // The low byte goes first, as the Z80 stores words: 78h at C000h and 56h at C001h.
    r->Load(kStackTop, {kStackWord & 0xFF, kStackWord >> 8});
    auto& c = r->m.CpuState;
    c.PC = kStart;
    c.SP = kStackTop;
    // Both index registers start out equal, so a test that must tell them apart has to change one
    // of them itself.
    c.IX = c.IY = kIndex;
    c.R = kStartR;
    return r;
}

// One line of expected costs for opcodes that behave alike. The names say IX but stand for IY as
// well; opcodes share a row only if all four costs and the length agree.
struct TimingRow {
    const char* what;
    std::vector<int> opcodes;
    // T-states and R amounts are kept per prefix, since the same opcode can differ: DEC IX takes 6
    // and 1 under DD, 10 and 2 under FD.
    int tDD, tFD, rDD, rFD;
    int length;       // from the prefix byte, unless
    // A value of 0 or more replaces the length. JP (IX) needs it, as its PC comes from the index
    // register and not from the instruction's size.
    int target = -1;  // PC lands here
};

const std::vector<TimingRow>& TimingTable() {
    // The numbers are what the emulator charges, uneven ones included: AND (IX+d) has 5 under DD
    // and 19 under FD. A row is split as soon as one cost differs, which is why LD H and LD A
    // stand apart from the other loads.
    static const std::vector<TimingRow> rows = {
        {"ADD IX,BC/DE", {0x09, 0x19}, 15, 15, 1, 1, 2},
        {"ADD IX,IX/SP", {0x29, 0x39}, 15, 15, 1, 4, 2},
        {"LD IX,nn", {0x21}, 19, 19, 1, 1, 4},
        {"LD (nn),IX", {0x22}, 20, 20, 2, 2, 4},
        {"LD IX,(nn)", {0x2A}, 20, 20, 1, 1, 4},
        {"INC IX", {0x23}, 6, 6, 1, 1, 2},
        {"DEC IX", {0x2B}, 6, 10, 1, 2, 2},
        {"INC/DEC (IX+d)", {0x34, 0x35}, 23, 23, 1, 2, 3},
        {"LD (IX+d),n", {0x36}, 19, 19, 1, 1, 4},
        {"LD B/C/D/E/L,(IX+d)", {0x46, 0x4E, 0x56, 0x5E, 0x6E}, 19, 19, 1, 2, 3},
        {"LD H/A,(IX+d)", {0x66, 0x7E}, 19, 19, 2, 2, 3},
        {"LD (IX+d),r", {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77}, 19, 20, 1, 1, 3},
        {"ADD SUB XOR OR CP (IX+d)", {0x86, 0x96, 0xAE, 0xB6, 0xBE}, 19, 19, 1, 1, 3},
        {"ADC A,(IX+d)", {0x8E}, 19, 19, 1, 4, 3},
        {"SBC A,(IX+d)", {0x9E}, 19, 19, 1, 5, 3},
        {"AND (IX+d)", {0xA6}, 5, 19, 1, 1, 3},
        {"POP IX", {0xE1}, 10, 10, 1, 1, 2},
        {"EX (SP),IX", {0xE3}, 23, 23, 2, 2, 2},
        {"PUSH IX", {0xE5}, 15, 15, 1, 1, 2},
        {"JP (IX)", {0xE9}, 8, 8, 1, 1, 0, kIndex},
        {"LD SP,IX", {0xF9}, 10, 10, 2, 2, 2},
    };
    return rows;
}

struct OwnRow {
    // A reference, so a row must name an object that outlives the table, as kDD and kFD do.
    const Group& group;
    std::vector<int> opcodes;
    int tstates, r;
};

// Opcodes of one group only; the DD ones with "Undocumented" checked.
const std::vector<OwnRow>& OwnOpcodes() {
    static const std::vector<OwnRow> rows = {
        {kDD, {0x6F}, 7, 1},
        {kDD, {0x5C, 0x7C}, 19, 1},
        {kDD, {0x62}, 19, 2},
        {kFD, {0xF0, 0xF1, 0xF2, 0xF3}, 0, 0},
    };
    return rows;
}

// Compares T-states as a total and R against kStartR, so it is meant for a machine fresh from
// Prepared after a single instruction. A second Step would add its own costs to both.
void ExpectCharge(RamMachine& r, int tstates, int rAmount, int pc) {
    // Any message means that the missing-opcode dialog came up, which would make the figures below
    // meaningless.
    EXPECT_TRUE(r.host.messages.empty());
    EXPECT_EQ(r.m.TStates, tstates);
    EXPECT_EQ(r.m.CpuState.R, kStartR + rAmount);
    EXPECT_EQ(r.m.CpuState.PC, pc);
    // A finished instruction must have dropped its prefix, or the next opcode would be read as
    // part of the same group.
    EXPECT_EQ(r.m.PrefixState, Prefix::None);
}

TEST(IndexPrefixed, TimingRAndPcOfEveryInstruction) {
    for (const Group& g : {kDD, kFD}) {
        const bool dd = g.prefix == 0xDD;
        for (const auto& row : TimingTable()) {
            for (const int op : row.opcodes) {
                SCOPED_TRACE(testing::Message()
                             << g.name << " " << row.what << ", opcode " << std::hex << op);
                // A new machine for each opcode keeps the costs from adding up. The displacement
                // and operand are placed behind short instructions too, which do not read them.
                auto r = Prepared({g.prefix, op, kDisp, kOperand});
                r->Step();
                ExpectCharge(*r, dd ? row.tDD : row.tFD, dd ? row.rDD : row.rFD,
                             row.target >= 0 ? row.target : kStart + row.length);
            }
        }
    }
    for (const auto& row : OwnOpcodes()) {
        for (const int op : row.opcodes) {
            SCOPED_TRACE(testing::Message() << row.group.name << ", opcode " << std::hex << op);
            auto r = Prepared({row.group.prefix, op, kDisp, kOperand});
            // The option is switched on for all of these rows, though 6Fh and the FD opcodes run
            // without it.
            r->m.options.UndocumentedMode = true;
            r->Step();
            // These opcodes take neither a displacement nor an operand, so PC ends two bytes on.
            ExpectCharge(*r, row.tstates, row.r, kStart + 2);
        }
    }
}

TEST(IndexPrefixed, EveryOtherOpcodeGoesToTheMissingOpcodeHandler) {
    for (const Group& g : {kDD, kFD}) {
        for (const bool undocumented : {false, true}) {
            // Built anew for each prefix and each setting of the option, because the extra opcodes
            // count only for their own group and some only with the option on.
            std::set<int> implemented;
            for (const auto& row : TimingTable()) implemented.insert(row.opcodes.begin(), row.opcodes.end());
            for (const auto& row : OwnOpcodes()) {
                // Looks at the row's first opcode only, so 6Fh, which needs no option, must keep a
                // row to itself.
                const bool needsUndocumented = row.group.prefix == 0xDD && row.opcodes[0] != 0x6F;
                if (row.group.prefix == g.prefix && (undocumented || !needsUndocumented))
                    implemented.insert(row.opcodes.begin(), row.opcodes.end());
            }
            for (int op = 0; op < 256; ++op) {
                if (op == 0xCB) continue;  // the second prefix: below
                SCOPED_TRACE(testing::Message()
                             << g.name << " " << std::hex << op << " undocumented " << undocumented);
                auto r = Prepared({g.prefix, op, kDisp, kOperand});
                r->m.options.UndocumentedMode = undocumented;
                // Queued for all opcodes but used only if the dialog comes up; without it the
                // answer would be Cancel and PC would stay on the opcode.
                r->host.answers.push_back(MsgAnswer::Yes);
                r->Step();
                if (implemented.count(op)) {
                    EXPECT_TRUE(r->host.messages.empty());
                    continue;
                }
                ASSERT_EQ(r->host.messages.size(), 1u);
                EXPECT_NE(r->host.messages[0].text.find(std::string(g.name) + " " + HexByte(op) + "???"),
                          std::string::npos)
                    << r->host.messages[0].text;
                EXPECT_EQ(r->m.CpuState.PC, kStart + 2);  // "Yes" steps over the opcode the handler was on
                // Stepping over a missing opcode adds nothing to R, not even for the prefix.
                EXPECT_EQ(r->m.CpuState.R, kStartR);
            }
        }
    }
}

TEST(IndexPrefixed, MissingOpcodeCancelledLeavesPcOnTheOpcode) {
    auto r = Prepared({0xDD, 0x00});
    r->Step();
    // No answer is queued, so the dialog gets Cancel. That asks for the end and leaves the prefix
    // state at DD with PC behind the prefix, where "Yes" would have moved PC one byte further.
    EXPECT_TRUE(r->m.EndRequested);
    EXPECT_EQ(r->m.PrefixState, Prefix::DD);
    EXPECT_EQ(r->m.CpuState.PC, kStart + 1);
    EXPECT_EQ(r->m.TStates, 0);
}

TEST(IndexPrefixed, DisplacementIsSigned) {
    struct Case {
        int index, d, address;
    };
    // The displacement runs from -128 to 127 and the sum is cut to 16 bits: 9000h with 80h is
    // 9000h - 80h = 8F80h, and FFFFh + 1 comes round to 0000h.
    const Case cases[] = {
        {0x0000, 0xFF, 0xFFFF},  // IX - 1 from 0 wraps
        {0x9000, 0x80, 0x8F80},
        {0x9000, 0x7F, 0x907F},
        {0xFFFF, 0x01, 0x0000},
    };
    for (const Group& g : {kDD, kFD}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(testing::Message() << g.name << std::hex << " index " << k.index << " d " << k.d);
            auto r = Prepared({g.prefix, 0x7E, k.d});  // LD A,(IX+d)
            // Only the register of the prefix is changed; the other stays at kIndex, so using the
            // wrong one would read a different address.
            r->m.CpuState.*g.index = k.index;
            r->m.WriteMemory(k.address, 0x77);
            r->Step();
            EXPECT_EQ(r->m.CpuState.A, 0x77);
            EXPECT_EQ(r->m.TStates, 19);
            EXPECT_EQ(r->m.IndexDisp, ToSigned8(k.d));

            // The same machine is used again, so PC has to be set back first. T-states go on
            // adding up, which is why they are checked only after the first instruction.
            r->Load(kStart, {g.prefix, 0x36, k.d, 0x42});  // LD (IX+d),n
            r->m.CpuState.PC = kStart;
            r->Step();
            EXPECT_EQ(r->m.ReadMemory(k.address), 0x42);
        }
    }
}

// H and L in the (IX+d) loads and stores are the registers, not IX's halves.
TEST(IndexPrefixed, RegisterLoadsAndStores) {
    for (const Group& g : {kDD, kFD}) {
        SCOPED_TRACE(g.name);
        // Two loads followed by two stores to fresh addresses, so H and L are seen both in the
        // registers and through memory.
        auto r = Prepared(
            {g.prefix, 0x66, kDisp, g.prefix, 0x6E, kDisp + 1, g.prefix, 0x74, 0x10, g.prefix, 0x75, 0x11});
        auto& m = r->m;
        r->Load(kIndex + kDisp, {0xAB, 0xCD});
        for (int i = 0; i < 4; ++i) r->Step();
        EXPECT_EQ(m.CpuState.H, 0xAB);
        EXPECT_EQ(m.CpuState.L, 0xCD);
        // Had the loads gone into the halves of the index register, it would no longer hold
        // kIndex.
        EXPECT_EQ(m.CpuState.*g.index, kIndex);
        EXPECT_EQ(m.ReadMemory(kIndex + 0x10), 0xAB);
        EXPECT_EQ(m.ReadMemory(kIndex + 0x11), 0xCD);
    }
    // The two arrays run in step. Bits 3 to 5 of each opcode are the register's number, 0 for B up
    // to 3 for E, and 7 for A.
    const int regs[] = {0x46, 0x4E, 0x56, 0x5E, 0x7E};
    int Z80State::*const fields[] = {&Z80State::B, &Z80State::C, &Z80State::D, &Z80State::E, &Z80State::A};
    for (int i = 0; i < 5; ++i) {
        // FEh is -2, which matches the byte written at kIndex - 2.
        auto r = Prepared({0xFD, regs[i], 0xFE});
        r->m.WriteMemory(kIndex - 2, 0x5A);
        r->Step();
        EXPECT_EQ(r->m.CpuState.*fields[i], 0x5A) << regs[i];
        // The store opcode is 70h plus the register number: 5Eh gives 3 and so 73h, LD (IX+d),E.
        // The load went through IY and this goes through IX, which works because both hold kIndex.
        r->Load(kStart, {0xDD, 0x70 + ((regs[i] >> 3) & 7), 0x20});
        r->m.CpuState.PC = kStart;
        r->Step();
        EXPECT_EQ(r->m.ReadMemory(kIndex + 0x20), 0x5A) << regs[i];
    }
}

TEST(IndexPrefixed, ArithmeticOnIndexedBytes) {
    struct Case {
        int op, a, byte, carry, result, carryOut;
    };
    // AND, XOR and OR start with the carry set to show that they clear it. ADC and SBC have to
    // count it: 10h + 05h + 1 = 16h and 10h - 0Fh - 1 = 0.
    const Case cases[] = {
        {0x86, 0x10, 0xF5, 0, 0x05, 1},  // ADD
        {0x8E, 0x10, 0x05, 1, 0x16, 0},  // ADC
        {0x96, 0x10, 0x11, 0, 0xFF, 1},  // SUB
        {0x9E, 0x10, 0x0F, 1, 0x00, 0},  // SBC
        {0xA6, 0x3C, 0x0F, 1, 0x0C, 0},  // AND
        {0xAE, 0x3C, 0x0F, 1, 0x33, 0},  // XOR
        {0xB6, 0x30, 0x0F, 1, 0x3F, 0},  // OR
        {0xBE, 0x10, 0x11, 0, 0x10, 1},  // CP keeps A
    };
    for (const Group& g : {kDD, kFD}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(testing::Message() << g.name << " " << std::hex << k.op);
            // FBh is -5, so the operand is the byte at kIndex - 5.
            auto r = Prepared({g.prefix, k.op, 0xFB});
            auto& c = r->m.CpuState;
            r->m.WriteMemory(kIndex - 5, k.byte);
            c.A = k.a;
            c.CF = k.carry;
            r->Step();
            EXPECT_EQ(c.A, k.result);
            EXPECT_EQ(c.CF, k.carryOut);
        }
    }
}

TEST(IndexPrefixed, IncDecIndexedByte) {
    for (const Group& g : {kDD, kFD}) {
        auto r = Prepared({g.prefix, 0x34, kDisp, g.prefix, 0x35, kDisp + 1});
        auto& m = r->m;
        // Chosen at the edges: 7Fh + 1 = 80h overflows the signed range and sets PF, and 00h - 1
        // wraps to FFh.
        r->Load(kIndex + kDisp, {0x7F, 0x00});
        // Set beforehand because INC and DEC leave the carry alone; the last check expects it
        // still to be 1.
        m.CpuState.CF = 1;
        r->Step();
        EXPECT_EQ(m.ReadMemory(kIndex + kDisp), 0x80) << g.name;
        EXPECT_EQ(m.CpuState.PF, 1) << g.name;
        r->Step();
        EXPECT_EQ(m.ReadMemory(kIndex + kDisp + 1), 0xFF) << g.name;
        EXPECT_EQ(m.CpuState.NF, 1) << g.name;
        EXPECT_EQ(m.CpuState.CF, 1) << g.name;
    }
}

TEST(IndexPrefixed, SixteenBitOperations) {
    for (const Group& g : {kDD, kFD}) {
        SCOPED_TRACE(g.name);
        const int p = g.prefix;
        int Z80State::*index = g.index;
        // The register of the other group, which must not move while this group's instructions
        // run.
        int Z80State::*other = g.prefix == 0xDD ? &Z80State::IY : &Z80State::IX;

        // One program in which each instruction builds on the one before, so the steps below must
        // keep its order. 1234h is stored, doubled, loaded back and pushed; FFFFh then overwrites
        // the register, so that POP has something to restore.
        auto r = Prepared({p, 0x21, 0x34, 0x12,  // LD IX,1234
                           p, 0x22, 0x00, 0xA0,  // LD (A000),IX
                           p, 0x29,              // ADD IX,IX
                           p, 0x2A, 0x00, 0xA0,  // LD IX,(A000)
                           p, 0xE5,              // PUSH IX
                           p, 0x21, 0xFF, 0xFF,  // LD IX,FFFF
                           p, 0x23,              // INC IX
                           p, 0x2B,              // DEC IX
                           p, 0xE1,              // POP IX
                           p, 0xE3,              // EX (SP),IX
                           p, 0xF9,              // LD SP,IX
                           p, 0xE9});            // JP (IX)
        auto& m = r->m;
        auto& c = m.CpuState;
        r->Step();
        EXPECT_EQ(c.*index, 0x1234);
        r->Step();
        EXPECT_EQ(m.ReadMemory(0xA000), 0x34);
        EXPECT_EQ(m.ReadMemory(0xA001), 0x12);
        r->Step();
        EXPECT_EQ(c.*index, 0x2468);
        EXPECT_EQ(c.*other, kIndex);  // only the prefix's register
        r->Step();
        EXPECT_EQ(c.*index, 0x1234);
        r->Step();
        EXPECT_EQ(c.SP, kStackTop - 2);
        EXPECT_EQ(m.ReadMemory(kStackTop - 1), 0x12);  // high byte pushed first
        EXPECT_EQ(m.ReadMemory(kStackTop - 2), 0x34);
        // Two steps with one check: the load of FFFFh, then INC.
        r->Step();
        r->Step();
        EXPECT_EQ(c.*index, 0x0000);  // 0xFFFF + 1 wraps
        r->Step();
        EXPECT_EQ(c.*index, 0xFFFF);  // and back
        r->Step();
        EXPECT_EQ(c.*index, 0x1234);
        // SP is back at the top, so the exchange that follows meets the word put there by
        // Prepared.
        EXPECT_EQ(c.SP, kStackTop);
        r->Step();
        EXPECT_EQ(c.*index, kStackWord);
        // The other half of the exchange: 1234h from the register now lies on the stack, low byte
        // first.
        EXPECT_EQ(m.ReadMemory(kStackTop), 0x34);
        EXPECT_EQ(m.ReadMemory(kStackTop + 1), 0x12);
        r->Step();
        EXPECT_EQ(c.SP, kStackWord);
        r->Step();
        EXPECT_EQ(c.PC, kStackWord);
    }
}

TEST(IndexPrefixed, AddIndexUsesTheIndexHelpers) {
    for (const Group& g : {kDD, kFD}) {
        auto r = Prepared({g.prefix, 0x39});  // ADD IX,SP
        auto& c = r->m.CpuState;
        // F800h + 0900h = 10100h: the sum keeps 0100h and the 17th bit becomes the carry. The low
        // 12 bits give 800h + 900h = 1100h, which passes FFFh and sets HF.
        c.*g.index = 0xF800;
        c.SP = 0x0900;
        // Set first, so that the 0 expected afterwards shows ADD clearing it.
        c.NF = 1;
        r->Step();
        EXPECT_EQ(c.*g.index, 0x0100) << g.name;
        EXPECT_EQ(c.CF, 1) << g.name;
        EXPECT_EQ(c.HF, 1) << g.name;
        EXPECT_EQ(c.NF, 0) << g.name;
        EXPECT_EQ(r->m.HL(), 0xFFFF) << g.name;  // HL untouched
    }
}

// L = A always; the three IX-high moves only while "Undocumented" is checked.
TEST(IndexPrefixed, DdOnlyOpcodes) {
    // 6Fh under DD moves A into L itself, not into the low half of IX, so IX has to stay at
    // kIndex.
    auto l = Prepared({0xDD, 0x6F});
    l->m.CpuState.A = 0x42;
    l->Step();
    EXPECT_EQ(l->m.CpuState.L, 0x42);
    EXPECT_EQ(l->m.CpuState.IX, kIndex);

    struct Case {
        int op;
        int Z80State::*field;
        int expected;
    };
    // With IX at 9000h the high half is 90h, which goes to A or E. 62h goes the other way: D's 3Ch
    // becomes the high half and the low half stays 00h, giving 3C00h.
    const Case cases[] = {
        {0x7C, &Z80State::A, 0x90}, {0x5C, &Z80State::E, 0x90}, {0x62, &Z80State::IX, 0x3C00}};
    for (const auto& k : cases) {
        for (const bool undocumented : {true, false}) {
            SCOPED_TRACE(testing::Message() << std::hex << k.op << " undocumented " << undocumented);
            auto r = Prepared({0xDD, k.op});
            auto& c = r->m.CpuState;
            r->m.options.UndocumentedMode = undocumented;
            c.D = 0x3C;
            // A value different from 90h, so a move that should not have happened is noticed when
            // the option is off.
            c.A = c.E = 0x11;
            r->Step();  // the missing-opcode dialog is answered Cancel
            // With the option off no field may change: IX keeps kIndex, and A and E keep 11h.
            EXPECT_EQ(c.*k.field, undocumented ? k.expected : (k.op == 0x62 ? kIndex : 0x11));
            EXPECT_EQ(r->host.messages.size(), undocumented ? 0u : 1u);
            EXPECT_EQ(c.PC, undocumented ? kStart + 2 : kStart + 1);
        }
    }
}

TEST(IndexPrefixed, CbSequencesEndFourBytesOn) {
    struct Case {
        const Group& group;
        int tstates;
    };
    for (const auto& k : {Case{kDD, 23}, Case{kFD, 20}}) {
        SCOPED_TRACE(k.group.name);
        auto r = Prepared({k.group.prefix, 0xCB, kDisp, 0x06});  // RLC (IX+5)
        // 81h is 10000001b; rotated left, its top bit goes to both bit 0 and the carry, giving 03h
        // and CF = 1.
        r->m.WriteMemory(kIndex + kDisp, 0x81);
        r->Step();
        ExpectCharge(*r, k.tstates, 1, kStart + 4);
        EXPECT_EQ(r->m.ReadMemory(kIndex + kDisp), 0x03);
        EXPECT_EQ(r->m.CpuState.CF, 1);
    }
}

// The prefix steps: DD CB moves PC onto d, FD CB leaves it on the CB byte.
TEST(IndexPrefixed, CbSecondPrefixChargesNothing) {
    const std::pair<Group, Prefix> cases[] = {{kDD, Prefix::DDCB}, {kFD, Prefix::FDCB}};
    for (const auto& [g, prefix] : cases) {
        auto r = Prepared({g.prefix, 0xCB, kDisp, 0x06});
        // Builds by hand the state after the first prefix, with PC and OpcodeByte on the CB byte.
        // Step would run the sequence to its end, so the method for the second prefix is called
        // directly.
        r->m.PrefixState = g.prefix == 0xDD ? Prefix::DD : Prefix::FD;
        r->m.CpuState.PC = kStart + 1;
        r->m.OpcodeByte = 0xCB;
        if (g.prefix == 0xDD)
            r->m.RunIx();
        else
            r->m.RunIy();
        EXPECT_EQ(r->m.PrefixState, prefix) << g.name;
        EXPECT_EQ(r->m.CpuState.PC, g.prefix == 0xDD ? kStart + 2 : kStart + 1) << g.name;
        // T-states and R are still at their starting values: the whole charge of the sequence
        // comes with the final opcode.
        EXPECT_EQ(r->m.TStates, 0) << g.name;
        EXPECT_EQ(r->m.CpuState.R, kStartR) << g.name;
    }
}

// Costs of the DD CB and FD CB sequences. No length is needed, since all of them take four bytes.
struct BitRow {
    const char* what;
    std::vector<int> opcodes;
    int tDDCB, tFDCB, rDDCB, rFDCB;
};

const std::vector<BitRow>& BitTimingTable() {
    // Rows are split wherever a cost differs: RRC adds 6 to R under FD CB but 1 under DD CB, and
    // the three shifts take 6 T-states under DD CB against 23 under FD CB.
    static const std::vector<BitRow> rows = {
        {"RLC", {0x06}, 23, 20, 1, 1},
        {"RRC", {0x0E}, 23, 23, 1, 6},
        {"RL RR", {0x16, 0x1E}, 23, 23, 1, 1},
        {"SLA SRA SRL", {0x26, 0x2E, 0x3E}, 6, 23, 1, 1},
        {"BIT", {0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x76, 0x7E}, 20, 20, 1, 1},
        {"RES", {0x86, 0x8E, 0x96, 0x9E, 0xA6, 0xAE, 0xB6, 0xBE}, 23, 20, 1, 1},
        {"SET", {0xC6, 0xCE, 0xD6, 0xDE, 0xE6, 0xEE, 0xF6, 0xFE}, 23, 20, 1, 1},
    };
    return rows;
}

TEST(IndexBitOps, TimingAndROfEveryInstruction) {
    for (const Group& g : {kDD, kFD}) {
        const bool dd = g.prefix == 0xDD;
        for (const auto& row : BitTimingTable()) {
            for (const int op : row.opcodes) {
                SCOPED_TRACE(testing::Message()
                             << g.name << "CB " << row.what << ", opcode " << std::hex << op);
                // In these sequences the displacement comes before the opcode, so the opcode is
                // the fourth byte.
                auto r = Prepared({g.prefix, 0xCB, kDisp, op});
                r->Step();
                ExpectCharge(*r, dd ? row.tDDCB : row.tFDCB, dd ? row.rDDCB : row.rFDCB, kStart + 4);
            }
        }
    }
}

TEST(IndexBitOps, EveryOtherOpcodeGoesToTheMissingOpcodeHandler) {
    // One set serves both groups, because they implement the same CB opcodes. All of them end in 6
    // or E, the forms that work on memory; 36h is absent and goes to the handler.
    std::set<int> implemented;
    for (const auto& row : BitTimingTable()) implemented.insert(row.opcodes.begin(), row.opcodes.end());
    for (const Group& g : {kDD, kFD}) {
        for (int op = 0; op < 256; ++op) {
            SCOPED_TRACE(testing::Message() << g.name << "CB " << std::hex << op);
            auto r = Prepared({g.prefix, 0xCB, kDisp, op});
            // A known byte at the target shows afterwards that a missing opcode wrote nothing
            // there.
            r->m.WriteMemory(kIndex + kDisp, 0x81);
            r->Step();  // the dialog is answered Cancel
            if (implemented.count(op)) {
                EXPECT_TRUE(r->host.messages.empty());
                continue;
            }
            ASSERT_EQ(r->host.messages.size(), 1u);
            EXPECT_NE(r->host.messages[0].text.find(std::string(g.name) + "CB " + HexByte(op) + "???"),
                      std::string::npos)
                << r->host.messages[0].text;
            // DDCB hands over with PC on d, FDCB on the CB byte.
            EXPECT_EQ(r->m.CpuState.PC, g.prefix == 0xDD ? kStart + 2 : kStart + 1);
            EXPECT_EQ(r->m.ReadMemory(kIndex + kDisp), 0x81);
            EXPECT_EQ(r->m.TStates, 0);
        }
    }
}

TEST(IndexBitOps, OperationsOnTheIndexedByte) {
    struct Case {
        int op, byte, carry, result, carryOut;
    };
    // RL and RR take the old carry in: 80h with carry 1 gives 01h and a new carry from bit 7. SRA
    // keeps the top bit, so 81h becomes C0h, where SRL gives 40h. RES and SET leave the carry as
    // it was, which is why one starts with 1 and the other with 0.
    const Case cases[] = {
        {0x06, 0x81, 0, 0x03, 1},  // RLC
        {0x0E, 0x01, 0, 0x80, 1},  // RRC
        {0x16, 0x80, 1, 0x01, 1},  // RL
        {0x1E, 0x01, 1, 0x80, 1},  // RR
        {0x26, 0x81, 0, 0x02, 1},  // SLA
        {0x2E, 0x81, 0, 0xC0, 1},  // SRA
        {0x3E, 0x81, 0, 0x40, 1},  // SRL
        {0x9E, 0xFF, 1, 0xF7, 1},  // RES 3
        {0xDE, 0x00, 0, 0x08, 0},  // SET 3
    };
    for (const Group& g : {kDD, kFD}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(testing::Message() << g.name << "CB " << std::hex << k.op);
            auto r = Prepared({g.prefix, 0xCB, 0xFE, k.op});  // (IX-2)
            auto& m = r->m;
            m.WriteMemory(kIndex - 2, k.byte);
            m.CpuState.CF = k.carry;
            r->Step();
            EXPECT_EQ(m.ReadMemory(kIndex - 2), k.result);
            EXPECT_EQ(m.CpuState.CF, k.carryOut);
            // FEh is kept as a signed number, -2.
            EXPECT_EQ(m.IndexDisp, -2);
        }
    }
}

// BIT only reads: the byte lies in the extension ROM, where a write ends the program.
TEST(IndexBitOps, BitOnlyReads) {
    for (const Group& g : {kDD, kFD}) {
        // Opcode, expected ZF, expected SF. The byte is 80h: BIT 7 finds its bit set, so ZF is 0
        // and SF 1; BIT 0 finds a clear bit, so ZF is 1 and SF 0.
        for (const auto& [op, z, s] : {std::tuple{0x7E, 0, 1}, std::tuple{0x46, 1, 0}}) {
            SCOPED_TRACE(testing::Message() << g.name << "CB " << std::hex << op);
            auto r = Prepared({g.prefix, 0xCB, 0x00, op});
            auto& m = r->m;
            m.IoPorts[0x02] = 0xF0;  // the extension area in slot 3
            // With slot 3 on the extension area, address E000h reads from 10000h further on in the
            // memory image.
            m.MemoryImage[0xE000 + 0x10000] = 0x80;
            // Changed after Prepared, since kIndex points into RAM and would not put the byte
            // under the extension ROM.
            m.CpuState.*g.index = 0xE000;
            r->Step();
            EXPECT_TRUE(r->host.messages.empty());
            EXPECT_FALSE(m.EndRequested);
            EXPECT_EQ(m.CpuState.ZF, z);
            EXPECT_EQ(m.CpuState.SF, s);
        }
    }
}

TEST(IndexPrefixed, ControlOpcodes) {
    struct Case {
        int op, iff1;
        bool intRequest, nmiRequest, resetRequest;
        int runState;
        std::vector<std::pair<int, int>> tones;
    };
    // FD F0 raises its request only if IFF1 is set, whereas F1 and F2 raise theirs here with
    // interrupts off. F3 raises none and clears the run state.
    const Case cases[] = {
        {0xF0, 1, true, false, false, 1, {}},
        {0xF0, 0, false, false, false, 1, {}},  // with interrupts off it only moves PC
        {0xF1, 0, false, true, false, 1, {{600, 500}}},
        {0xF2, 0, false, false, true, 1, {{600, 500}}},
        {0xF3, 1, false, false, false, 0, {{600, 200}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "FD " << std::hex << k.op << " IFF1 " << k.iff1);
        auto r = Prepared({0xFD, k.op});
        auto& m = r->m;
        m.CpuState.IFF1 = k.iff1;
        // Starts at 1, so that F3 has something to clear and the other opcodes can be seen to
        // leave it alone.
        m.RunState = 1;
        m.Pass();
        // The opcodes cost no T-states and no R, and PC is just past them: a request is only noted
        // here, not yet served.
        ExpectCharge(*r, 0, 0, kStart + 2);
        EXPECT_EQ(m.IntRequest, k.intRequest);
        EXPECT_EQ(m.NmiRequest, k.nmiRequest);
        EXPECT_EQ(m.ResetRequest, k.resetRequest);
        EXPECT_EQ(m.RunState, k.runState);
        EXPECT_EQ(r->host.tones, k.tones);
    }
}

// The requests are served at the next pass.
TEST(IndexPrefixed, ControlRequestsTakeEffectAtTheNextPass) {
    struct Case {
        int op, pc;
    };
    // Each PC is one past the address where the request lands, because the second step also runs
    // the one-byte NOP there: 38h for the interrupt, 66h for the NMI and 0 for the reset.
    for (const auto& k : {Case{0xF0, 0x0039}, Case{0xF1, 0x0067}, Case{0xF2, 0x0001}}) {
        auto r = Prepared({0xFD, k.op});
        auto& m = r->m;
        m.CpuState.IFF1 = 1;
        // Interrupt mode 1 fixes the jump at 38h, so no vector has to be supplied.
        m.CpuState.IM = 1;
        r->Step();
        r->Step();  // the request, then the NOP at its address
        EXPECT_EQ(m.CpuState.PC, k.pc) << k.op;
    }
}

TEST(IndexPrefixed, StopOpcodeEndsTheRunLoopAfterOnePass) {
    auto r = Prepared({0xFD, 0xF3});
    auto& m = r->m;
    // The loop must start in the running state; it is the opcode itself that clears it and so lets
    // RunLoop return.
    m.RunState = 1;
    m.RunLoop();
    // The pass counts as an instruction although it costs no T-states.
    EXPECT_EQ(m.InstCount, 1);
    EXPECT_EQ(m.CpuState.PC, kStart + 2);
    EXPECT_EQ(m.TStates, 0);
    EXPECT_EQ(r->host.stops, 1);
}

}  // namespace
}  // namespace lumidrax

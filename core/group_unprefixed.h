// The unprefixed instructions, and the four prefix bytes that open the others.
//
// Every opcode is its own case of one switch: Execute<op> is a template over
// the opcode, so the switch is a single jump table and each case is compiled
// with its register, operation, condition and cost as constants.  The group
// is inline so that the run loop runs it without a call (Machine::RunUnprefixed is the
// same switch for the out-of-line callers).
//
// T-states and R amounts are this machine's own, which differ from the Z80
// manual in places (AND n takes 2, SBC A,n 4, DAA 7, RET cc adds 2 to R ...).
#pragma once

#include <algorithm>
#include <utility>

#include "core/op_cost.h"

namespace lumidrax {

namespace unprefixed {
// Length 0: the instruction sets PC itself.  A conditional instruction's row
// is its cost when the condition holds (DJNZ: while B is not 0).
constexpr OpCostTable kUnprefixedCost = [] {
    OpCostTable t{};
    // clang-format off
    //         opcodes                                                      T  R  PC
    SetCost(t, {0x00},                                                      4, 1, 1);  // NOP
    SetCost(t, {0x01, 0x11, 0x21, 0x31},                                   10, 1, 3);  // LD rr,nn
    SetCost(t, {0x02, 0x12, 0x0A, 0x1A},                                    7, 1, 1);  // LD (rr),A; LD A,(rr)
    SetCost(t, {0x03, 0x13, 0x23, 0x33, 0x0B, 0x1B, 0x2B, 0x3B},            6, 1, 1);  // INC rr; DEC rr
    SetCost(t, {0x04, 0x0C, 0x14, 0x1C, 0x24, 0x2C, 0x3C},                  4, 1, 1);  // INC r
    SetCost(t, {0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x3D},                  4, 1, 1);  // DEC r
    SetCost(t, {0x34, 0x35},                                               11, 1, 1);  // INC (HL); DEC (HL)
    SetCost(t, {0x06, 0x0E, 0x16, 0x1E, 0x26, 0x2E, 0x3E},                  7, 1, 2);  // LD r,n
    SetCost(t, {0x36},                                                     10, 1, 2);  // LD (HL),n
    SetCost(t, {0x07, 0x0F, 0x17, 0x1F},                                    4, 1, 1);  // RLCA RRCA RLA RRA
    SetCost(t, {0x08},                                                      4, 1, 1);  // EX AF,AF'
    SetCost(t, {0x09, 0x19, 0x29, 0x39},                                   11, 1, 1);  // ADD HL,rr
    SetCost(t, {0x10},                                                     13, 1, 0);  // DJNZ
    SetCost(t, {0x18, 0x20, 0x28, 0x30, 0x38},                             12, 1, 0);  // JR e; JR cc
    SetCost(t, {0x22, 0x2A},                                               16, 1, 3);  // LD (nn),HL; LD HL,(nn)
    SetCost(t, {0x27},                                                      7, 1, 1);  // DAA
    SetCost(t, {0x2F, 0x37, 0x3F},                                          4, 1, 1);  // CPL SCF CCF
    SetCost(t, {0x32, 0x3A},                                               13, 1, 3);  // LD (nn),A; LD A,(nn)
    // 40-BF, LD r,r' and the ALU on A: 4 with a register, 7 with (HL).
    for (int op = 0x40; op < 0xC0; ++op) {
        const bool memory = (op & 7) == 6 || (op < 0x80 && ((op >> 3) & 7) == 6);
        SetCost(t, {op},                                       memory ? 7 : 4, 1, 1);
    }
    SetCost(t, {0x76},                                                      4, 1, 0);  // HALT: PC stays on it
    SetCost(t, {0xC6, 0xCE, 0xD6, 0xFE},                                    7, 1, 2);  // ADD ADC SUB CP n
    SetCost(t, {0xDE},                                                      4, 1, 2);  // SBC A,n
    SetCost(t, {0xE6, 0xEE, 0xF6},                                          2, 1, 2);  // AND XOR OR n
    SetCost(t, {0xC0, 0xC8, 0xD0, 0xD8, 0xE0, 0xE8, 0xF0, 0xF8},           10, 2, 0);  // RET cc
    SetCost(t, {0xC9},                                                     10, 1, 0);  // RET
    SetCost(t, {0xC1, 0xD1, 0xE1, 0xF1},                                   10, 1, 1);  // POP
    SetCost(t, {0xC5, 0xD5, 0xE5, 0xF5},                                   11, 1, 1);  // PUSH
    SetCost(t, {0xC2},                                                     10, 0, 0);  // JP NZ adds nothing to R
    SetCost(t, {0xC3, 0xCA, 0xD2, 0xDA, 0xE2, 0xEA, 0xF2, 0xFA},           10, 1, 0);  // JP nn; JP cc
    SetCost(t, {0xCD, 0xC4, 0xCC, 0xD4, 0xDC, 0xE4, 0xEC, 0xF4, 0xFC},     17, 1, 0);  // CALL nn; CALL cc
    SetCost(t, {0xC7, 0xCF, 0xD7, 0xDF, 0xE7, 0xEF, 0xF7},                 11, 2, 0);  // RST 00h-30h
    SetCost(t, {0xFF},                                                     11, 1, 0);  // RST 38h
    SetCost(t, {0xD3},                                                     11, 1, 2);  // OUT (n),A
    SetCost(t, {0xDB},                                                     11, 3, 2);  // IN A,(n)
    SetCost(t, {0xD9, 0xEB},                                                4, 1, 1);  // EXX; EX DE,HL
    SetCost(t, {0xE3},                                                     19, 2, 1);  // EX (SP),HL
    SetCost(t, {0xE9},                                                      4, 1, 0);  // JP (HL)
    SetCost(t, {0xF3, 0xFB},                                                4, 1, 1);  // DI; EI
    SetCost(t, {0xF9},                                                     10, 1, 1);  // LD SP,HL
    // The prefixes cost nothing: the instruction after them pays.
    SetCost(t, {0xCB, 0xDD, 0xED, 0xFD},                                    0, 0, 1);
    // clang-format on
    return t;
}();
static_assert(std::all_of(kUnprefixedCost.begin(), kUnprefixedCost.end(),
                          [](const OpCost& cost) { return cost.implemented; }),
              "every unprefixed opcode has its cost");

// The conditional instructions when the condition fails (DJNZ: B reached 0).
constexpr OpCostTable kUntakenCost = [] {
    OpCostTable t{};
    // clang-format off
    //         opcodes                                                      T  R  PC
    SetCost(t, {0x10},                                                      8, 1, 2);  // DJNZ
    SetCost(t, {0x20, 0x28, 0x30, 0x38},                                    7, 1, 2);  // JR cc
    SetCost(t, {0xC0, 0xC8, 0xD0, 0xD8, 0xE0, 0xE8, 0xF0, 0xF8},            5, 2, 1);  // RET cc
    SetCost(t, {0xC2},                                                     10, 1, 3);  // JP NZ
    SetCost(t, {0xCA, 0xD2, 0xDA, 0xE2, 0xEA, 0xF2, 0xFA},                  6, 1, 3);  // JP cc
    SetCost(t, {0xC4, 0xCC, 0xD4, 0xDC, 0xE4, 0xEC, 0xF4, 0xFC},           10, 1, 3);  // CALL cc
    // clang-format on
    return t;
}();

// Always inlined, like the memory reads they are made of.
template <class Registers>
[[gnu::always_inline]] inline int Immediate8(Registers& s) {
    return s.Read(s.PC + 1);
}
template <class Registers>
[[gnu::always_inline]] inline int Immediate16(Registers& s) {
    return s.Read(s.PC + 1) + 256 * s.Read(s.PC + 2);
}

// Condition field of JR/JP/CALL/RET cc: NZ, Z, NC, C, PO, PE, P, M.  Each
// pair tests one flag, for 0 and then for 1.
constexpr int Z80State::*kConditionFlag[4] = {&Z80State::ZF, &Z80State::CF, &Z80State::PF, &Z80State::SF};
template <int field>
[[gnu::always_inline]] inline bool Condition(const Z80State& c) {
    return c.*kConditionFlag[field >> 1] == (field & 1);
}

// Operation field of 80-BF and C6-FE: ADD, ADC, SUB, SBC, AND, XOR, OR, CP.
template <int operation>
[[gnu::always_inline]] inline void Alu(Machine& m, int v) {
    if constexpr (operation == 0) m.AluAdd(v);
    else if constexpr (operation == 1) m.AluAdc(v);
    else if constexpr (operation == 2) m.AluSub(v);
    else if constexpr (operation == 3) m.AluSbc(v);
    else if constexpr (operation == 4) m.AluAnd(v);
    else if constexpr (operation == 5) m.AluXor(v);
    else if constexpr (operation == 6) m.AluOr(v);
    else m.AluCp(v);
}

// RLCA, RRCA, RLA, RRA: only C, H and N change.
inline void RotateA(Z80State& c, int result, int carry) {
    c.A = result & 0xFF;
    c.CF = carry;
    c.HF = 0;
    c.NF = 0;
}

template <class Registers>
[[gnu::always_inline]] inline int Pop8(Registers& s) {
    const int v = s.Read(s.m.CpuState.SP);
    s.m.IncSP();
    return v;
}

// PC may leave 0..FFFFh for a moment: the next fetch masks it.
template <class Registers>
[[gnu::always_inline]] inline void JumpRel(Registers& s, int d) {
    s.PC = s.PC + 2 + static_cast<int8_t>(d);
}

template <class Registers>
[[gnu::always_inline]] inline void CallTo(Registers& s, int target) {
    const int ret = (s.PC + 3) & 0xFFFF;
    stack::PushWord(s, ret >> 8, ret & 0xFF);
    s.PC = target;
}

template <class Registers>
[[gnu::always_inline]] inline void RstTo(Registers& s, int vector) {
    const int ret = (s.PC + 1) & 0xFFFF;
    stack::PushWord(s, ret >> 8, ret & 0xFF);
    s.PC = vector;
}

template <int op, class Registers>
[[gnu::always_inline]] inline void Execute(Registers& s) {
    Machine& m = s.m;
    auto& c = m.CpuState;
    constexpr const OpCost& cost = kUnprefixedCost[op];
    constexpr const OpCost& untaken = kUntakenCost[op];
    constexpr int y = (op >> 3) & 7;  // bits 3-5: destination, operation or condition
    constexpr int z = op & 7;         // bits 0-2: source

    if constexpr (op >= 0x40 && op < 0x80 && op != 0x76) {  // LD r,r'
        if constexpr (z == 6) {
            OperandRegister<y>(c) = s.Read(m.HL());
            Charge(s, cost);
        } else if constexpr (y == 6) {
            Charge(s, cost);
            s.Write(m.HL(), OperandRegister<z>(c));
        } else {
            OperandRegister<y>(c) = OperandRegister<z>(c);
            Charge(s, cost);
        }
    } else if constexpr (op >= 0x80 && op < 0xC0) {  // ALU A,r
        if constexpr (z == 6) {
            const int v = s.Read(m.HL());
            Charge(s, cost);
            Alu<y>(m, v);
        } else {
            Charge(s, cost);
            Alu<y>(m, OperandRegister<z>(c));
        }
    } else if constexpr ((op & 0xC7) == 0xC6) {  // ALU A,n
        const int n = Immediate8(s);
        Charge(s, cost);
        Alu<y>(m, n);
    } else if constexpr ((op & 0xC7) == 0x04 && y != 6) {  // INC r
        OperandRegister<y>(c) = m.AluInc(OperandRegister<y>(c));
        Charge(s, cost);
    } else if constexpr ((op & 0xC7) == 0x05 && y != 6) {  // DEC r
        OperandRegister<y>(c) = m.AluDec(OperandRegister<y>(c));
        Charge(s, cost);
    } else if constexpr ((op & 0xC7) == 0x06 && y != 6) {  // LD r,n
        OperandRegister<y>(c) = Immediate8(s);
        Charge(s, cost);
    } else if constexpr ((op & 0xE7) == 0x20) {  // JR cc
        if (!Condition<y & 3>(c)) return Charge(s, untaken);
        Charge(s, cost);
        JumpRel(s, Immediate8(s));
    } else if constexpr ((op & 0xC7) == 0xC0) {  // RET cc
        if (!Condition<y>(c)) return Charge(s, untaken);
        Charge(s, cost);
        stack::PopPC(s);
    } else if constexpr ((op & 0xC7) == 0xC2) {  // JP cc
        if (!Condition<y>(c)) return Charge(s, untaken);
        s.PC = Immediate16(s);
        Charge(s, cost);
    } else if constexpr ((op & 0xC7) == 0xC4) {  // CALL cc
        if (!Condition<y>(c)) return Charge(s, untaken);
        Charge(s, cost);
        CallTo(s, Immediate16(s));
    } else if constexpr ((op & 0xC7) == 0xC7) {  // RST
        Charge(s, cost);
        RstTo(s, op & 0x38);
    } else {
        switch (op) {
            case 0x00: break;

            case 0x01: c.C = Immediate8(s); c.B = s.Read(s.PC + 2); break;
            case 0x11: c.E = Immediate8(s); c.D = s.Read(s.PC + 2); break;
            case 0x21: c.L = Immediate8(s); c.H = s.Read(s.PC + 2); break;
            case 0x31: c.SP = Immediate16(s); break;

            case 0x02: Charge(s, cost); return s.Write(m.BC(), c.A);
            case 0x12: Charge(s, cost); return s.Write(m.DE(), c.A);
            case 0x0A: c.A = s.Read(m.BC()); break;
            case 0x1A: c.A = s.Read(m.DE()); break;

            case 0x03: Charge(s, cost); return m.IncBC();
            case 0x13: Charge(s, cost); return m.IncDE();
            case 0x23: Charge(s, cost); return m.IncHL();
            case 0x33: Charge(s, cost); return m.IncSP();
            case 0x0B: Charge(s, cost); return m.DecBC();
            case 0x1B: Charge(s, cost); return m.DecDE();
            case 0x2B: Charge(s, cost); return m.DecHL();
            case 0x3B: Charge(s, cost); return m.DecSP();

            case 0x34: s.Write(m.HL(), m.AluInc(s.Read(m.HL()))); break;
            case 0x35: s.Write(m.HL(), m.AluDec(s.Read(m.HL()))); break;
            case 0x36: {
                const int n = Immediate8(s);
                Charge(s, cost);
                return s.Write(m.HL(), n);
            }

            case 0x07: RotateA(c, (c.A << 1) | (c.A >> 7), c.A >> 7); break;
            case 0x0F: RotateA(c, (c.A >> 1) | (c.A << 7), c.A & 1); break;
            case 0x17: RotateA(c, (c.A << 1) | c.CF, c.A >> 7); break;
            case 0x1F: RotateA(c, (c.A >> 1) | (c.CF << 7), c.A & 1); break;

            case 0x08:
                // The flag fields travel with A; F and F1 stay where they are.
                std::swap(c.A, c.A1);
                std::swap(c.SF, c.SF1);
                std::swap(c.ZF, c.ZF1);
                std::swap(c.YF, c.YF1);
                std::swap(c.HF, c.HF1);
                std::swap(c.XF, c.XF1);
                std::swap(c.PF, c.PF1);
                std::swap(c.NF, c.NF1);
                std::swap(c.CF, c.CF1);
                break;

            case 0x09: Charge(s, cost); return m.AddHL(m.BC());
            case 0x19: Charge(s, cost); return m.AddHL(m.DE());
            case 0x29: Charge(s, cost); return m.AddHL(m.HL());
            case 0x39: Charge(s, cost); return m.AddHL(c.SP);

            case 0x10:
                c.B = (c.B - 1) & 0xFF;
                if (c.B == 0) return Charge(s, untaken);
                Charge(s, cost);
                return JumpRel(s, Immediate8(s));
            case 0x18: Charge(s, cost); return JumpRel(s, Immediate8(s));

            case 0x22: {
                const int nn = Immediate16(s);
                s.Write(nn, c.L);
                s.Write(nn + 1, c.H);
                break;
            }
            case 0x2A: {
                const int nn = Immediate16(s);
                c.L = s.Read(nn);
                c.H = s.Read(nn + 1);
                break;
            }
            case 0x32: {
                const int nn = Immediate16(s);
                Charge(s, cost);
                return s.Write(nn, c.A);
            }
            case 0x3A: c.A = s.Read(Immediate16(s)); break;

            case 0x27: Charge(s, cost); return m.Daa();
            case 0x2F:
                c.A ^= 0xFF;
                c.HF = c.NF = 1;
                break;
            case 0x37:
                c.CF = 1;
                c.HF = c.NF = 0;
                break;
            case 0x3F:
                c.HF = c.CF;
                c.CF ^= 1;
                c.NF = 0;
                break;

            case 0x76:
                // PC stays on the HALT: it runs again every pass until an interrupt.
                m.Halted = true;
                break;

            case 0xC1: c.C = Pop8(s); c.B = Pop8(s); break;
            case 0xD1: c.E = Pop8(s); c.D = Pop8(s); break;
            case 0xE1: c.L = Pop8(s); c.H = Pop8(s); break;
            case 0xF1:
                c.F = Pop8(s);
                c.DecomposeF(c.F);
                c.A = Pop8(s);
                break;
            case 0xC9: Charge(s, cost); return stack::PopPC(s);

            case 0xC5: Charge(s, cost); return stack::PushWord(s, c.B, c.C);
            case 0xD5: Charge(s, cost); return stack::PushWord(s, c.D, c.E);
            case 0xE5: Charge(s, cost); return stack::PushWord(s, c.H, c.L);
            case 0xF5:
                c.F = c.ComposeF();
                Charge(s, cost);
                return stack::PushWord(s, c.A, c.F);

            case 0xC3: s.PC = Immediate16(s); break;
            case 0xCD: Charge(s, cost); return CallTo(s, Immediate16(s));

            // The port must see the T-states before the instruction's own.
            case 0xD3: {
                const int port = Immediate8(s);
                s.Store();
                m.WritePort(port, c.A);
                s.Load();
                break;
            }
            case 0xDB: {
                const int port = Immediate8(s);
                s.Store();
                c.A = m.ReadPort(port);
                s.Load();
                break;
            }

            case 0xD9:
                std::swap(c.B, c.B1);
                std::swap(c.C, c.C1);
                std::swap(c.D, c.D1);
                std::swap(c.E, c.E1);
                std::swap(c.H, c.H1);
                std::swap(c.L, c.L1);
                break;
            case 0xE3: {
                const int low = s.Read(c.SP);
                const int high = s.Read(c.SP + 1);
                s.Write(c.SP, c.L);
                s.Write(c.SP + 1, c.H);
                c.L = low;
                c.H = high;
                break;
            }
            case 0xE9: s.PC = m.HL(); break;
            case 0xEB:
                std::swap(c.D, c.H);
                std::swap(c.E, c.L);
                break;
            case 0xF3: c.IFF1 = 0; break;
            case 0xFB: c.IFF1 = 1; break;
            case 0xF9: c.SP = m.HL(); break;

            // The prefixes hand the next byte to their group.
            case 0xCB: m.PrefixState = Prefix::CB; break;
            case 0xDD: m.PrefixState = Prefix::DD; break;
            case 0xED: m.PrefixState = Prefix::ED; break;
            case 0xFD: m.PrefixState = Prefix::FD; break;
        }
        Charge(s, cost);
    }
}

}  // namespace unprefixed

namespace unprefixed {
// The prefix that an opcode opens: None but for the four prefix bytes.
constexpr Prefix Opens(int op) {
    switch (op) {
        case 0xCB: return Prefix::CB;
        case 0xDD: return Prefix::DD;
        case 0xED: return Prefix::ED;
        case 0xFD: return Prefix::FD;
        default: return Prefix::None;
    }
}
}  // namespace unprefixed

// Runs the opcode in OpcodeByte; returns the prefix it opened, whose
// instruction goes on.  The answer is a constant in every case, so a caller
// that inlines this tests nothing after the other opcodes.
template <class Registers>
[[gnu::always_inline]] inline Prefix ExecuteUnprefixed(Registers& s) {
    switch (s.m.OpcodeByte) {
#define LUMIDRAX_UNPREFIXED_CASE(op) \
    case op:                         \
        unprefixed::Execute<op>(s);  \
        return unprefixed::Opens(op);
        LUMIDRAX_EVERY_OPCODE(LUMIDRAX_UNPREFIXED_CASE)
#undef LUMIDRAX_UNPREFIXED_CASE
    }
    return Prefix::None;
}

}  // namespace lumidrax

// The ED-prefixed instructions: 16-bit loads and arithmetic, port I/O
// through C, NEG, RETN/RETI, IM, the I and R transfers, RRD/RLD and the
// block instructions LDI, LDD, LDIR, LDDR, CPI, CPIR and OUTI.
//
// This machine implements 49 of the ED page; the rest (INI, IND, INIR,
// INDR, OUTD, OTIR, OTDR, CPD, CPDR and every undocumented mirror) goes to
// the Z80 monitor with PC on the opcode.  The port number is C alone.  A
// repeating block step puts PC back on the ED byte, so the run loop fetches
// the whole instruction again and can serve requests and end frames between
// the repetitions.
//
// Inline over a holder of PC, T-states and R (core/pass_registers.h);
// Machine::RunEd is the same code for the out-of-line callers.
#pragma once

#include "core/op_cost.h"

namespace lumidrax {

namespace ed {


constexpr OpCostTable kEdCost = [] {
    OpCostTable t{};
    // clang-format off
    //         opcodes                                          T   R  PC
    SetCost(t, {0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x78},     12, 1, 1);  // IN r,(C)
    SetCost(t, {0x41, 0x49, 0x51, 0x59, 0x61, 0x69, 0x79},     12, 1, 1);  // OUT (C),r
    SetCost(t, {0x42, 0x52, 0x62, 0x72},                       15, 1, 1);  // SBC HL,rr
    SetCost(t, {0x4A, 0x5A, 0x6A},                             15, 1, 1);  // ADC HL,BC/DE/HL
    SetCost(t, {0x7A},                                         11, 1, 1);  // ADC HL,SP
    SetCost(t, {0x43, 0x53, 0x63, 0x73},                       20, 2, 3);  // LD (nn),rr
    SetCost(t, {0x4B, 0x5B, 0x6B, 0x7B},                       20, 1, 3);  // LD rr,(nn)
    SetCost(t, {0x44},                                          8, 1, 1);  // NEG
    SetCost(t, {0x45, 0x4D},                                   14, 1, 0);  // RETN, RETI
    SetCost(t, {0x46, 0x56, 0x5E},                              8, 2, 1);  // IM 0, IM 1, IM 2
    SetCost(t, {0x47},                                          9, 0, 1);  // LD I,A
    SetCost(t, {0x4F},                                          9, 1, 1);  // LD R,A (R = A, then + 1)
    SetCost(t, {0x57},                                          9, 1, 1);  // LD A,I
    SetCost(t, {0x5F},                                          9, 2, 1);  // LD A,R
    SetCost(t, {0x67, 0x6F},                                   18, 5, 1);  // RRD, RLD
    SetCost(t, {0xA0, 0xA8},                                   16, 1, 1);  // LDI, LDD
    SetCost(t, {0xA1, 0xA3},                                   16, 0, 1);  // CPI, OUTI
    SetCost(t, {0xB0, 0xB8, 0xB1},                             16, 1, 1);  // LDIR, LDDR, CPIR: last step
    // clang-format on
    return t;
}();

// A repeating step of LDIR, LDDR and CPIR; R: LDIR 2, the others 1.
constexpr int kRepeatTStates = 21;
constexpr int kLdirRepeatR = 2;
constexpr int kBlockRepeatR = 1;

// Register pair of an ED opcode's bits 4-5: BC, DE, HL, SP.
inline int Pair(const Machine& m, int op) {
    switch ((op >> 4) & 3) {
        case 0: return m.BC();
        case 1: return m.DE();
        case 2: return m.HL();
        default: return m.CpuState.SP;
    }
}

inline void SetPair(Z80State& c, int op, int v) {
    switch ((op >> 4) & 3) {
        case 0:
            c.B = v >> 8;
            c.C = v & 0xFF;
            return;
        case 1:
            c.D = v >> 8;
            c.E = v & 0xFF;
            return;
        case 2:
            c.H = v >> 8;
            c.L = v & 0xFF;
            return;
        default: c.SP = v; return;
    }
}

// LD A,I and LD A,R: S and Z from the value, P from IFF2, C kept.
inline void LoadA(Z80State& c, int v) {
    c.A = v;
    c.SF = v >> 7;
    c.ZF = v == 0;
    c.HF = 0;
    c.NF = 0;
    c.PF = c.IFF2;
}

// One byte of LDI/LDD/LDIR/LDDR from (HL) to (DE); true while BC is not 0.
template <class Registers>
[[gnu::always_inline]] inline bool MoveByte(Registers& s, bool up) {
    Machine& m = s.m;
    s.Write(m.DE(), m.ReadMemory(m.HL()));
    if (up) {
        m.IncDE();
        m.IncHL();
    } else {
        m.DecDE();
        m.DecHL();
    }
    m.DecBC();
    return m.BC() != 0;
}

// The regular columns of 40-7F, by the low three bits: IN r,(C); OUT (C),r;
// SBC HL,rr / ADC HL,rr; LD (nn),rr / LD rr,(nn).  Bits 3-5 name r, bits 4-5 rr.
template <class Registers>
[[gnu::always_inline]] inline void RegisterColumns(Registers& s, int op) {
    Machine& m = s.m;
    auto& c = m.CpuState;
    switch (op & 7) {
        case 0:
            s.Store();
            m.OperandReg((op >> 3) & 7) = m.InRegC();
            s.Load();
            return;
        case 1:
            s.Store();
            m.WritePort(c.C, m.OperandReg((op >> 3) & 7));
            s.Load();
            return;
        case 2:
            if (op & 8)
                m.AdcHL(Pair(m, op));
            else
                m.SbcHL(Pair(m, op));
            return;
        default: {
            const int nn = ReadWord(m, s.PC + 1);
            if (op & 8) return SetPair(c, op, ReadWord(m, nn));
            const int v = Pair(m, op);
            s.Write(nn, v & 0xFF);
            s.Write(nn + 1, v >> 8);
            return;
        }
    }
}

// PC back onto the ED byte: the next pass runs the instruction again.
template <class Registers>
[[gnu::always_inline]] inline void Repeat(Registers& s, int r) {
    s.TStates += kRepeatTStates;
    s.R += r;
    s.PC = (s.PC - 1) & 0xFFFF;
    s.m.PrefixState = Prefix::None;
}

}  // namespace ed

// Runs the ED opcode in OpcodeByte.
template <class Registers>
[[gnu::always_inline]] inline void ExecuteEd(Registers& s) {
    using namespace ed;
    Machine& m = s.m;
    auto& c = m.CpuState;
    const int op = m.OpcodeByte;
    const OpCost& cost = kEdCost[op];
    if (!cost.implemented) {
        RunUnknownOpcode(s);  // PC on the opcode, PrefixState "ED"
        return;
    }

    switch (op) {
        case 0x44: {
            const int old = c.A;
            c.A = (256 - old) & 0xFF;
            c.SF = c.A >> 7;
            c.ZF = c.A == 0;
            c.HF = (c.A & 0x0F) != 0;
            c.PF = old == 0x80;
            c.NF = 1;
            c.CF = old != 0;
            break;
        }
        case 0x45:
        case 0x4D:
            c.IFF1 = c.IFF2;
            stack::PopPC(s);
            break;
        case 0x46: c.IM = 0; break;
        case 0x56: c.IM = 1; break;
        case 0x5E: c.IM = 2; break;
        case 0x47: c.I = c.A; break;
        case 0x4F: s.R = c.A; break;
        case 0x57: LoadA(c, c.I); break;
        case 0x5F: LoadA(c, s.R); break;
        case 0x67:
        case 0x6F:
            s.Store();
            if (op == 0x67) m.Rrd();
            else m.Rld();
            s.Load();
            break;
        case 0xA0:
        case 0xA8:
            MoveByte(s, op == 0xA0);
            c.HF = c.PF = c.NF = 0;  // P is 0 whatever BC became
            break;
        case 0xB0:
            c.HF = c.NF = 0;
            c.PF = MoveByte(s, true);
            if (c.PF) return Repeat(s, kLdirRepeatR);
            break;
        case 0xB8:
            if (MoveByte(s, false)) {
                c.PF = 1;  // H and N stay as they were until the last step
                return Repeat(s, kBlockRepeatR);
            }
            c.HF = c.PF = c.NF = 0;
            break;
        case 0xA1: {
            const int byte = m.ReadMemory(m.HL());
            c.SF = c.A - byte >= 128;  // a negative difference gives S = 0
            c.ZF = c.A == byte;
            c.HF = (c.A & 0x0F) < (byte & 0x0F);
            c.NF = 1;
            m.IncHL();
            m.DecBC();
            c.PF = m.BC() != 0;
            break;
        }
        case 0xB1: {
            const int byte = m.ReadMemory(m.HL());
            m.AluCp(byte);
            m.DecBC();
            m.IncHL();
            c.PF = 1;  // on every exit too, also when BC ran out
            if (m.BC() != 0 && byte != c.A) {
                c.CF = 0;
                return Repeat(s, kBlockRepeatR);
            }
            break;
        }
        case 0xA3:
            // Straight into the latch: no port action (border, sound, paging ...) runs.
            // A holder of registers reads the latches again (paging, interrupts).
            s.Store();
            m.IoPorts[c.C] = m.ReadMemory(m.HL());
            s.Load();
            c.B = m.AluDec(c.B);  // leaves N = 1 and Z = (B = 0)
            m.IncHL();
            break;
        default: RegisterColumns(s, op); break;  // what else the table lets through
    }
    Complete(s, cost);
}

}  // namespace lumidrax

// The IX and IY instructions: the byte after a DD or FD prefix.
//
// The two groups are one template over the index register.  They differ
// only in some T-state and R amounts (the two columns of the cost table),
// in how far a CB second prefix moves PC, and in a few opcodes of their
// own: DD 6F (L = A) and the undocumented IX-high moves DD 5C, 62 and 7C
// (only while "Undocumented" is checked), and the emulator-control opcodes
// FD F0 to F3, which have no Z80 meaning.  Only the documented IX/IY forms
// exist: an index prefix before any other opcode goes to the Z80 monitor.
//
// Inline over a holder of PC, T-states and R (core/pass_registers.h);
// Machine::RunIx and RunIy are the same code for the out-of-line callers.
#pragma once

#include "core/op_cost.h"
#include "core/text.h"

namespace lumidrax {

namespace indexed {


// [0] the DD group, [1] the FD group.
constexpr std::array<OpCostTable, 2> kIndexCost = [] {
    std::array<OpCostTable, 2> t{};
    auto both = [&t](std::initializer_list<int> ops, int tDD, int tFD, int rDD, int rFD, int length) {
        SetCost(t[0], ops, tDD, rDD, length);
        SetCost(t[1], ops, tFD, rFD, length);
    };
    // clang-format off
    //   opcodes                                         T DD FD  R DD FD  PC
    both({0x09, 0x19},                                     15, 15,   1, 1,   1);  // ADD IX,BC/DE
    both({0x29, 0x39},                                     15, 15,   1, 4,   1);  // ADD IX,IX/SP
    both({0x21},                                           19, 19,   1, 1,   3);  // LD IX,nn
    both({0x22},                                           20, 20,   2, 2,   3);  // LD (nn),IX
    both({0x2A},                                           20, 20,   1, 1,   3);  // LD IX,(nn)
    both({0x23},                                            6,  6,   1, 1,   1);  // INC IX
    both({0x2B},                                            6, 10,   1, 2,   1);  // DEC IX
    both({0x34, 0x35},                                     23, 23,   1, 2,   2);  // INC/DEC (IX+d)
    both({0x36},                                           19, 19,   1, 1,   3);  // LD (IX+d),n
    both({0x46, 0x4E, 0x56, 0x5E, 0x6E},                   19, 19,   1, 2,   2);  // LD B/C/D/E/L,(IX+d)
    both({0x66, 0x7E},                                     19, 19,   2, 2,   2);  // LD H/A,(IX+d)
    both({0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77},       19, 20,   1, 1,   2);  // LD (IX+d),r
    both({0x86, 0x96, 0xAE, 0xB6, 0xBE},                   19, 19,   1, 1,   2);  // ADD SUB XOR OR CP
    both({0x8E},                                           19, 19,   1, 4,   2);  // ADC A,(IX+d)
    both({0x9E},                                           19, 19,   1, 5,   2);  // SBC A,(IX+d)
    both({0xA6},                                            5, 19,   1, 1,   2);  // AND (IX+d)
    both({0xE1},                                           10, 10,   1, 1,   1);  // POP IX
    both({0xE3},                                           23, 23,   2, 2,   1);  // EX (SP),IX
    both({0xE5},                                           15, 15,   1, 1,   1);  // PUSH IX
    both({0xE9},                                            8,  8,   1, 1,   0);  // JP (IX)
    both({0xF9},                                           10, 10,   2, 2,   1);  // LD SP,IX
    // DD only.                                            T       R       PC
    SetCost(t[0], {0x6F},                                   7,      1,      1);   // LD L,A
    SetCost(t[0], {0x5C, 0x7C},                            19,      1,      1);   // LD E/A,IX high
    SetCost(t[0], {0x62},                                  19,      2,      1);   // LD IX high,D
    // FD only: the emulator-control opcodes cost nothing.
    SetCost(t[1], {0xF0, 0xF1, 0xF2, 0xF3},                 0,      0,      1);
    // clang-format on
    return t;
}();

// After DD CB the PC moves onto d, after FD CB it stays on the CB byte.
constexpr int kCbPrefixPcStep[2] = {1, 0};
constexpr Prefix kCbPrefix[2] = {Prefix::DDCB, Prefix::FDCB};

constexpr int kControlToneHz = 600;
constexpr int kRequestToneMs = 500;
constexpr int kStopToneMs = 200;

inline void ControlOpcode(Machine& m, int op) {
    switch (op) {
        case 0xF0:
            if (m.CpuState.IFF1 == 1) m.IntRequest = true;
            return;
        case 0xF1:
            m.NmiRequest = true;
            m.host.Tone(kControlToneHz, kRequestToneMs);
            return;
        case 0xF2:
            m.ResetRequest = true;
            m.host.Tone(kControlToneHz, kRequestToneMs);
            return;
        default:
            m.RunState = 0;
            m.host.Tone(kControlToneHz, kStopToneMs);
            return;
    }
}

}  // namespace indexed

// Runs the DD (IX) or FD (IY) opcode in OpcodeByte.
template <IndexRegister X, class Registers>
[[gnu::always_inline]] inline void ExecuteIndex(Registers& s) {
    using namespace indexed;
    Machine& m = s.m;
    constexpr int group = static_cast<int>(X);
    auto& c = m.CpuState;
    int& index = X == IndexRegister::IX ? c.IX : c.IY;
    const int op = m.OpcodeByte;
    m.IndexDisp = ToSigned8(m.ReadMemory(s.PC + 1));

    if (op == 0xCB) {
        s.PC += kCbPrefixPcStep[group];
        m.PrefixState = kCbPrefix[group];
        return;
    }
    const OpCost& cost = kIndexCost[group][op];
    if (!cost.implemented) {
        RunUnknownOpcode(s);  // PC on the opcode, PrefixState "DD"/"FD"
        return;
    }

    const int at = index + m.IndexDisp;  // (IX+d); the memory map reduces it to 16 bits
    auto add = [&m](int v) {
        if constexpr (X == IndexRegister::IX)
            m.AddIX(v);
        else
            m.AddIY(v);
    };
    switch (op) {
        case 0x09: add(m.BC()); break;
        case 0x19: add(m.DE()); break;
        case 0x29: add(index); break;
        case 0x39: add(c.SP); break;
        case 0x21: index = ReadWord(m, s.PC + 1); break;
        case 0x22: {
            const int nn = ReadWord(m, s.PC + 1);
            s.Write(nn, index & 0xFF);
            s.Write(nn + 1, index >> 8);
            break;
        }
        case 0x2A: index = ReadWord(m, ReadWord(m, s.PC + 1)); break;
        case 0x23: index = (index + 1) & 0xFFFF; break;
        case 0x2B: index = (index - 1) & 0xFFFF; break;
        case 0x34: s.Write(at, m.AluInc(m.ReadMemory(at))); break;
        case 0x35: s.Write(at, m.AluDec(m.ReadMemory(at))); break;
        case 0x36: s.Write(at, m.ReadMemory(s.PC + 2)); break;
        case 0x46:
        case 0x4E:
        case 0x56:
        case 0x5E:
        case 0x66:
        case 0x6E:
        case 0x7E:
            m.OperandReg((op >> 3) & 7) = m.ReadMemory(at);  // H and L themselves, not IX's halves
            break;
        case 0x70:
        case 0x71:
        case 0x72:
        case 0x73:
        case 0x74:
        case 0x75:
        case 0x77: s.Write(at, m.OperandReg(op & 7)); break;
        case 0x86: m.AluAdd(m.ReadMemory(at)); break;
        case 0x8E: m.AluAdc(m.ReadMemory(at)); break;
        case 0x96: m.AluSub(m.ReadMemory(at)); break;
        case 0x9E: m.AluSbc(m.ReadMemory(at)); break;
        case 0xA6: m.AluAnd(m.ReadMemory(at)); break;
        case 0xAE: m.AluXor(m.ReadMemory(at)); break;
        case 0xB6: m.AluOr(m.ReadMemory(at)); break;
        case 0xBE: m.AluCp(m.ReadMemory(at)); break;
        case 0xE1: {
            const int low = m.ReadMemory(c.SP);
            m.IncSP();
            const int high = m.ReadMemory(c.SP);
            m.IncSP();
            index = low + 256 * high;
            break;
        }
        case 0xE3: {
            const int top = ReadWord(m, c.SP);
            s.Write(c.SP, index & 0xFF);
            s.Write(c.SP + 1, index >> 8);
            index = top;
            break;
        }
        case 0xE5: stack::PushWord(s, index >> 8, index & 0xFF); break;
        case 0xE9: s.PC = index; break;
        case 0xF9: c.SP = index; break;

        // DD only (the FD table has no rows for them).
        case 0x6F: c.L = c.A; break;
        case 0x5C:
        case 0x62:
        case 0x7C:
            if (!m.options.UndocumentedMode) {
                RunUnknownOpcode(s);
                return;
            }
            if (op == 0x5C)
                c.E = index >> 8;
            else if (op == 0x7C)
                c.A = index >> 8;
            else
                index = c.D * 256 + (index & 0xFF);
            break;

        // FD only: requests for the run loop's next pass, and a beep the program waits for.
        case 0xF0:
        case 0xF1:
        case 0xF2:
        case 0xF3:
            s.Store();
            ControlOpcode(m, op);
            s.Load();
            break;
    }
    Complete(s, cost);
}

}  // namespace lumidrax

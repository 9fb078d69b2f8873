// The rotates, shifts and bit operations on (IX+d) and (IY+d): the final
// byte of DD CB d op and FD CB d op.
//
// The two prefix steps leave PC in different places: after DD CB it stands
// on d, after FD CB still on the CB byte, so d is read at PC or PC + 1 and
// the instruction ends two or three bytes further on.  Only the memory
// forms (low three bits 110) exist on this machine, and no SLL; anything
// else goes to the Z80 monitor with PC where the prefix step left it.
//
// Inline over a holder of PC, T-states and R (core/pass_registers.h);
// Machine::RunIxCb and RunIyCb are the same code for the out-of-line callers.
#pragma once

#include "core/op_cost.h"
#include "core/text.h"

namespace lumidrax {

namespace indexed_bits {


// [0] DDCB, PC + 2 from d; [1] FDCB, PC + 3 from the CB byte.
constexpr std::array<OpCostTable, 2> kIndexBitCost = [] {
    std::array<OpCostTable, 2> t{};
    auto row = [&t](std::initializer_list<int> ops, int tDD, int tFD, int rDD, int rFD) {
        SetCost(t[0], ops, tDD, rDD, 2);
        SetCost(t[1], ops, tFD, rFD, 3);
    };
    // clang-format off
    //  opcodes                                                  T DDCB FDCB  R DDCB FDCB
    row({0x06},                                                     23, 20,      1, 1);  // RLC
    row({0x0E},                                                     23, 23,      1, 6);  // RRC
    row({0x16, 0x1E},                                               23, 23,      1, 1);  // RL, RR
    row({0x26, 0x2E, 0x3E},                                          6, 23,      1, 1);  // SLA, SRA, SRL
    row({0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x76, 0x7E},           20, 20,      1, 1);  // BIT n
    row({0x86, 0x8E, 0x96, 0x9E, 0xA6, 0xAE, 0xB6, 0xBE},           23, 20,      1, 1);  // RES n
    row({0xC6, 0xCE, 0xD6, 0xDE, 0xE6, 0xEE, 0xF6, 0xFE},           23, 20,      1, 1);  // SET n
    // clang-format on
    return t;
}();

// Where d lies relative to PC when the group runs.
constexpr int kDisplacementOffset[2] = {0, 1};

// Rotate or shift by the opcode's bits 3-5; 6 (SLL) has no table row.
inline int RotateOrShift(Machine& m, int operation, int v) {
    switch (operation) {
        case 0: return m.RotRlc(v);
        case 1: return m.RotRrc(v);
        case 2: return m.RotRl(v);
        case 3: return m.RotRr(v);
        case 4: return m.ShiftSla(v);
        case 5: return m.ShiftSra(v);
        default: return m.ShiftSrl(v);
    }
}

}  // namespace indexed_bits

// Runs the DDCB or FDCB opcode in OpcodeByte.
template <IndexRegister X, class Registers>
[[gnu::always_inline]] inline void ExecuteIndexBits(Registers& s) {
    using namespace indexed_bits;
    Machine& m = s.m;
    constexpr int group = static_cast<int>(X);
    auto& c = m.CpuState;
    const int op = m.OpcodeByte;
    m.IndexDisp = ToSigned8(m.ReadMemory(s.PC + kDisplacementOffset[group]));
    const OpCost& cost = kIndexBitCost[group][op];
    if (!cost.implemented) {
        RunUnknownOpcode(s);  // PC on d (DDCB) or on CB (FDCB)
        return;
    }

    const int at = (X == IndexRegister::IX ? c.IX : c.IY) + m.IndexDisp;
    const int v = m.ReadMemory(at);
    const int n = (op >> 3) & 7;
    switch (op >> 6) {
        case 0: s.Write(at, RotateOrShift(m, n, v)); break;
        case 1: m.BitTest(v, n); break;  // reads only
        case 2: s.Write(at, m.BitRes(v, n)); break;
        default: s.Write(at, m.BitSet(v, n)); break;
    }
    Complete(s, cost);
}

}  // namespace lumidrax

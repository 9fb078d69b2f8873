// The CB-prefixed rotates, shifts and bit operations.
//
// The opcode's low three bits name the operand (B, C, D, E, H, L, (HL), A),
// bits 3-5 the shift or the bit number.  Like the unprefixed group, every
// opcode is its own case of one switch.  The prefix byte cost nothing, so
// the whole charge is here: R + 1 (not the Z80's 2) and this machine's own
// T-states.  The undocumented SLL (30-37) is not implemented.
//
// Inline over a holder of PC, T-states and R (core/pass_registers.h);
// Machine::RunCb is the same switch for the out-of-line callers.
#pragma once

#include "core/op_cost.h"

namespace lumidrax {

namespace cb {

constexpr OpCostTable kCbCost = [] {
    OpCostTable t{};
    // The eight opcodes of one operation: B, C, D, E, H, L, then (HL), then A.
    auto row = [&t](int first, int tRegister, int tMemory) {
        for (int op = first; op < first + 8; ++op) SetCost(t, {op}, (op & 7) == 6 ? tMemory : tRegister, 1, 1);
    };
    // clang-format off
    //  first               T reg  T (HL)
    row(0x00,                   2,  4);   // RLC
    row(0x08,                   8, 15);   // RRC
    row(0x10,                   8, 15);   // RL
    row(0x18,                   8, 15);   // RR
    row(0x20,                   8, 15);   // SLA
    row(0x28,                   8, 15);   // SRA
    row(0x38,                   8,  8);   // SRL
    for (int n = 0; n < 8; ++n) {
        row(0x40 + 8 * n,       4, 12);   // BIT n
        row(0x80 + 8 * n,       2,  2);   // RES n
        row(0xC0 + 8 * n,       8, 15);   // SET n
    }
    SetCost(t, {0x7E},          4, 1, 1); // BIT 7,(HL)
    // clang-format on
    return t;
}();

// The rotate, shift, RES or SET of an opcode outside 40-7F.
template <int op>
[[gnu::always_inline]] inline int Operate(Machine& m, int v) {
    constexpr int n = (op >> 3) & 7;
    if constexpr (op >= 0xC0) return m.BitSet(v, n);
    else if constexpr (op >= 0x80) return m.BitRes(v, n);
    else if constexpr (n == 0) return m.RotRlc(v);
    else if constexpr (n == 1) return m.RotRrc(v);
    else if constexpr (n == 2) return m.RotRl(v);
    else if constexpr (n == 3) return m.RotRr(v);
    else if constexpr (n == 4) return m.ShiftSla(v);
    else if constexpr (n == 5) return m.ShiftSra(v);
    else return m.ShiftSrl(v);
}

template <int op, class Registers>
[[gnu::always_inline]] inline void Execute(Registers& s) {
    Machine& m = s.m;
    constexpr const OpCost& cost = kCbCost[op];
    constexpr int field = op & 7;
    if constexpr (!cost.implemented) {
        RunUnknownOpcode(s);  // PC stays on the opcode, PrefixState "CB"
    } else {
        const int v = [&] {
            if constexpr (field == 6) return static_cast<int>(m.ReadMemory(m.HL()));
            else return OperandRegister<field>(m.CpuState);
        }();
        if constexpr (op >= 0x40 && op < 0x80) {
            m.BitTest(v, (op >> 3) & 7);  // reads only
        } else if constexpr (field == 6) {
            s.Write(m.HL(), Operate<op>(m, v));
        } else {
            OperandRegister<field>(m.CpuState) = Operate<op>(m, v);
        }
        Complete(s, cost);
    }
}

}  // namespace cb

// Runs the CB opcode in OpcodeByte.
template <class Registers>
[[gnu::always_inline]] inline void ExecuteCb(Registers& s) {
    switch (s.m.OpcodeByte) {
#define LUMIDRAX_CB_CASE(op) \
    case op: return cb::Execute<op>(s);
        LUMIDRAX_EVERY_OPCODE(LUMIDRAX_CB_CASE)
#undef LUMIDRAX_CB_CASE
    }
}

}  // namespace lumidrax

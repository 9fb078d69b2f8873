// What an instruction costs on this machine: the T-states it charges, what
// it adds to R and how far it moves PC.
//
// Every instruction group keeps these amounts in 256-entry tables built from
// rows that read like the machine's timing sheet, so a number is checked
// against the sheet and never hunted for in the code.  An opcode without a
// row is not implemented and goes to the Z80 monitor.
#pragma once

#include <array>
#include <initializer_list>

#include "core/pass_registers.h"

namespace lumidrax {

struct OpCost {
    bool implemented = false;
    int tstates = 0;
    int r = 0;
    int length = 0;  // PC step from the opcode byte; 0 where the instruction sets PC itself
};

using OpCostTable = std::array<OpCost, 256>;

// The DD/FD and DDCB/FDCB twins are one template over this.
enum class IndexRegister { IX, IY };

constexpr void SetCost(OpCostTable& table, std::initializer_list<int> opcodes, int tstates, int r,
                       int length) {
    for (int op : opcodes) table[op] = {true, tstates, r, length};
}

// An instruction's charge and its PC step.
template <class Registers>
[[gnu::always_inline]] inline void Charge(Registers& s, const OpCost& cost) {
    s.TStates += cost.tstates;
    s.R += cost.r;
    s.PC += cost.length;
}

// Ends a prefixed instruction: its charge, its PC step, no prefix pending.
template <class Registers>
[[gnu::always_inline]] inline void Complete(Registers& s, const OpCost& cost) {
    Charge(s, cost);
    s.m.PrefixState = Prefix::None;
}

// An opcode without a table row: the Z80 monitor, with the registers stored
// for it and read back after its answer.
template <class Registers>
[[gnu::always_inline]] inline void RunUnknownOpcode(Registers& s) {
    s.Store();
    s.m.UnknownOpcode();
    s.Load();
}

// The register of a 3-bit operand field other than 6, (HL), as a constant.
template <int field>
[[gnu::always_inline]] inline int& OperandRegister(Z80State& c) {
    static_assert(field != 6, "field 6 is (HL), not a register");
    return c.*Machine::kOperandRegs[field];
}

// A 16-bit operand, low byte first.
inline int ReadWord(Machine& m, int address) {
    return m.ReadMemory(address) + 256 * m.ReadMemory(address + 1);
}

}  // namespace lumidrax

// X(op) for every opcode 0-255: a group that gives each opcode its own case
// (a template over the opcode) gets one dense switch, one jump table.
#define LUMIDRAX_OPCODES_4(X, n) X(n) X(n + 1) X(n + 2) X(n + 3)
#define LUMIDRAX_OPCODES_16(X, n) \
    LUMIDRAX_OPCODES_4(X, n) LUMIDRAX_OPCODES_4(X, n + 4) LUMIDRAX_OPCODES_4(X, n + 8) LUMIDRAX_OPCODES_4(X, n + 12)
#define LUMIDRAX_OPCODES_64(X, n)                                                         \
    LUMIDRAX_OPCODES_16(X, n) LUMIDRAX_OPCODES_16(X, n + 16) LUMIDRAX_OPCODES_16(X, n + 32) \
        LUMIDRAX_OPCODES_16(X, n + 48)
#define LUMIDRAX_EVERY_OPCODE(X) \
    LUMIDRAX_OPCODES_64(X, 0) LUMIDRAX_OPCODES_64(X, 64) LUMIDRAX_OPCODES_64(X, 128) LUMIDRAX_OPCODES_64(X, 192)

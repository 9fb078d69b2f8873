// What a prefixed instruction costs on this machine: the T-states it
// charges, what it adds to R and how far it moves PC.
//
// The ED, DD/FD and DDCB/FDCB groups keep these amounts in 256-entry tables
// built from rows that read like the machine's timing sheet, so a number is
// checked against the sheet and never hunted for in the code.  An opcode
// without a row is not implemented and goes to the Z80 monitor.
#pragma once

#include <array>
#include <initializer_list>

#include "core/Machine.h"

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

// Ends an instruction: its charge, its PC step, no prefix pending.
inline void Complete(Machine& m, const OpCost& cost) {
    m.TStates += cost.tstates;
    m.CpuState.R += cost.r;
    m.CpuState.PC += cost.length;
    m.PrefixState = Prefix::None;
}

// A 16-bit operand, low byte first.
inline int ReadWord(Machine& m, int address) {
    return m.ReadMemory(address) + 256 * m.ReadMemory(address + 1);
}

}  // namespace lumidrax

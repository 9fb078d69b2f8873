// The CB-prefixed rotates, shifts and bit operations.
//
// The opcode's low three bits name the operand (B, C, D, E, H, L, (HL), A),
// bits 3-5 the shift or the bit number.  The prefix byte cost nothing, so
// the whole charge is here: R + 1 (not the Z80's 2) and this machine's own
// T-states.  The undocumented SLL (30-37) is not implemented.
#include "core/Machine.h"

namespace lumidrax {

namespace {

enum CbOperation { Rlc, Rrc, Rl, Rr, Sla, Sra, Sll, Srl, Bit, Res, Set };

struct CbTStates {
    int reg, memory;
};

// By operation; BIT 7,(HL) alone takes 4 instead of 12.
constexpr CbTStates kCbTStates[] = {
    {2, 4},   // RLC
    {8, 15},  // RRC
    {8, 15},  // RL
    {8, 15},  // RR
    {8, 15},  // SLA
    {8, 15},  // SRA
    {0, 0},   // SLL, not implemented
    {8, 8},   // SRL
    {4, 12},  // BIT
    {2, 2},   // RES
    {8, 15},  // SET
};

constexpr int kBit7HLTStates = 4;

}  // namespace

void Machine::xxCB() {
    auto& c = CpuState;
    const int op = OpcodeByte;
    const int operation = op < 0x40 ? op >> 3 : Bit + (op >> 6) - 1;
    if (operation == Sll) {
        MissingOP();  // PC stays on the opcode, PrefixState "CB"
        return;
    }
    const int field = op & 7;
    const bool memory = field == 6;
    const int n = (op >> 3) & 7;
    const int v = memory ? ReadMemory(HL()) : OperandReg(field);

    if (operation == Bit) {
        BitTest(v, n);  // reads only
    } else {
        int result;
        switch (operation) {
            case Rlc: result = RotRlc(v); break;
            case Rrc: result = RotRrc(v); break;
            case Rl: result = RotRl(v); break;
            case Rr: result = RotRr(v); break;
            case Sla: result = ShiftSla(v); break;
            case Sra: result = ShiftSra(v); break;
            case Srl: result = ShiftSrl(v); break;
            case Res: result = BitRes(v, n); break;
            default: result = BitSet(v, n); break;
        }
        if (memory)
            WriteMemory(HL(), result);
        else
            OperandReg(field) = result;
    }

    c.PC += 1;
    TStates +=
        op == 0x7E ? kBit7HLTStates : (memory ? kCbTStates[operation].memory : kCbTStates[operation].reg);
    c.R += 1;
    PrefixState = Prefix::None;
}

}  // namespace lumidrax

// The unprefixed instructions, and the four prefix bytes that open the others.
//
// One switch on the opcode.  Opcodes that differ only in a register field
// share a case and find the register through OperandReg; no case needs a
// further branch to pick its operation, register or condition.
//
// T-states and R amounts are this machine's own, which differ from the Z80
// manual in places (AND n takes 2, SBC A,n 4, DAA 7, RET cc adds 2 to R ...).
//
// Speed: each case reads its operands, charges the instruction and calls its
// helper last, so that call is a jump with nothing kept across it.  The few
// instructions with work left after a call (storing a helper's result, a
// second write, and OUT, whose port must see the T-states before the
// instruction's own) live apart in WorkAfterCall.
#include <utility>

#include "core/Machine.h"

namespace lumidrax {

namespace {

// Completes an instruction: its length from the opcode, its T-states and R.
// PrefixState is already "" in this group.
inline void Finish(Machine& m, int length, int tstates, int r = 1) {
    m.CpuState.PC += length;
    m.TStates += tstates;
    m.CpuState.R += r;
}

// The same for an instruction that sets PC itself.
inline void Charge(Machine& m, int tstates, int r = 1) {
    m.TStates += tstates;
    m.CpuState.R += r;
}

inline int Immediate8(Machine& m) { return m.ReadMemory(m.CpuState.PC + 1); }
// Always inlined, like the memory reads it is made of.
[[gnu::always_inline]] inline int Immediate16(Machine& m) {
    return m.ReadMemory(m.CpuState.PC + 1) + 256 * m.ReadMemory(m.CpuState.PC + 2);
}

// Condition field of JR/JP/CALL/RET cc: NZ, Z, NC, C, PO, PE, P, M.  Each
// pair tests one flag, for 0 and then for 1.
constexpr int Z80State::*kConditionFlag[4] = {&Z80State::ZF, &Z80State::CF, &Z80State::PF, &Z80State::SF};
inline bool Condition(const Z80State& c, int field) { return c.*kConditionFlag[field >> 1] == (field & 1); }

// Operation field of C6-FE: ADD, ADC, SUB, SBC, AND, XOR, OR, CP.
inline void Alu(Machine& m, int field, int v) {
    switch (field) {
        case 0: return m.AluAdd(v);
        case 1: return m.AluAdc(v);
        case 2: return m.AluSub(v);
        case 3: return m.AluSbc(v);
        case 4: return m.AluAnd(v);
        case 5: return m.AluXor(v);
        case 6: return m.AluOr(v);
        default: return m.AluCp(v);
    }
}

// T-states of the immediate forms, by operation field.
constexpr int kAluImmediateTStates[8] = {7, 7, 7, 4, 2, 2, 2, 7};

// RLCA, RRCA, RLA, RRA: only C, H and N change.
inline void RotateA(Z80State& c, int result, int carry) {
    c.A = result & 0xFF;
    c.CF = carry;
    c.HF = 0;
    c.NF = 0;
}

inline int Pop8(Machine& m) {
    const int v = m.ReadMemory(m.CpuState.SP);
    m.IncSP();
    return v;
}

[[gnu::noinline]] void WorkAfterCall(Machine& m, int op) {
    auto& c = m.CpuState;
    switch (op) {
        case 0x04: case 0x0C: case 0x14: case 0x1C: case 0x24: case 0x2C: case 0x3C: {
            int& r = m.OperandReg(op >> 3);
            r = m.AluInc(r);
            return Finish(m, 1, 4);
        }
        case 0x05: case 0x0D: case 0x15: case 0x1D: case 0x25: case 0x2D: case 0x3D: {
            int& r = m.OperandReg(op >> 3);
            r = m.AluDec(r);
            return Finish(m, 1, 4);
        }
        case 0x34: m.WriteMemory(m.HL(), m.AluInc(m.ReadMemory(m.HL()))); return Finish(m, 1, 11);
        case 0x35: m.WriteMemory(m.HL(), m.AluDec(m.ReadMemory(m.HL()))); return Finish(m, 1, 11);

        case 0xC1: c.C = Pop8(m); c.B = Pop8(m); return Finish(m, 1, 10);
        case 0xD1: c.E = Pop8(m); c.D = Pop8(m); return Finish(m, 1, 10);
        case 0xE1: c.L = Pop8(m); c.H = Pop8(m); return Finish(m, 1, 10);
        case 0xF1:
            c.F = Pop8(m);
            c.DecomposeF(c.F);
            c.A = Pop8(m);
            return Finish(m, 1, 10);

        case 0x22: {
            const int nn = Immediate16(m);
            m.WriteMemory(nn, c.L);
            m.WriteMemory(nn + 1, c.H);
            return Finish(m, 3, 16);
        }
        case 0xE3: {
            const int low = m.ReadMemory(c.SP);
            const int high = m.ReadMemory(c.SP + 1);
            m.WriteMemory(c.SP, c.L);
            m.WriteMemory(c.SP + 1, c.H);
            c.L = low;
            c.H = high;
            return Finish(m, 1, 19, 2);
        }
        case 0xD3: m.WritePort(Immediate8(m), c.A); return Finish(m, 2, 11);
        default:  // DB, IN A,(n)
            c.A = m.ReadPort(Immediate8(m));
            return Finish(m, 2, 11, 3);
    }
}

}  // namespace

// The eight opcodes of one ALU operation: seven registers, then (HL) at +6.
#define ALU_ROW(first, helper)                                                                          \
    case first: case first + 1: case first + 2: case first + 3: case first + 4: case first + 5:         \
    case first + 7:                                                                                     \
        Finish(*this, 1, 4);                                                                            \
        return helper(OperandReg(op & 7));                                                              \
    case first + 6: {                                                                                   \
        const int v = ReadMemory(HL());                                                                 \
        Finish(*this, 1, 7);                                                                            \
        return helper(v);                                                                               \
    }

void Machine::xx() {
    auto& c = CpuState;
    const int op = OpcodeByte;
    switch (op) {
        case 0x00: return Finish(*this, 1, 4);

        case 0x01: c.C = Immediate8(*this); c.B = ReadMemory(c.PC + 2); return Finish(*this, 3, 10);
        case 0x11: c.E = Immediate8(*this); c.D = ReadMemory(c.PC + 2); return Finish(*this, 3, 10);
        case 0x21: c.L = Immediate8(*this); c.H = ReadMemory(c.PC + 2); return Finish(*this, 3, 10);
        case 0x31: c.SP = Immediate16(*this); return Finish(*this, 3, 10);

        case 0x02: Finish(*this, 1, 7); return WriteMemory(BC(), c.A);
        case 0x12: Finish(*this, 1, 7); return WriteMemory(DE(), c.A);
        case 0x0A: c.A = ReadMemory(BC()); return Finish(*this, 1, 7);
        case 0x1A: c.A = ReadMemory(DE()); return Finish(*this, 1, 7);

        case 0x03: Finish(*this, 1, 6); return IncBC();
        case 0x13: Finish(*this, 1, 6); return IncDE();
        case 0x23: Finish(*this, 1, 6); return IncHL();
        case 0x33: Finish(*this, 1, 6); return IncSP();
        case 0x0B: Finish(*this, 1, 6); return DecBC();
        case 0x1B: Finish(*this, 1, 6); return DecDE();
        case 0x2B: Finish(*this, 1, 6); return DecHL();
        case 0x3B: Finish(*this, 1, 6); return DecSP();

        case 0x04: case 0x0C: case 0x14: case 0x1C: case 0x24: case 0x2C: case 0x3C:  // INC r
        case 0x05: case 0x0D: case 0x15: case 0x1D: case 0x25: case 0x2D: case 0x3D:  // DEC r
        case 0x34: case 0x35:                                                         // INC/DEC (HL)
        case 0xC1: case 0xD1: case 0xE1: case 0xF1:                                   // POP
        case 0x22: case 0xE3: case 0xD3: case 0xDB:  // LD (nn),HL; EX (SP),HL; OUT; IN
            return WorkAfterCall(*this, op);

        case 0x06: case 0x0E: case 0x16: case 0x1E: case 0x26: case 0x2E: case 0x3E:
            OperandReg(op >> 3) = Immediate8(*this);
            return Finish(*this, 2, 7);
        case 0x36: {
            const int n = Immediate8(*this);
            Finish(*this, 2, 10);
            return WriteMemory(HL(), n);
        }

        case 0x07: RotateA(c, (c.A << 1) | (c.A >> 7), c.A >> 7); return Finish(*this, 1, 4);
        case 0x0F: RotateA(c, (c.A >> 1) | (c.A << 7), c.A & 1); return Finish(*this, 1, 4);
        case 0x17: RotateA(c, (c.A << 1) | c.CF, c.A >> 7); return Finish(*this, 1, 4);
        case 0x1F: RotateA(c, (c.A >> 1) | (c.CF << 7), c.A & 1); return Finish(*this, 1, 4);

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
            return Finish(*this, 1, 4);

        case 0x09: Finish(*this, 1, 11); return AddHL(BC());
        case 0x19: Finish(*this, 1, 11); return AddHL(DE());
        case 0x29: Finish(*this, 1, 11); return AddHL(HL());
        case 0x39: Finish(*this, 1, 11); return AddHL(c.SP);

        case 0x10:
            c.B = (c.B - 1) & 0xFF;
            if (c.B == 0) return Finish(*this, 2, 8);
            Charge(*this, 13);
            return JumpRel(Immediate8(*this));
        case 0x18: Charge(*this, 12); return JumpRel(Immediate8(*this));
        case 0x20: case 0x28: case 0x30: case 0x38:
            if (!Condition(c, (op >> 3) & 3)) return Finish(*this, 2, 7);
            Charge(*this, 12);
            return JumpRel(Immediate8(*this));

        case 0x2A: {
            const int nn = Immediate16(*this);
            c.L = ReadMemory(nn);
            c.H = ReadMemory(nn + 1);
            return Finish(*this, 3, 16);
        }
        case 0x32: {
            const int nn = Immediate16(*this);
            Finish(*this, 3, 13);
            return WriteMemory(nn, c.A);
        }
        case 0x3A: c.A = ReadMemory(Immediate16(*this)); return Finish(*this, 3, 13);

        case 0x27: Finish(*this, 1, 7); return Daa();
        case 0x2F:
            c.A ^= 0xFF;
            c.HF = c.NF = 1;
            return Finish(*this, 1, 4);
        case 0x37:
            c.CF = 1;
            c.HF = c.NF = 0;
            return Finish(*this, 1, 4);
        case 0x3F:
            c.HF = c.CF;
            c.CF ^= 1;
            c.NF = 0;
            return Finish(*this, 1, 4);

        // 40-7F: LD r,r'; the register-to-register forms are the default below.
        case 0x46: case 0x4E: case 0x56: case 0x5E: case 0x66: case 0x6E: case 0x7E:
            OperandReg((op >> 3) & 7) = ReadMemory(HL());
            return Finish(*this, 1, 7);
        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x77:
            Finish(*this, 1, 7);
            return WriteMemory(HL(), OperandReg(op & 7));
        case 0x76:
            // PC stays on the HALT: it runs again every pass until an interrupt.
            Halted = true;
            return Charge(*this, 4);

        // 80-BF: one operation on A per row.
        ALU_ROW(0x80, AluAdd)
        ALU_ROW(0x88, AluAdc)
        ALU_ROW(0x90, AluSub)
        ALU_ROW(0x98, AluSbc)
        ALU_ROW(0xA0, AluAnd)
        ALU_ROW(0xA8, AluXor)
        ALU_ROW(0xB0, AluOr)
        ALU_ROW(0xB8, AluCp)

        case 0xC6: case 0xCE: case 0xD6: case 0xDE: case 0xE6: case 0xEE: case 0xF6: case 0xFE: {
            const int field = (op >> 3) & 7;
            const int n = Immediate8(*this);
            Finish(*this, 2, kAluImmediateTStates[field]);
            return Alu(*this, field, n);
        }

        case 0xC0: case 0xC8: case 0xD0: case 0xD8: case 0xE0: case 0xE8: case 0xF0: case 0xF8:
            if (!Condition(c, (op >> 3) & 7)) return Finish(*this, 1, 5, 2);
            Charge(*this, 10, 2);
            return PopPC();
        case 0xC9: Charge(*this, 10); return PopPC();

        case 0xC5: Finish(*this, 1, 11); return PushWord(c.B, c.C);
        case 0xD5: Finish(*this, 1, 11); return PushWord(c.D, c.E);
        case 0xE5: Finish(*this, 1, 11); return PushWord(c.H, c.L);
        case 0xF5:
            c.F = c.ComposeF();
            Finish(*this, 1, 11);
            return PushWord(c.A, c.F);

        case 0xC2:
            // JP NZ charges 10 either way and adds nothing to R when it jumps.
            if (c.ZF) return Finish(*this, 3, 10);
            c.PC = Immediate16(*this);
            return Charge(*this, 10, 0);
        case 0xCA: case 0xD2: case 0xDA: case 0xE2: case 0xEA: case 0xF2: case 0xFA:
            if (!Condition(c, (op >> 3) & 7)) return Finish(*this, 3, 6);
            c.PC = Immediate16(*this);
            return Charge(*this, 10);
        case 0xC3: c.PC = Immediate16(*this); return Charge(*this, 10);

        case 0xC4: case 0xCC: case 0xD4: case 0xDC: case 0xE4: case 0xEC: case 0xF4: case 0xFC:
            if (!Condition(c, (op >> 3) & 7)) return Finish(*this, 3, 10);
            Charge(*this, 17);
            return CallTo(Immediate16(*this));
        case 0xCD: Charge(*this, 17); return CallTo(Immediate16(*this));

        case 0xC7: case 0xCF: case 0xD7: case 0xDF: case 0xE7: case 0xEF: case 0xF7:
            Charge(*this, 11, 2);
            return RstTo(op & 0x38);
        case 0xFF: Charge(*this, 11); return RstTo(0x38);

        case 0xD9:
            std::swap(c.B, c.B1);
            std::swap(c.C, c.C1);
            std::swap(c.D, c.D1);
            std::swap(c.E, c.E1);
            std::swap(c.H, c.H1);
            std::swap(c.L, c.L1);
            return Finish(*this, 1, 4);
        case 0xE9: c.PC = HL(); return Charge(*this, 4);
        case 0xEB:
            std::swap(c.D, c.H);
            std::swap(c.E, c.L);
            return Finish(*this, 1, 4);
        case 0xF3: c.IFF1 = 0; return Finish(*this, 1, 4);
        case 0xFB: c.IFF1 = 1; return Finish(*this, 1, 4);
        case 0xF9: c.SP = HL(); return Finish(*this, 1, 10);

        // Prefixes: PC + 1, nothing charged; the instruction after them pays.
        case 0xCB: c.PC += 1; PrefixState = Prefix::CB; return;
        case 0xDD: c.PC += 1; PrefixState = Prefix::DD; return;
        case 0xED: c.PC += 1; PrefixState = Prefix::ED; return;
        case 0xFD: c.PC += 1; PrefixState = Prefix::FD; return;

        default:
            // The register-to-register loads, the only opcodes without a case above.
            OperandReg((op >> 3) & 7) = OperandReg(op & 7);
            return Finish(*this, 1, 4);
    }
}

#undef ALU_ROW

}  // namespace lumidrax

// The unprefixed instructions, and the four prefix bytes that open the others.
//
// One switch on the opcode.  The block 40-BF (LD r,r' and the eight ALU
// operations on r) is decoded from its bit fields instead of case by case.
// T-states and R amounts are this machine's own, which differ from the Z80
// manual in places (AND n takes 2, SBC A,n 4, DAA 7, RET cc adds 2 to R ...).
#include <utility>

#include "core/Machine.h"

namespace lumidrax {

namespace {

// Condition field of JR/JP/CALL/RET cc: NZ, Z, NC, C, PO, PE, P, M.
inline bool Condition(const Z80State& c, int field) {
    switch (field) {
        case 0: return !c.ZF;
        case 1: return c.ZF;
        case 2: return !c.CF;
        case 3: return c.CF;
        case 4: return !c.PF;
        case 5: return c.PF;
        case 6: return !c.SF;
        default: return c.SF;
    }
}

// Operation field of 80-BF and C6-FE: ADD, ADC, SUB, SBC, AND, XOR, OR, CP.
inline void Alu(Machine& m, int field, int v) {
    switch (field) {
        case 0: m.AluAdd(v); return;
        case 1: m.AluAdc(v); return;
        case 2: m.AluSub(v); return;
        case 3: m.AluSbc(v); return;
        case 4: m.AluAnd(v); return;
        case 5: m.AluXor(v); return;
        case 6: m.AluOr(v); return;
        default: m.AluCp(v); return;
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

}  // namespace

void Machine::xx() {
    auto& c = CpuState;
    const int op = OpcodeByte;
    // Completes the instruction: its length from the opcode, T-states, R.
    // PrefixState is already "" in this group.
    auto done = [&](int length, int tstates, int r = 1) {
        c.PC += length;
        TStates += tstates;
        c.R += r;
    };
    // The same for an instruction that has set PC itself.
    auto charge = [&](int tstates, int r = 1) {
        TStates += tstates;
        c.R += r;
    };
    auto imm8 = [&] { return static_cast<int>(ReadMemory(c.PC + 1)); };
    auto imm16 = [&] { return ReadMemory(c.PC + 1) + 256 * ReadMemory(c.PC + 2); };
    auto pop8 = [&] {
        const int v = ReadMemory(c.SP);
        IncSP();
        return v;
    };

    switch (op) {
        case 0x00: return done(1, 4);

        case 0x01: c.C = imm8(); c.B = ReadMemory(c.PC + 2); return done(3, 10);
        case 0x11: c.E = imm8(); c.D = ReadMemory(c.PC + 2); return done(3, 10);
        case 0x21: c.L = imm8(); c.H = ReadMemory(c.PC + 2); return done(3, 10);
        case 0x31: c.SP = imm16(); return done(3, 10);

        case 0x02: WriteMemory(BC(), c.A); return done(1, 7);
        case 0x12: WriteMemory(DE(), c.A); return done(1, 7);
        case 0x0A: c.A = ReadMemory(BC()); return done(1, 7);
        case 0x1A: c.A = ReadMemory(DE()); return done(1, 7);

        case 0x03: IncBC(); return done(1, 6);
        case 0x13: IncDE(); return done(1, 6);
        case 0x23: IncHL(); return done(1, 6);
        case 0x33: IncSP(); return done(1, 6);
        case 0x0B: DecBC(); return done(1, 6);
        case 0x1B: DecDE(); return done(1, 6);
        case 0x2B: DecHL(); return done(1, 6);
        case 0x3B: DecSP(); return done(1, 6);

        case 0x04: case 0x0C: case 0x14: case 0x1C: case 0x24: case 0x2C: case 0x3C: {
            int& r = OperandReg(op >> 3);
            r = AluInc(r);
            return done(1, 4);
        }
        case 0x05: case 0x0D: case 0x15: case 0x1D: case 0x25: case 0x2D: case 0x3D: {
            int& r = OperandReg(op >> 3);
            r = AluDec(r);
            return done(1, 4);
        }
        case 0x34: WriteMemory(HL(), AluInc(ReadMemory(HL()))); return done(1, 11);
        case 0x35: WriteMemory(HL(), AluDec(ReadMemory(HL()))); return done(1, 11);

        case 0x06: case 0x0E: case 0x16: case 0x1E: case 0x26: case 0x2E: case 0x3E:
            OperandReg(op >> 3) = imm8();
            return done(2, 7);
        case 0x36: WriteMemory(HL(), imm8()); return done(2, 10);

        case 0x07: RotateA(c, (c.A << 1) | (c.A >> 7), c.A >> 7); return done(1, 4);
        case 0x0F: RotateA(c, (c.A >> 1) | (c.A << 7), c.A & 1); return done(1, 4);
        case 0x17: RotateA(c, (c.A << 1) | c.CF, c.A >> 7); return done(1, 4);
        case 0x1F: RotateA(c, (c.A >> 1) | (c.CF << 7), c.A & 1); return done(1, 4);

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
            return done(1, 4);

        case 0x09: AddHL(BC()); return done(1, 11);
        case 0x19: AddHL(DE()); return done(1, 11);
        case 0x29: AddHL(HL()); return done(1, 11);
        case 0x39: AddHL(c.SP); return done(1, 11);

        case 0x10:
            c.B = (c.B - 1) & 0xFF;
            if (c.B == 0) return done(2, 8);
            JumpRel(imm8());
            return charge(13);
        case 0x18: JumpRel(imm8()); return charge(12);
        case 0x20: case 0x28: case 0x30: case 0x38:
            if (!Condition(c, (op >> 3) & 3)) return done(2, 7);
            JumpRel(imm8());
            return charge(12);

        case 0x22: {
            const int nn = imm16();
            WriteMemory(nn, c.L);
            WriteMemory(nn + 1, c.H);
            return done(3, 16);
        }
        case 0x2A: {
            const int nn = imm16();
            c.L = ReadMemory(nn);
            c.H = ReadMemory(nn + 1);
            return done(3, 16);
        }
        case 0x32: WriteMemory(imm16(), c.A); return done(3, 13);
        case 0x3A: c.A = ReadMemory(imm16()); return done(3, 13);

        case 0x27: Daa(); return done(1, 7);
        case 0x2F:
            c.A ^= 0xFF;
            c.HF = c.NF = 1;
            return done(1, 4);
        case 0x37:
            c.CF = 1;
            c.HF = c.NF = 0;
            return done(1, 4);
        case 0x3F:
            c.HF = c.CF;
            c.CF ^= 1;
            c.NF = 0;
            return done(1, 4);

        case 0x76:
            // PC stays on the HALT: it runs again every pass until an interrupt.
            Halted = true;
            return charge(4);

        case 0xC6: case 0xCE: case 0xD6: case 0xDE: case 0xE6: case 0xEE: case 0xF6: case 0xFE: {
            const int field = (op >> 3) & 7;
            Alu(*this, field, imm8());
            return done(2, kAluImmediateTStates[field]);
        }

        case 0xC0: case 0xC8: case 0xD0: case 0xD8: case 0xE0: case 0xE8: case 0xF0: case 0xF8:
            if (!Condition(c, (op >> 3) & 7)) return done(1, 5, 2);
            PopPC();
            return charge(10, 2);
        case 0xC9: PopPC(); return charge(10);

        case 0xC1: c.C = pop8(); c.B = pop8(); return done(1, 10);
        case 0xD1: c.E = pop8(); c.D = pop8(); return done(1, 10);
        case 0xE1: c.L = pop8(); c.H = pop8(); return done(1, 10);
        case 0xF1:
            c.F = pop8();
            c.DecomposeF(c.F);
            c.A = pop8();
            return done(1, 10);
        case 0xC5: PushWord(c.B, c.C); return done(1, 11);
        case 0xD5: PushWord(c.D, c.E); return done(1, 11);
        case 0xE5: PushWord(c.H, c.L); return done(1, 11);
        case 0xF5:
            c.F = c.ComposeF();
            PushWord(c.A, c.F);
            return done(1, 11);

        case 0xC2:
            // JP NZ charges 10 either way and adds nothing to R when it jumps.
            if (c.ZF) return done(3, 10);
            c.PC = imm16();
            return charge(10, 0);
        case 0xCA: case 0xD2: case 0xDA: case 0xE2: case 0xEA: case 0xF2: case 0xFA:
            if (!Condition(c, (op >> 3) & 7)) return done(3, 6);
            c.PC = imm16();
            return charge(10);
        case 0xC3: c.PC = imm16(); return charge(10);

        case 0xC4: case 0xCC: case 0xD4: case 0xDC: case 0xE4: case 0xEC: case 0xF4: case 0xFC:
            if (!Condition(c, (op >> 3) & 7)) return done(3, 10);
            CallTo(imm16());
            return charge(17);
        case 0xCD: CallTo(imm16()); return charge(17);

        case 0xC7: case 0xCF: case 0xD7: case 0xDF: case 0xE7: case 0xEF: case 0xF7:
            RstTo(op & 0x38);
            return charge(11, 2);
        case 0xFF: RstTo(0x38); return charge(11);

        case 0xD3: WritePort(imm8(), c.A); return done(2, 11);
        case 0xDB: c.A = ReadPort(imm8()); return done(2, 11, 3);

        case 0xD9:
            std::swap(c.B, c.B1);
            std::swap(c.C, c.C1);
            std::swap(c.D, c.D1);
            std::swap(c.E, c.E1);
            std::swap(c.H, c.H1);
            std::swap(c.L, c.L1);
            return done(1, 4);
        case 0xE3: {
            const int low = ReadMemory(c.SP);
            const int high = ReadMemory(c.SP + 1);
            WriteMemory(c.SP, c.L);
            WriteMemory(c.SP + 1, c.H);
            c.L = low;
            c.H = high;
            return done(1, 19, 2);
        }
        case 0xE9: c.PC = HL(); return charge(4);
        case 0xEB:
            std::swap(c.D, c.H);
            std::swap(c.E, c.L);
            return done(1, 4);
        case 0xF3: c.IFF1 = 0; return done(1, 4);
        case 0xFB: c.IFF1 = 1; return done(1, 4);
        case 0xF9: c.SP = HL(); return done(1, 10);

        // Prefixes: PC + 1, nothing charged; the instruction after them pays.
        case 0xCB: c.PC += 1; PrefixState = Prefix::CB; return;
        case 0xDD: c.PC += 1; PrefixState = Prefix::DD; return;
        case 0xED: c.PC += 1; PrefixState = Prefix::ED; return;
        case 0xFD: c.PC += 1; PrefixState = Prefix::FD; return;

        default: {
            // 40-BF but 76, the only opcodes without a case above.
            const int src = op & 7;
            const int value = src == 6 ? ReadMemory(HL()) : OperandReg(src);
            const int field = (op >> 3) & 7;
            if (op >= 0x80) {
                Alu(*this, field, value);
            } else if (field == 6) {
                WriteMemory(HL(), value);
            } else {
                OperandReg(field) = value;
            }
            return done(1, (src == 6 || (op < 0x80 && field == 6)) ? 7 : 4);
        }
    }
}

}  // namespace lumidrax

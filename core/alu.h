// The arithmetic, flag and stack helpers that every instruction group runs,
// inline so that an instruction's case keeps its registers in the host's
// registers instead of reloading them after a call.  The rarer helpers (DAA,
// RRD, RLD, the 16-bit ADC and SBC, IN r,(C)) are out of line in alu.cpp.
//
// The flag rules follow this machine, not the Z80 manual: ADC's half carry
// compares nibbles of result and accumulator, SBC HL copies the borrow into
// H, and no helper touches the undocumented bits 5 and 3 (YF, XF).
#pragma once

#include "core/Machine.h"

namespace lumidrax {

namespace alu {
inline int Sign8(int r) { return (r >> 7) & 1; }
inline int Zero8(int r) { return (r & 0xFF) == 0 ? 1 : 0; }

// AND, XOR and OR, with the result in A: H is 1 for AND alone.
inline void LogicFlags(Z80State& c, const std::array<uint8_t, 256>& parity, int halfCarry) {
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.HF = halfCarry;
    c.PF = parity[c.A];
    c.NF = 0;
    c.CF = 0;
}

// Flags common to the CB rotates and shifts.
inline int RotateFlags(Z80State& c, const std::array<uint8_t, 256>& parity, int r, int carry) {
    c.SF = Sign8(r);
    c.ZF = Zero8(r);
    c.HF = 0;
    c.PF = parity[r];
    c.NF = 0;
    c.CF = carry;
    return r;
}

// ADD HL/IX/IY,rr: only H, N and C change.
inline int Add16(Z80State& c, int reg, int v) {
    const int r = reg + v;
    c.HF = ((reg & 0x0FFF) + (v & 0x0FFF)) > 0x0FFF;
    c.NF = 0;
    c.CF = r > 0xFFFF;
    return r & 0xFFFF;
}

inline void StepPair(int& high, int& low, int delta) {
    const int v = (high * 256 + low + delta) & 0xFFFF;
    high = v >> 8;
    low = v & 0xFF;
}
}  // namespace alu

inline void Machine::AluAdd(int v) {
    auto& c = CpuState;
    const int r = c.A + v;
    c.HF = ((c.A & 0x0F) + (v & 0x0F)) > 0x0F;
    c.PF = ((c.A ^ ~v) & (c.A ^ r) & 0x80) != 0;
    c.CF = r > 0xFF;
    c.A = r & 0xFF;
    c.SF = alu::Sign8(c.A);
    c.ZF = alu::Zero8(c.A);
    c.NF = 0;
}

inline void Machine::AluAdc(int v) {
    auto& c = CpuState;
    const int r = c.A + v + c.CF;
    const int signedSum = static_cast<int8_t>(c.A) + static_cast<int8_t>(v) + c.CF;
    c.HF = (r & 0x0F) < (c.A & 0x0F);
    c.PF = signedSum < -128 || signedSum > 127;
    c.CF = r > 0xFF;
    c.A = r & 0xFF;
    c.SF = alu::Sign8(c.A);
    c.ZF = alu::Zero8(c.A);
    c.NF = 0;
}

inline void Machine::AluCp(int v) {
    auto& c = CpuState;
    const int r = c.A - v;
    c.HF = (c.A & 0x0F) < (v & 0x0F);
    c.PF = ((c.A ^ v) & (c.A ^ r) & 0x80) != 0;
    c.CF = r < 0;
    c.SF = alu::Sign8(r);
    c.ZF = alu::Zero8(r);
    c.NF = 1;
}

inline void Machine::AluSub(int v) {
    AluCp(v);
    CpuState.A = (CpuState.A - v) & 0xFF;
}

inline void Machine::AluSbc(int v) {
    auto& c = CpuState;
    const int r = c.A - v - c.CF;
    const int signedDiff = static_cast<int8_t>(c.A) - static_cast<int8_t>(v) - c.CF;
    c.HF = (c.A & 0x0F) - (v & 0x0F) - c.CF < 0;
    c.PF = signedDiff < -128 || signedDiff > 127;
    c.CF = r < 0;
    c.A = r & 0xFF;
    c.SF = alu::Sign8(c.A);
    c.ZF = alu::Zero8(c.A);
    c.NF = 1;
}

inline void Machine::AluAnd(int v) {
    CpuState.A &= v;
    alu::LogicFlags(CpuState, ParityTable, 1);
}

inline void Machine::AluXor(int v) {
    CpuState.A = (CpuState.A ^ v) & 0xFF;
    alu::LogicFlags(CpuState, ParityTable, 0);
}

inline void Machine::AluOr(int v) {
    CpuState.A = (CpuState.A | v) & 0xFF;
    alu::LogicFlags(CpuState, ParityTable, 0);
}

inline int Machine::AluInc(int v) {
    auto& c = CpuState;
    const int r = (v + 1) & 0xFF;
    c.SF = alu::Sign8(r);
    c.ZF = alu::Zero8(r);
    c.HF = (r & 0x0F) == 0;
    c.PF = v == 127;
    c.NF = 0;
    return r;
}

inline int Machine::AluDec(int v) {
    auto& c = CpuState;
    const int r = (v - 1) & 0xFF;
    c.SF = alu::Sign8(r);
    c.ZF = alu::Zero8(r);
    c.HF = (r & 0x0F) == 0x0F;
    c.PF = v == 128;
    c.NF = 1;
    return r;
}

inline int Machine::RotRlc(int v) {
    return alu::RotateFlags(CpuState, ParityTable, ((v << 1) | (v >> 7)) & 0xFF, v >> 7);
}
inline int Machine::RotRrc(int v) {
    return alu::RotateFlags(CpuState, ParityTable, ((v >> 1) | (v << 7)) & 0xFF, v & 1);
}
inline int Machine::RotRl(int v) {
    return alu::RotateFlags(CpuState, ParityTable, ((v << 1) | CpuState.CF) & 0xFF, v >> 7);
}
inline int Machine::RotRr(int v) {
    return alu::RotateFlags(CpuState, ParityTable, (v >> 1) | (CpuState.CF << 7), v & 1);
}
inline int Machine::ShiftSla(int v) { return alu::RotateFlags(CpuState, ParityTable, (v << 1) & 0xFF, v >> 7); }
inline int Machine::ShiftSra(int v) {
    return alu::RotateFlags(CpuState, ParityTable, (v >> 1) | (v & 0x80), v & 1);
}
inline int Machine::ShiftSrl(int v) { return alu::RotateFlags(CpuState, ParityTable, v >> 1, v & 1); }

inline void Machine::BitTest(int v, int n) {
    auto& c = CpuState;
    c.SF = (n == 7 && (v & 0x80)) ? 1 : 0;
    c.ZF = (v & BitValue[n]) == 0;
    c.HF = 1;
    c.PF = c.ZF;
    c.NF = 0;
}

inline void Machine::AddHL(int v) {
    const int r = alu::Add16(CpuState, HL(), v);
    CpuState.H = r >> 8;
    CpuState.L = r & 0xFF;
}
inline void Machine::AddIX(int v) { CpuState.IX = alu::Add16(CpuState, CpuState.IX, v); }
inline void Machine::AddIY(int v) { CpuState.IY = alu::Add16(CpuState, CpuState.IY, v); }

inline void Machine::IncBC() { alu::StepPair(CpuState.B, CpuState.C, 1); }
inline void Machine::IncDE() { alu::StepPair(CpuState.D, CpuState.E, 1); }
inline void Machine::IncHL() { alu::StepPair(CpuState.H, CpuState.L, 1); }
inline void Machine::DecBC() { alu::StepPair(CpuState.B, CpuState.C, -1); }
inline void Machine::DecDE() { alu::StepPair(CpuState.D, CpuState.E, -1); }
inline void Machine::DecHL() { alu::StepPair(CpuState.H, CpuState.L, -1); }
inline void Machine::IncSP() { CpuState.SP = (CpuState.SP + 1) & 0xFFFF; }
inline void Machine::DecSP() { CpuState.SP = (CpuState.SP - 1) & 0xFFFF; }

// The stack, over a holder of PC (core/pass_registers.h).  SP wraps
// through 0000h/FFFFh.
namespace stack {
template <class Registers>
[[gnu::always_inline]] inline void PushWord(Registers& s, int high, int low) {
    auto& c = s.m.CpuState;
    s.m.DecSP();
    s.Write(c.SP, high);
    s.m.DecSP();
    s.Write(c.SP, low);
}

template <class Registers>
[[gnu::always_inline]] inline void PopPC(Registers& s) {
    auto& c = s.m.CpuState;
    const int low = s.Read(c.SP);
    s.m.IncSP();
    const int high = s.Read(c.SP);
    s.m.IncSP();
    s.PC = low + 256 * high;
}
}  // namespace stack

}  // namespace lumidrax

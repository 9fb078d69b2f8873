// Arithmetic and flag helpers shared by every instruction group.
//
// The flag rules follow this machine, not the Z80 manual: ADC's half carry
// compares nibbles of result and accumulator, ADC HL leaves N alone, SBC HL
// copies the borrow into H, and no helper touches the undocumented bits 5
// and 3 (YF, XF).
#include "core/Machine.h"

namespace lumidrax {

namespace {
inline int Sign8(int r) { return (r >> 7) & 1; }
inline int Zero8(int r) { return (r & 0xFF) == 0 ? 1 : 0; }
}  // namespace

void Z80State::DecomposeF(int v) {
    SF = (v >> 7) & 1;
    ZF = (v >> 6) & 1;
    YF = (v >> 5) & 1;
    HF = (v >> 4) & 1;
    XF = (v >> 3) & 1;
    PF = (v >> 2) & 1;
    NF = (v >> 1) & 1;
    CF = v & 1;
}

void Machine::AluAdd(int v) {
    auto& c = CpuState;
    const int r = c.A + v;
    c.HF = ((c.A & 0x0F) + (v & 0x0F)) > 0x0F;
    c.PF = ((c.A ^ ~v) & (c.A ^ r) & 0x80) != 0;
    c.CF = r > 0xFF;
    c.A = r & 0xFF;
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.NF = 0;
}

void Machine::AluAdc(int v) {
    auto& c = CpuState;
    const int r = c.A + v + c.CF;
    const int signedSum = static_cast<int8_t>(c.A) + static_cast<int8_t>(v) + c.CF;
    c.HF = (r & 0x0F) < (c.A & 0x0F);
    c.PF = signedSum < -128 || signedSum > 127;
    c.CF = r > 0xFF;
    c.A = r & 0xFF;
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.NF = 0;
}

void Machine::AluSub(int v) {
    AluCp(v);
    CpuState.A = (CpuState.A - v) & 0xFF;
}

void Machine::AluSbc(int v) {
    auto& c = CpuState;
    const int r = c.A - v - c.CF;
    const int signedDiff = static_cast<int8_t>(c.A) - static_cast<int8_t>(v) - c.CF;
    c.HF = (c.A & 0x0F) - (v & 0x0F) - c.CF < 0;
    c.PF = signedDiff < -128 || signedDiff > 127;
    c.CF = r < 0;
    c.A = r & 0xFF;
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.NF = 1;
}

void Machine::AluCp(int v) {
    auto& c = CpuState;
    const int r = c.A - v;
    c.HF = (c.A & 0x0F) < (v & 0x0F);
    c.PF = ((c.A ^ v) & (c.A ^ r) & 0x80) != 0;
    c.CF = r < 0;
    c.SF = Sign8(r);
    c.ZF = Zero8(r);
    c.NF = 1;
}

void Machine::AluAnd(int v) {
    auto& c = CpuState;
    c.A &= v;
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.HF = 1;
    c.PF = ParityTable[c.A];
    c.NF = 0;
    c.CF = 0;
}

void Machine::AluXor(int v) {
    auto& c = CpuState;
    c.A = (c.A ^ v) & 0xFF;
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.HF = 0;
    c.PF = ParityTable[c.A];
    c.NF = 0;
    c.CF = 0;
}

void Machine::AluOr(int v) {
    auto& c = CpuState;
    c.A = (c.A | v) & 0xFF;
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.HF = 0;
    c.PF = ParityTable[c.A];
    c.NF = 0;
    c.CF = 0;
}

int Machine::AluInc(int v) {
    auto& c = CpuState;
    const int r = (v + 1) & 0xFF;
    c.SF = Sign8(r);
    c.ZF = Zero8(r);
    c.HF = (r & 0x0F) == 0;
    c.PF = v == 127;
    c.NF = 0;
    return r;
}

int Machine::AluDec(int v) {
    auto& c = CpuState;
    const int r = (v - 1) & 0xFF;
    c.SF = Sign8(r);
    c.ZF = Zero8(r);
    c.HF = (r & 0x0F) == 0x0F;
    c.PF = v == 128;
    c.NF = 1;
    return r;
}

namespace {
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
}  // namespace

int Machine::RotRlc(int v) {
    return RotateFlags(CpuState, ParityTable, ((v << 1) | (v >> 7)) & 0xFF, v >> 7);
}
int Machine::RotRrc(int v) {
    return RotateFlags(CpuState, ParityTable, ((v >> 1) | (v << 7)) & 0xFF, v & 1);
}
int Machine::RotRl(int v) {
    return RotateFlags(CpuState, ParityTable, ((v << 1) | CpuState.CF) & 0xFF, v >> 7);
}
int Machine::RotRr(int v) {
    return RotateFlags(CpuState, ParityTable, (v >> 1) | (CpuState.CF << 7), v & 1);
}
int Machine::ShiftSla(int v) { return RotateFlags(CpuState, ParityTable, (v << 1) & 0xFF, v >> 7); }
int Machine::ShiftSra(int v) { return RotateFlags(CpuState, ParityTable, (v >> 1) | (v & 0x80), v & 1); }
int Machine::ShiftSrl(int v) { return RotateFlags(CpuState, ParityTable, v >> 1, v & 1); }

void Machine::BitTest(int v, int n) {
    auto& c = CpuState;
    c.SF = (n == 7 && (v & 0x80)) ? 1 : 0;
    c.ZF = (v & BitValue[n]) == 0;
    c.HF = 1;
    c.PF = c.ZF;
    c.NF = 0;
}

namespace {
// ADD HL/IX/IY,rr: only H, N and C change.
inline int Add16(Z80State& c, int reg, int v) {
    const int r = reg + v;
    c.HF = ((reg & 0x0FFF) + (v & 0x0FFF)) > 0x0FFF;
    c.NF = 0;
    c.CF = r > 0xFFFF;
    return r & 0xFFFF;
}
}  // namespace

void Machine::AddHL(int v) {
    const int r = Add16(CpuState, HL(), v);
    CpuState.H = r >> 8;
    CpuState.L = r & 0xFF;
}
void Machine::AddIX(int v) { CpuState.IX = Add16(CpuState, CpuState.IX, v); }
void Machine::AddIY(int v) { CpuState.IY = Add16(CpuState, CpuState.IY, v); }

void Machine::AdcHL(int v) {
    auto& c = CpuState;
    const int hl = HL();
    const int r = hl + v + c.CF;
    const int signedSum = static_cast<int16_t>(hl) + static_cast<int16_t>(v) + c.CF;
    c.HF = ((hl & 0x0FFF) + ((v + c.CF) & 0x0FFF)) > 0x0FFF;
    c.PF = signedSum < -32768 || signedSum > 32767;
    c.CF = r > 0xFFFF;
    c.SF = (r >> 15) & 1;
    c.ZF = (r & 0xFFFF) == 0;
    c.H = (r >> 8) & 0xFF;
    c.L = r & 0xFF;
}

void Machine::SbcHL(int v) {
    auto& c = CpuState;
    const int hl = HL();
    const int r = hl - v - c.CF;
    const int signedDiff = static_cast<int16_t>(hl) - static_cast<int16_t>(v) - c.CF;
    c.PF = signedDiff < -32768 || signedDiff > 32767;
    c.CF = r < 0;
    c.HF = c.CF;
    c.SF = (r >> 15) & 1;
    c.ZF = (r & 0xFFFF) == 0;
    c.NF = 1;
    c.H = (r >> 8) & 0xFF;
    c.L = r & 0xFF;
}

namespace {
// The Z80's decimal-adjust table: N, C, H and the nibble ranges choose the
// correction and the new carry.  Combinations it does not list change nothing.
struct DaaRow {
    int nf, cf, hf, hiMin, hiMax, loMin, loMax, add, newCf;
};
constexpr DaaRow kDaaTable[] = {
    {0, 0, 0, 0x0, 0x9, 0x0, 0x9, 0x00, 0}, {0, 0, 0, 0x0, 0x8, 0xA, 0xF, 0x06, 0},
    {0, 0, 1, 0x0, 0x9, 0x0, 0x3, 0x06, 0}, {0, 0, 0, 0xA, 0xF, 0x0, 0x9, 0x60, 1},
    {0, 0, 0, 0x9, 0xF, 0xA, 0xF, 0x66, 1}, {0, 0, 1, 0xA, 0xF, 0x0, 0x3, 0x66, 1},
    {0, 1, 0, 0x0, 0x2, 0x0, 0x9, 0x60, 1}, {0, 1, 0, 0x0, 0x2, 0xA, 0xF, 0x66, 1},
    {0, 1, 1, 0x0, 0x3, 0x0, 0x3, 0x66, 1}, {1, 0, 0, 0x0, 0x9, 0x0, 0x9, 0x00, 0},
    {1, 0, 1, 0x0, 0x8, 0x6, 0xF, 0xFA, 0}, {1, 1, 0, 0x7, 0xF, 0x0, 0x9, 0xA0, 1},
    {1, 1, 1, 0x6, 0xF, 0x6, 0xF, 0x9A, 1},
};
}  // namespace

void Machine::Daa() {
    auto& c = CpuState;
    const int hi = c.A >> 4, lo = c.A & 0x0F;
    for (const auto& row : kDaaTable) {
        if (row.nf == c.NF && row.cf == c.CF && row.hf == c.HF && hi >= row.hiMin &&
            hi <= row.hiMax && lo >= row.loMin && lo <= row.loMax) {
            c.A = (c.A + row.add) & 0xFF;
            c.CF = row.newCf;
            break;
        }
    }
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.PF = ParityTable[c.A];
}

namespace {
inline void DigitFlags(Z80State& c, const std::array<uint8_t, 256>& parity) {
    c.SF = Sign8(c.A);
    c.ZF = Zero8(c.A);
    c.HF = 0;
    c.PF = parity[c.A];
    c.NF = 0;
}
}  // namespace

void Machine::Rrd() {
    auto& c = CpuState;
    const int m = ReadMemory(HL());
    const int oldA = c.A;
    c.A = (c.A & 0xF0) + (m & 0x0F);
    WriteMemory(HL(), (m >> 4) + (oldA & 0x0F) * 16);
    DigitFlags(c, ParityTable);
}

void Machine::Rld() {
    auto& c = CpuState;
    const int m = ReadMemory(HL());
    const int oldA = c.A;
    c.A = (c.A & 0xF0) + (m >> 4);
    WriteMemory(HL(), ((m * 16) & 0xFF) + (oldA & 0x0F));
    DigitFlags(c, ParityTable);
}

int Machine::InRegC() {
    auto& c = CpuState;
    const int v = ReadPort(c.C);
    c.SF = Sign8(v);
    c.ZF = Zero8(v);
    c.HF = 0;
    c.PF = ParityTable[v];
    c.NF = 0;
    return v;
}

namespace {
inline void StepPair(int& high, int& low, int delta) {
    const int v = (high * 256 + low + delta) & 0xFFFF;
    high = v >> 8;
    low = v & 0xFF;
}
}  // namespace

void Machine::IncBC() { StepPair(CpuState.B, CpuState.C, 1); }
void Machine::IncDE() { StepPair(CpuState.D, CpuState.E, 1); }
void Machine::IncHL() { StepPair(CpuState.H, CpuState.L, 1); }
void Machine::DecBC() { StepPair(CpuState.B, CpuState.C, -1); }
void Machine::DecDE() { StepPair(CpuState.D, CpuState.E, -1); }
void Machine::DecHL() { StepPair(CpuState.H, CpuState.L, -1); }
void Machine::IncSP() { CpuState.SP = (CpuState.SP + 1) & 0xFFFF; }
void Machine::DecSP() { CpuState.SP = (CpuState.SP - 1) & 0xFFFF; }

void Machine::PushWord(int high, int low) {
    DecSP();
    WriteMemory(CpuState.SP, high);
    DecSP();
    WriteMemory(CpuState.SP, low);
}

void Machine::PopPC() {
    const int low = ReadMemory(CpuState.SP);
    IncSP();
    const int high = ReadMemory(CpuState.SP);
    IncSP();
    CpuState.PC = low + 256 * high;
}

void Machine::CallTo(int target) {
    const int ret = (CpuState.PC + 3) & 0xFFFF;
    PushWord(ret >> 8, ret & 0xFF);
    CpuState.PC = target;
}

void Machine::RstTo(int vector) {
    const int ret = (CpuState.PC + 1) & 0xFFFF;
    PushWord(ret >> 8, ret & 0xFF);
    CpuState.PC = vector;
}

void Machine::JumpRel(int d) { CpuState.PC = CpuState.PC + 2 + static_cast<int8_t>(d); }

}  // namespace lumidrax

// The rarer arithmetic helpers, out of line: F from a byte, the 16-bit ADC
// and SBC, DAA, RRD and RLD, IN r,(C), and the stack for the prefixed
// groups.  The common ones are inline in alu.h.
//
// ADC HL leaves N alone, and SBC HL copies the borrow into H.
#include "core/alu.h"
#include "core/pass_registers.h"

namespace lumidrax {

using alu::Sign8;
using alu::Zero8;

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

void Machine::PushWord(int high, int low) {
    MachineRegisters s(*this);
    stack::PushWord(s, high, low);
}

void Machine::PopPC() {
    MachineRegisters s(*this);
    stack::PopPC(s);
}

}  // namespace lumidrax

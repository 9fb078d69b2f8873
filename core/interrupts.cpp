// Power-on, reset and the acceptance of NMI and mode-1 interrupts.
//
// Requests are only flags; the run loop serves at most one of them at the
// start of a pass.  Modes 0 and 2 are not emulated: an interrupt in them
// stops the machine with a message.
#include "core/Machine.h"

namespace lumidrax {

Machine::Machine(Host& h) : host(h) {}

const char* PrefixText(Prefix p) {
    switch (p) {
        case Prefix::None: return "";
        case Prefix::CB: return "CB";
        case Prefix::ED: return "ED";
        case Prefix::DD: return "DD";
        case Prefix::FD: return "FD";
        case Prefix::DDCB: return "DDCB";
        case Prefix::FDCB: return "FDCB";
    }
    return "?";
}

void Machine::CpuPowerOn() {
    for (int n = 0; n < 16; ++n) BitValue[n] = 1 << n;
    // 1 marks an even number of set bits: 0x03 gives 1, 0x07 gives 0.
    for (int v = 0; v < 256; ++v) ParityTable[v] = (__builtin_popcount(v) % 2 == 0) ? 1 : 0;

    auto& c = CpuState;
    c.IX = c.IY = c.SP = 0xFFFF;
    c.A = c.B = c.C = c.D = c.E = c.H = c.L = c.F = 0xFF;
    c.A1 = c.B1 = c.C1 = c.D1 = c.E1 = c.H1 = c.L1 = c.F1 = 0xFF;
    c.I = c.R = c.PC = c.IFF1 = c.IFF2 = c.IM = 0;
    c.SF = c.ZF = c.YF = c.HF = c.XF = c.PF = c.NF = c.CF = 1;
    c.SF1 = c.ZF1 = c.YF1 = c.HF1 = c.XF1 = c.PF1 = c.NF1 = c.CF1 = 1;

    IoPorts.fill(0);

    OpcodeByte = 0;
    TStates = 0;
    ClockCycles = 0;
    PrefixState = Prefix::None;
    InstCount = 0;
    LastPC = 0;
}

// Unlike CpuPowerOn, leaves BC, DE, HL, IX, IY and the second register set as they were, and adds
// to TStates instead of clearing it. Halted is left to the caller.
void Machine::CpuReset() {
    auto& c = CpuState;
    c.A = 0xFF;
    c.F = 0xFF;
    c.IFF1 = c.IFF2 = 0;
    c.PC = 0;
    c.IM = 0;
    c.I = 0;
    c.R = 0;
    c.SP = 0xFFFF;
    TStates += 3;
    ResetRequest = NmiRequest = IntRequest = false;
}

// The high byte goes first, so the low byte ends at the lower address. The mask matters because PC
// is a plain int: stepping past a HALT at 0xFFFF makes it 0x10000, which is pushed as 0x0000.
void Machine::PushPC() {
    const int pc = CpuState.PC & 0xFFFF;
    DecSP();
    WriteMemory(CpuState.SP, pc >> 8);
    DecSP();
    WriteMemory(CpuState.SP, pc & 0xFF);
}

void Machine::AcceptNmi() {
    if (Halted) {
        Halted = false;
        CpuState.PC += 1;  // return after the HALT
    }
    PushPC();
    CpuState.PC = 0x0066;
    TStates += 11;
    CpuState.R += 1;
}

// Expects the caller to have checked IFF1 and stepped PC past a HALT, which AcceptNmi does for
// itself. Clearing both flip-flops keeps a further INT out until the program enables interrupts
// again.
void Machine::AcceptInt() {
    InterruptCount += 1;
    CpuState.IFF1 = CpuState.IFF2 = 0;
    PushPC();
    CpuState.PC = 0x0038;
    TStates += 11;
    CpuState.R += 1;
    IntRequest = false;
}

// Reset goes before NMI, and NMI before INT.
void Machine::ServeRequests() {
    auto& c = CpuState;
    if (ResetRequest) {
        ResetRequest = false;
        IntRequest = false;
        Halted = false;
        CpuReset();
    } else if (NmiRequest) {
        // Must come before IFF1 is cleared: IFF2 keeps the old state, from which RETN restores it.
        c.IFF2 = c.IFF1;
        c.IFF1 = 0;
        AcceptNmi();
    } else if (IntRequest && c.IFF1 == 1) {
        if (Halted) {
            Halted = false;
            c.PC += 1;
        }
        if (c.IM == 1) {
            AcceptInt();
        } else {
            host.ShowMessage("IM MODE 0 or 2 not allowed!", kAppTitle, MsgIcon::None, MsgButtons::Ok);
            RunState = 0;
        }
    }
    // Requests that were not served are dropped too, so an INT that meets IFF1 = 0 does not stay
    // pending here.
    ResetRequest = NmiRequest = IntRequest = false;
}

}  // namespace lumidrax

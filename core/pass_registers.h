// The three registers that every instruction changes: PC, the T-state count
// and R.  The unprefixed group, the stack helpers and the charge are written
// over a holder of them, so that the run loop can keep them in the host's
// registers from one pass to the next instead of storing and reloading them
// in the Machine around every instruction.
//
// MachineRegisters holds them in the Machine itself (single steps, the
// prefixed groups, interrupt acceptance), where Store() and Load() have
// nothing to do.  LoopRegisters is the run loop's own copy: Store() writes it
// back before anything out of line may look at the machine, Load() reads it
// again afterwards.  Reads of memory call out
// of line without either (a paged slot read looks at no register).
#pragma once

#include "core/Machine.h"

namespace lumidrax {

struct MachineRegisters {
    explicit MachineRegisters(Machine& machine)
        : m(machine), PC(machine.CpuState.PC), TStates(machine.TStates), R(machine.CpuState.R) {}

    Machine& m;
    int& PC;
    int32_t& TStates;
    int& R;

    void Store() {}
    void Load() {}
    [[gnu::always_inline]] void Write(int address, int value) { m.WriteMemory(address, value); }
};

struct LoopRegisters {
    explicit LoopRegisters(Machine& machine) : m(machine) { Load(); }

    Machine& m;
    int PC = 0;
    int32_t TStates = 0;
    int R = 0;
    // What the pass itself keeps: the run loop's counters.
    int32_t InstCount = 0, LastPC = 0, SoundItCountdown = 0;

    [[gnu::always_inline]] void Store() {
        m.CpuState.PC = PC;
        m.TStates = TStates;
        m.CpuState.R = R;
        m.InstCount = InstCount;
        m.LastPC = LastPC;
        m.SoundItCountdown = SoundItCountdown;
    }
    [[gnu::always_inline]] void Load() {
        PC = m.CpuState.PC;
        TStates = m.TStates;
        R = m.CpuState.R;
        InstCount = m.InstCount;
        LastPC = m.LastPC;
        SoundItCountdown = m.SoundItCountdown;
    }

    [[gnu::always_inline]] void Write(int address, int value) {
        if (m.WriteMappedSlot(address, value)) [[likely]]
            return;
        Store();
        m.WritePagedSlot(address, static_cast<uint8_t>(value));
        Load();
    }
};

}  // namespace lumidrax

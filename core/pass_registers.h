// The three registers that every instruction changes: PC, the T-state count
// and R (and, in the run loop, the instruction count).  The instruction groups, the stack helpers and the charge are
// written over a holder of them, so that the run loop can keep them in the
// host's registers from one pass to the next instead of storing and
// reloading them in the Machine around every instruction.
//
// MachineRegisters holds them in the Machine itself (the groups' out-of-line
// entry points Machine::RunUnprefixed, RunCb ..., interrupt acceptance), where Store()
// and Load() have nothing to do.  LoopRegisters is the run loop's own copy:
// Store() writes it back before anything out of line may look at the
// machine, Load() reads it again afterwards (Reload() between passes).
// Reads of memory call out of line without either (a paged slot read looks
// at no register).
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
    [[gnu::always_inline]] uint8_t Read(int& address) { return m.ReadMemory(address); }
    [[gnu::always_inline]] uint8_t Read(const int& address) { return m.ReadMemory(address); }
    [[gnu::always_inline]] void Write(int address, int value) { m.WriteMemory(address, value); }
};

struct LoopRegisters {
    explicit LoopRegisters(Machine& machine) : m(machine) { Reload(); }

    Machine& m;
    int PC = 0;
    int32_t TStates = 0;
    int R = 0;
    int64_t InstCount = 0;  // the machine's, counted here between out-of-line calls
    // The sound generator's countdown as the T-state at which it runs out.  The
    // countdown counts the instructions' own T-states, from stepStart on:
    // the machine's sound.ItCountdown is soundAt - stepStart.
    int32_t stepStart = 0, soundAt = 0;
    // Copies of what only out-of-line code changes: the slot map of the
    // paging latch, and in one word (a register, not four) whether the loop
    // goes on, whether the pass begins out of line (a request waits or a
    // prefix is pending), whether it ends with rare work (an interrupt in
    // the latch of port 0x59, or an observer attached: "Debug" on) and which.
    const SlotMap* slots = nullptr;
    static constexpr uint32_t kRunning = 1, kBeforeFetch = 2, kInterruptLine = 4, kDebug = 8,
                              kAfterPass = kInterruptLine | kDebug;
    uint32_t watch = 0;
    bool Watching(uint32_t bits) const { return (watch & bits) != 0; }

    [[gnu::always_inline]] void Store() {
        m.CpuState.PC = PC;
        m.TStates = TStates;
        m.CpuState.R = R;
        m.InstCount = InstCount;
        m.sound.ItCountdown = soundAt - stepStart;
    }
    [[gnu::always_inline]] void Load() {
        PC = m.CpuState.PC;
        TStates = m.TStates;
        R = m.CpuState.R;
        InstCount = m.InstCount;
        soundAt = m.sound.ItCountdown + stepStart;
        slots = &m.CurrentSlotMap();
        watch = (m.RunState == 1 && !m.EndRequested ? kRunning : 0) |
                ((m.ResetRequest | m.NmiRequest | m.IntRequest | (m.PrefixState != Prefix::None)) ? kBeforeFetch : 0) |
                ((m.IoPorts[0x59] & 0x1F) != 0x1F ? kInterruptLine : 0) | (m.Observer ? kDebug : 0);
    }
    // A further step of the instruction: the T-states before it are not counted.
    [[gnu::always_inline]] void StartStep() {
        soundAt += TStates - stepStart;
        stepStart = TStates;
    }
    // Between passes: what the countdown counts starts at the machine's T-states.
    [[gnu::always_inline]] void Reload() {
        stepStart = m.TStates;
        Load();
    }

    [[gnu::always_inline]] uint8_t Read(int& address) { return m.ReadMemory(address, *slots); }
    [[gnu::always_inline]] uint8_t Read(const int& address) {
        int a = address;
        return Read(a);
    }
    [[gnu::always_inline]] void Write(int address, int value) {
        if (m.WriteMappedSlot(address, value, *slots)) [[likely]]
            return;
        Store();
        m.WritePagedSlot(address, static_cast<uint8_t>(value));
        Load();
    }
};

}  // namespace lumidrax

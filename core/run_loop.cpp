// The run loop: one pass per emulated instruction, a frame every 62,500
// T-states (20 ms of the 3.125 MHz Z80).
//
// Window events run only at frame ends, so no handler ever sees an
// instruction half done.  Frames are paced to absolute deadlines, frame n of
// a paced run due n x 20 ms after its first, so a late wake-up is made up by
// the next frames instead of lost for good.  Pacing sleeps in 10 ms slices,
// then sleeps to the last tenth of a millisecond before the deadline and
// spins only that, so a paced emulator does not burn a core (a sleep ends
// some 50 us late).  The pass is the hot path: every instruction group runs
// inside it, everything rare (requests, frame end, breakpoints, the Z80
// monitor) out of line.
#include "core/group_unprefixed.h"
#include "core/group_cb.h"
#include "core/group_index.h"
#include "core/group_index_cb.h"
#include "core/group_ed.h"

namespace lumidrax {

namespace {
constexpr double kFrameMs = 20;
constexpr double kSpinMs = 0.1;  // the last stretch before a deadline, spun
// A frame this late is caught up by running the next ones unpaced; later
// than this (a stop in a debugger, SIGSTOP, a modal box) the schedule starts
// afresh, so the machine does not race to make up seconds.  Five frames are
// one block of the sound card's hand-over.
constexpr double kMaxLagMs = 5 * kFrameMs;
}  // namespace

// Inlined into RunLoop, so that the loop keeps PC, the T-states, R, the sound
// countdown and its checks in the host's registers between passes
// (core/pass_registers.h); everything out of line gets them stored first and
// read back after.
[[gnu::always_inline]] inline void Machine::OnePass(LoopRegisters& s) {
    s.InstCount += 1;
    LastPC = s.PC;

    // The sound generator's countdown counts from where the instruction's
    // last step begins: interrupt acceptance and the prefix bytes before it
    // are not counted.
    bool fetchHere = true;
    if (s.Watching(LoopRegisters::kBeforeFetch)) [[unlikely]] {
        s.Store();
        if (PrefixState == Prefix::None) {
            ServeRequests();
            s.Reload();
        } else {
            s.stepStart = ServeAndDispatch();
            s.Load();
            fetchHere = false;
        }
    }
    if (fetchHere) {
        OpcodeByte = s.Read(s.PC);
        const Prefix opened = ExecuteUnprefixed(s);
        // The steps after the prefix run here, DD CB and FD CB included; what
        // a step leaves pending otherwise (the Z80 monitor's answer) out of line.
        if (opened != Prefix::None) {
            s.StartStep();
            OpcodeByte = s.Read(s.PC);
            switch (opened) {
                case Prefix::CB: ExecuteCb(s); break;
                case Prefix::ED: ExecuteEd(s); break;
                case Prefix::DD: ExecuteIndex<IndexRegister::IX>(s); break;
                default: ExecuteIndex<IndexRegister::IY>(s); break;
            }
            // The opcode of DD CB d op lies one byte on, of FD CB d op two.
            if (PrefixState == Prefix::DDCB || PrefixState == Prefix::FDCB) {
                s.StartStep();
                s.PC &= 0xFFFF;  // as every step's fetch leaves it
                const bool ix = PrefixState == Prefix::DDCB;
                OpcodeByte = s.Read(s.PC + (ix ? 1 : 2));
                if (ix) ExecuteIndexBits<IndexRegister::IX>(s);
                else ExecuteIndexBits<IndexRegister::IY>(s);
            }
        }
        if (opened != Prefix::None && PrefixState != Prefix::None) {
            s.Store();
            s.stepStart = FinishPrefixed();
            s.Load();
        }
    }
    // The loop goes on unless something out of line stopped it.
    if (!s.Watching(LoopRegisters::kRunning) && EndRequested) return;

    if (s.R > 255) s.R -= 256;

    s.stepStart = s.TStates;  // the countdown has counted the instruction
    if (s.TStates >= s.soundAt) {
        s.Store();
        SoundTimerExpired();
        s.Reload();
    }

    if (s.TStates > kFrameTStates) {
        s.Store();
        FrameEnd();
        s.Reload();
        if (EndRequested) return;
    }

    if (s.Watching(LoopRegisters::kAfterPass)) [[unlikely]] {
        if (s.Watching(LoopRegisters::kInterruptLine)) {
            IntRequest = true;
            s.watch |= LoopRegisters::kBeforeFetch;
        }
        if (Observer) {
            s.Store();
            Observer->AfterPass(*this);
            s.Reload();
        }
    }

    if (LastPC != lastHistoryPc_) {
        PcHistory.Push(LastPC);
        lastHistoryPc_ = LastPC;
    }
}

void Machine::Pass() {
    LoopRegisters s(*this);
    OnePass(s);
    s.Store();
}

RunResult Machine::RunLoop() {
    if (inRunLoop_) return RunResult::Stopped;  // a nested Run is refused
    inRunLoop_ = true;
    lastHistoryPc_ = 0;
    pacedBefore_ = false;
    if (RunState != 1 || EndRequested) Pass();  // entered stopped: one pass all the same
    LoopRegisters s(*this);
    while (s.Watching(LoopRegisters::kRunning)) OnePass(s);
    s.Store();
    inRunLoop_ = false;
    if (EndRequested) return RunResult::EndProgram;
    host.RunLoopStopped();
    host.MonitorRedraw();
    return RunResult::Stopped;
}

// A pass that begins with a pending prefix, out of line: a waiting request
// served, then the instruction to its end.  Returns the T-states where its
// last step began.
int32_t Machine::ServeAndDispatch() {
    if (ResetRequest | NmiRequest | IntRequest) ServeRequests();
    int32_t stepStart = TStates;
    OpcodeByte = ReadMemory(CpuState.PC);
    DispatchPrefixed();
    if (PrefixState != Prefix::None && !EndRequested) stepStart = FinishPrefixed();
    return stepStart;
}

// The prefixed steps of an instruction; the T-states where the last one began.
int32_t Machine::FinishPrefixed() {
    int32_t stepStart = TStates;
    while (PrefixState != Prefix::None && !EndRequested) {
        stepStart = TStates;
        OpcodeByte = ReadMemory(CpuState.PC);
        DispatchPrefixed();
    }
    return stepStart;
}

// OpcodeByte holds the byte at PC; the CB forms take their opcode from further on.
// With no prefix pending, the byte is an unprefixed opcode.
void Machine::DispatchPrefixed() {
    switch (PrefixState) {
        case Prefix::None: RunUnprefixed(); return;
        case Prefix::CB: RunCb(); return;
        case Prefix::ED: RunEd(); return;
        case Prefix::DD: RunIx(); return;
        case Prefix::FD: RunIy(); return;
        case Prefix::FDCB:
            OpcodeByte = ReadMemory(CpuState.PC + 2);
            RunIyCb();
            return;
        case Prefix::DDCB:
            OpcodeByte = ReadMemory(CpuState.PC + 1);
            RunIxCb();
            return;
    }
    EndWithMessage(std::string(PrefixText(PrefixState)) + "=Unknown prefix", "CPU ERROR!", MsgIcon::None);
}

// With no handler attached no one can be asked: the program ends as a
// "Cancel" would end it, and PC, PrefixState and the T-states stay on the
// opcode for the caller to see.
void Machine::UnknownOpcode() {
    if (OnUnknownOpcode) {
        OnUnknownOpcode(*this);
        return;
    }
    RunState = 0;
    EndRequested = true;
}

void Machine::SoundTimerExpired() {
    sound.RestartTimer(IoPorts);
    if (options.soundInterruptOn && (IoPorts[0x05] & 0x20)) IoPorts[0x59] &= ~0x10;
}

void Machine::FrameEnd() {
    ClockCycles += kFrameTStates;
    sound.FrameUpdate(IoPorts, options.SoundOn);
    if (sound.Record) ReportCutRecordings();
    for (const auto& card : Slots)
        if (card) card->FrameEnd();
    host.DoEvents();
    if (EndRequested) return;
    lightPen.LatchInto(CrtcRegs);
    if (options.SpeedMode != Speed::Fast) {
        PaceFrame();
        pacedBefore_ = true;
    } else {
        pacedBefore_ = false;
    }
    if (options.frameInterruptOn) IoPorts[0x59] &= ~0x10;
    TStates -= kFrameTStates;
}

// The first paced frame of a call, and the first after "Fast", does not wait:
// it starts the schedule.
void Machine::PaceFrame() {
    const double now = host.NowMs();
    frameDueMs_ += kFrameMs;
    if (!pacedBefore_ || now - frameDueMs_ > kMaxLagMs) {
        frameDueMs_ = now;
        return;
    }
    double ahead = frameDueMs_ - now;
    while (ahead > 10) {
        host.SleepMs(10);
        ahead = frameDueMs_ - host.NowMs();
    }
    if (ahead > kSpinMs) host.SleepMs(ahead - kSpinMs);
    while (host.NowMs() < frameDueMs_) {
    }
}

void Machine::StopWithMessage(const std::string& text) {
    host.ShowMessage(text, kAppTitle, MsgIcon::None, MsgButtons::Ok);
    RunState = 0;
}

void Machine::EndWithMessage(const std::string& text, const std::string& caption, MsgIcon icon) {
    host.ShowMessage(text, caption, icon, MsgButtons::Ok);
    RunState = 0;
    EndRequested = true;
}

}  // namespace lumidrax

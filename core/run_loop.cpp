// The run loop: one pass per emulated instruction, a frame every 62,500
// T-states (20 ms of the 3.125 MHz Z80).
//
// Window events run only at frame ends, so no handler ever sees an
// instruction half done.  Pacing sleeps in 10 ms slices, then sleeps to the
// last millisecond of the 20 ms frame and spins only that, so a paced
// emulator does not burn a core.
#include "core/Machine.h"

namespace lumidrax {

RunResult Machine::RunLoop() {
    if (inRunLoop_) return RunResult::Stopped;  // a nested Run is refused
    inRunLoop_ = true;
    lastHistoryPc_ = 0;
    pacedBefore_ = false;
    do {
        Pass();
    } while (RunState == 1 && !EndRequested);
    inRunLoop_ = false;
    if (EndRequested) return RunResult::EndProgram;
    host.RunLoopStopped();
    host.MonitorRedraw();
    return RunResult::Stopped;
}

void Machine::Pass() {
    auto& c = CpuState;
    InstCount += 1;
    LastPC = c.PC;

    if (ResetRequest || NmiRequest || IntRequest) ServeRequests();

    int32_t stepStart;
    do {
        stepStart = TStates;
        OpcodeByte = ReadMemory(c.PC);
        switch (PrefixState) {
            case Prefix::None: xx(); break;
            case Prefix::CB: xxCB(); break;
            case Prefix::ED: xxED(); break;
            case Prefix::DD: xxDD(); break;
            case Prefix::FD: xxFD(); break;
            case Prefix::FDCB:
                OpcodeByte = ReadMemory(c.PC + 2);
                xxFDCB();
                break;
            case Prefix::DDCB:
                OpcodeByte = ReadMemory(c.PC + 1);
                xxDDCB();
                break;
            default:
                EndWithMessage(std::string(PrefixText(PrefixState)) + "=Unknown prefix", "CPU ERROR!",
                               MsgIcon::None);
                return;
        }
        if (EndRequested) return;
    } while (PrefixState != Prefix::None);

    if (c.R > 255) c.R -= 256;

    SoundItCountdown -= TStates - stepStart;
    if (SoundItCountdown < 1) {
        RestartSoundTimer();
        if (IntEnabled && (IoPorts[0x05] & 0x20)) IoPorts[0x59] &= ~0x10;
    }

    if (TStates > kFrameTStates) {
        ClockCycles += kFrameTStates;
        SoundFrameUpdate();
        SaaFrameUpdate();
        host.DoEvents();
        if (EndRequested) return;
        LPENRefresh();
        if (SpeedMode != Speed::Fast) {
            // The first paced frame of a call, and the first after "Fast", does not wait.
            if (pacedBefore_) {
                double elapsed = host.NowMs() - lastFrameMs_;
                while (elapsed < 10) {
                    host.SleepMs(10);
                    elapsed = host.NowMs() - lastFrameMs_;
                }
                if (elapsed < 19) host.SleepMs(19 - elapsed);
                while (host.NowMs() - lastFrameMs_ < 20) {
                }
            }
            lastFrameMs_ = host.NowMs();
            pacedBefore_ = true;
        } else {
            pacedBefore_ = false;
        }
        if (IntEnable) IoPorts[0x59] &= ~0x10;
        TStates -= kFrameTStates;
    }

    if ((IoPorts[0x59] & 0x1F) != 0x1F) IntRequest = true;

    if (DebugChecks) {
        if (AddressBreakOn && AddressBreak == c.PC) {
            RunState = 0;
            host.MonitorRedraw();
        }
        if (CountBreakOn && CountBreak == InstCount) {
            RunState = 0;
            host.MonitorRedraw();
        }
    }

    if (LastPC != lastHistoryPc_) {
        for (int i = 0; i < kPcHistoryLength - 1; ++i) PcHistory[i] = PcHistory[i + 1];
        PcHistory[kPcHistoryLength - 1] = LastPC;
        lastHistoryPc_ = LastPC;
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

// The host of LUMIDRAX: the core's messages become modal message boxes,
// "let pending window events run" is one pass of Qt's event processing, and
// the clock is the monotonic one.  The run loop runs on the window thread,
// so every menu, key and timer acts between two frames.
#pragma once

#include "core/Host.h"

namespace lumidrax {

struct AppWindows;

class QtHost : public Host {
public:
    MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                          MsgButtons buttons) override;
    void DoEvents() override;
    double NowMs() override;
    void SleepMs(double ms) override;
    // Until the audio layer plays it, a beep only takes its time.
    void Tone(int hz, int ms) override;
    void MonitorRedraw() override;
    void RunLoopStopped() override;

    AppWindows* windows = nullptr;  // the monitor's hooks live there
};

}  // namespace lumidrax

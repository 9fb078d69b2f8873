// The host of lumidrax-headless: messages go to stderr with their caption,
// the CPU-error dialog is answered from the command line, the clock is real.
#pragma once

#include <cstdint>

#include "core/Host.h"

namespace lumidrax {

class Machine;

class HeadlessHost : public Host {
public:
    MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                          MsgButtons buttons) override;
    void DoEvents() override;
    double NowMs() override;
    void SleepMs(double ms) override;
    void Tone(int, int) override {}

    Machine* machine = nullptr;
    MsgAnswer missingOpAnswer = MsgAnswer::Cancel;
    int64_t frameLimit = -1;  // stop after this many frame ends; -1 = no limit
    int64_t frames = 0;
};

}  // namespace lumidrax

// A host for benchmarks: no messages, no events, no clock, no sound.
#pragma once

#include "core/Host.h"

namespace lumidrax {

class QuietHost : public Host {
public:
    MsgAnswer ShowMessage(std::string_view, std::string_view, MsgIcon, MsgButtons) override {
        return MsgAnswer::Ok;
    }
    void DoEvents() override {}
    double NowMs() override { return 0; }
    void SleepMs(double) override {}
    void Tone(int, int) override {}
};

}  // namespace lumidrax

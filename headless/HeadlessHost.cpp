#include "headless/HeadlessHost.h"

#include <cstdio>
#include <string>

#include "core/Machine.h"
#include "platform/posix_time.h"

namespace lumidrax {

MsgAnswer HeadlessHost::ShowMessage(std::string_view text, std::string_view caption, MsgIcon,
                                    MsgButtons buttons) {
    std::string line(text);
    for (auto& ch : line)
        if (ch == '\r') ch = ' ';
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(caption.size()), caption.data(), line.c_str());
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : missingOpAnswer;
}

void HeadlessHost::DoEvents() {
    ++frames;
    if (frameLimit >= 0 && frames >= frameLimit && machine) machine->RunState = 0;
}

double HeadlessHost::NowMs() { return MonotonicMs(); }
void HeadlessHost::SleepMs(double ms) { SleepPrecise(ms); }

}  // namespace lumidrax

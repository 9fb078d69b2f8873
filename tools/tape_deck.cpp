/*
 * Pressing a transport button or loading a file rewinds the tape and zeroes the tick count. A
 * button also leaves an impulse that later TimerTick calls spend, so the reels move only on ticks.
 * The counter and picture are derived from that state without changing it.
 */
#include "tools/tape_deck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace lumidrax {

bool TapeDeck::Button(int button, Tape& tape) {
    // Rewind, play and fast forward all rewind the input tape; they differ
    // only in how the reels spin.  The first button does nothing.
    constexpr int kImpulse[] = {0, -40, 10, 40};
    if (button >= 1 && button <= 3) {
        tape.Rewind();
        Ticks = 0;
        SpinImpulse = kImpulse[button];
    }
    return button == 4;
}

std::string TapeDeck::LoadFromList(Tape& tape, const std::filesystem::path& folder,
                                   const std::string& fileName) {
    tape.Open(folder / fileName);
    tape.Rewind();
    Ticks = 0;
    std::string label = fileName;
    // tolower is undefined for negative char values, hence the unsigned cast.
    for (auto& ch : label) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return label;
}

void TapeDeck::TimerTick(bool motorRunning) {
    if (motorRunning) {
        ReelSpeed = 2;
        ++Ticks;
    } else {
        ReelSpeed = 0;
    }
    // Integer division steps the impulse: 40 adds 4, 39 adds 3, and below 10 adds nothing.
    ReelPosition += ReelSpeed / 10.0f + static_cast<float>(SpinImpulse / 10);
    // One wrap suffices while a tick moves less than 5; the largest step here is 4.2.
    if (ReelPosition > 5) ReelPosition -= 5;
    if (ReelPosition < 0) ReelPosition += 5;
    if (SpinImpulse > 0) --SpinImpulse;
    if (SpinImpulse < 0) ++SpinImpulse;
}

std::string TapeDeck::CounterText() const {
    char text[16];
    // 125 ticks show as 0002.
    std::snprintf(text, sizeof text, "%04d", Ticks / 50);
    return text;
}

int TapeDeck::ReelPicture() const {
    return std::clamp(static_cast<int>(std::nearbyint(ReelPosition)), 0, kReelPictures - 1);
}

}  // namespace lumidrax

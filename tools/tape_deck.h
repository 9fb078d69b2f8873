// The tape window's cassette deck: its buttons, its counter and its turning
// reels.  The deck is not the machine: it rewinds and loads the machine's
// tape and watches the motor bit of port 0x05, ticked by the window's timer.
//
// How to use:
//   TapeDeck deck;
//   deck.TimerTick(machine.IoPorts[0x05] & Tape::kMotorBit);  // every 10 ms
//   show(deck.CounterText(), deck.ReelPicture());
#pragma once

#include <filesystem>
#include <string>

#include "core/tape.h"

namespace lumidrax {

struct TapeDeck {
    static constexpr int kReelPictures = 6;

    int Ticks = 0;           // 10 ms ticks while the motor runs
    float ReelPosition = 0;  // 0 <= position <= 5
    int ReelSpeed = 0;       // 0 or 2
    int SpinImpulse = 0;     // decays towards 0

    // The deck's buttons 0..4, left to right; true when the file list is to be shown.
    bool Button(int button, Tape& tape);
    // Double-click in the file list: the file of the folder becomes the
    // rewound input tape; returns the deck's new label.
    std::string LoadFromList(Tape& tape, const std::filesystem::path& folder, const std::string& fileName);
    void TimerTick(bool motorRunning);  // every 10 ms
    std::string CounterText() const;
    int ReelPicture() const;  // 0..5
};

}  // namespace lumidrax

// What the main window's status bar says about the running machine: the
// emulated speed in per cent of the real TVC, "Paused" while "Pause" is
// marked, and whether the tape motor and a floppy drive's motor run.
#pragma once

#include <cstdint>
#include <string>

namespace lumidrax {

class Machine;

struct StatusLine {
    std::string speed;  // "100 %", "Paused", or "" before any time has passed
    bool tapeMotor = false;
    bool diskActive = false;
};

// tStates: the T-states the machine ran in the last ms milliseconds of real time.
StatusLine MakeStatusLine(const Machine& m, int64_t tStates, double ms);

}  // namespace lumidrax

// The machine's frame: the run loop ends one, and the units that count time
// within it (the sound slots, the tape's edges, the border lines) reckon by it.
#pragma once

namespace lumidrax {

constexpr int kFrameTStates = 62500;  // 20 ms of a 3.125 MHz Z80

}  // namespace lumidrax

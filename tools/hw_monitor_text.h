// The hardware monitor's views as plain text, frame by frame as the window
// "HW Monitor" shows them, for scripts and the headless runner.
//
//   std::fputs(HwMonitorText(m).c_str(), stdout);
//
// A green or red label is named with its colour; a box the window colours
// carries its colour after the value.
#pragma once

#include <string>

#include "core/Machine.h"

namespace lumidrax {

std::string HwMonitorText(const Machine& m);

}  // namespace lumidrax

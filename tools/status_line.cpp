#include "tools/status_line.h"

#include <algorithm>
#include <cmath>

#include "cards/floppy.h"
#include "core/Machine.h"

namespace lumidrax {

namespace {
constexpr double kTStatesPerMs = 3125;  // the TVC's 3.125 MHz Z80
}  // namespace

StatusLine MakeStatusLine(const Machine& m, int64_t tStates, double ms) {
    StatusLine line;
    if (m.options.SpeedItems.Pause) line.speed = "Paused";
    else if (ms > 0)
        line.speed = std::to_string(std::lround(100 * static_cast<double>(tStates) / (kTStatesPerMs * ms))) + " %";
    line.tapeMotor = (m.IoPorts[0x05] & 0x40) != 0;
    line.diskActive = m.options.IoCards[kFloppySlot] &&
                      std::any_of(m.Floppy().DriveMotor.begin(), m.Floppy().DriveMotor.end(),
                                  [](uint8_t motor) { return motor != 0; });
    return line;
}

}  // namespace lumidrax

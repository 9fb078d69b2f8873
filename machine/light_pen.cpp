// The light pen: the mouse over the TVC picture stands for the pen.  The
// video controller counts 64 character addresses per row of 20 picture
// pixels (a row of 10 TVC lines, each shown twice) and 8 pixels per address.
#include <cmath>

#include "core/Machine.h"

namespace lumidrax {

void Machine::LightPenMove(double x, double y) {
    const long px = std::lround(x), py = std::lround(y);
    if (px < 0 || py < 0) return;
    const long address = (py / 20) * 64 + px / 8;
    LightPenHigh = static_cast<int>(address / 256);
    LightPenLow = static_cast<int>(address - 256 * LightPenHigh);
}

// At every frame end: a TVC program sees a pen move only from the next frame on.
void Machine::LPENRefresh() {
    CrtcRegs[16] = LightPenHigh;
    CrtcRegs[17] = LightPenLow;
}

}  // namespace lumidrax

/*
 * Turns a picture position into a character address, kept in two parts until they are copied into
 * the CRTC registers.
 */
#include "core/light_pen.h"

#include <cmath>

namespace lumidrax {

void LightPen::Move(double x, double y) {
    const long px = std::lround(x), py = std::lround(y);
    if (px < 0 || py < 0) return;
    // (100, 100) gives 5 * 64 + 12 = 332: High 1, Low 76.
    const long address = (py / 20) * 64 + px / 8;
    High = static_cast<int>(address / 256);
    Low = static_cast<int>(address - 256 * High);
}

void LightPen::LatchInto(std::array<int32_t, 19>& crtcRegs) const {
    crtcRegs[16] = High;
    crtcRegs[17] = Low;
}

}  // namespace lumidrax

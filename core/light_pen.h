// The light pen: the mouse over the TVC picture stands for the pen.  The
// video controller counts 64 character addresses per row of 20 picture
// pixels (a row of 10 TVC lines, each shown twice) and 8 pixels per address.
#pragma once

#include <array>
#include <cstdint>

namespace lumidrax {

struct LightPen {
    // The pen address from the last mouse move over the picture, high and low part.
    int High = 0, Low = 0;
    // A mouse move at (x, y) picture pixels; moves off the picture are ignored.
    void Move(double x, double y);
    // At every frame end, into CRTC registers 16 and 17: a TVC program sees
    // a pen move only from the next frame on.
    void LatchInto(std::array<int32_t, 19>& crtcRegs) const;
};

}  // namespace lumidrax

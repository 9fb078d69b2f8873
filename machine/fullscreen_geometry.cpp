/*
 * Sizes and centres the full-screen picture and maps positions back from it, as pure arithmetic
 * without state.
 */
#include "machine/fullscreen_geometry.h"

#include <cmath>

namespace lumidrax {

namespace {
// Rounding before the cut keeps a product just below a multiple of 8 from losing a whole step;
// 614.4 gives 608.
int DownToEight(double v) { return 8 * (static_cast<int>(std::lround(v)) / 8); }
}  // namespace

PictureRect FullScreenPicture(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
    PictureRect r{};
    r.height = DownToEight(0.8 * screenHeight);
    r.width =
        windowHeight > 0 ? DownToEight(static_cast<double>(windowWidth) * screenHeight / windowHeight) : 0;
    r.top = (screenHeight - r.height) / 2;
    r.left = (screenWidth - r.width) / 2;
    return r;
}

PicturePoint ToMainPicture(double x, double y, int mainWidth, int mainHeight, int fullWidth, int fullHeight) {
    // LightPenMove ignores negative positions.
    if (fullWidth <= 0 || fullHeight <= 0) return {-1, -1};
    return {x * mainWidth / fullWidth, y * mainHeight / fullHeight};
}

}  // namespace lumidrax

// Where the full-screen view puts the TVC picture.  Its height is 80 % of
// the screen's, its width the main window's width scaled to the screen's
// height; both are cut down to a multiple of 8, and the picture is centred.
#pragma once

namespace lumidrax {

struct PictureRect {
    int left, top, width, height;
};

// screen*: inner size of the full-screen window; window*: the main window's client size.
PictureRect FullScreenPicture(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// A position over the full-screen picture as a position over the main picture.
struct PicturePoint {
    double x, y;
};
PicturePoint ToMainPicture(double x, double y, int mainWidth, int mainHeight, int fullWidth, int fullHeight);

}  // namespace lumidrax

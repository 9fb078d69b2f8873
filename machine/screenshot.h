// The main window's picture area as the user sees it: the border strips
// across the whole width, the TVC picture at (32, 32) over them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/Machine.h"

namespace lumidrax {

constexpr int kWindowImageWidth = 576;  // 288 border line pairs tall, as wide
constexpr int kWindowImageHeight = 576;
constexpr int kPictureLeft = 32, kPictureTop = 32;

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel, row by row
};

// Composes video.ScreenBits (video.PictureHeight lines) over the border strips
// of the last video.DrawBorder; without strips the window's dark grey shows instead.
RgbImage MainWindowImage(const Machine& m, const std::array<uint32_t, 288>* strips);

// Each pixel as a factor x factor square (the window's zoom).
RgbImage Enlarged(const RgbImage& image, int factor);
// Each factor x factor square as one pixel of its average colour; the
// rows and columns past the last whole square are left out.
RgbImage Reduced(const RgbImage& image, int factor);

}  // namespace lumidrax

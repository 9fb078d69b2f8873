// The TVC's colours: the 16-colour palette, the palette latches of the 2- and
// 4-colour modes and the border byte.  A colour is the word 0x00RRGGBB.
#pragma once

#include <cstdint>

namespace lumidrax {

constexpr uint32_t Pixel(int red, int green, int blue) {
    return static_cast<uint32_t>(red << 16 | green << 8 | blue);
}

// The 16-colour palette, by index blue + 2 x green + 4 x red + 8 x intensity.
constexpr uint32_t kColours16[16] = {
    Pixel(0, 0, 0),       Pixel(0, 0, 128),   Pixel(0, 128, 0),   Pixel(0, 128, 128),
    Pixel(128, 0, 0),     Pixel(128, 0, 128), Pixel(128, 128, 0), Pixel(192, 192, 192),
    Pixel(128, 128, 128), Pixel(0, 0, 255),   Pixel(0, 255, 0),   Pixel(0, 255, 255),
    Pixel(255, 0, 0),     Pixel(255, 0, 255), Pixel(255, 255, 0), Pixel(255, 255, 255),
};

// A palette register (2- and 4-colour modes) holds I.G.R.B on the even bits;
// intensity doubles each channel that is on.
constexpr uint32_t PaletteColour(int p) {
    const int k = (p & 0x40) ? 2 : 1;
    return Pixel((p & 0x04) ? 124 * k : 0, (p & 0x10) ? 112 * k : 0, (p & 0x01) ? 127 * k : 0);
}

// The border byte holds I.G.R.B on the odd bits: its index into kColours16.
constexpr int BorderColourIndex(int value) {
    return ((value >> 1) & 1) + 4 * ((value >> 3) & 1) + 2 * ((value >> 5) & 1) + 8 * ((value >> 7) & 1);
}

}  // namespace lumidrax

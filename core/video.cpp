// The TVC shows 256 lines of 64 bytes; each byte becomes 8 frame-buffer
// pixels whatever the mode (8 pixels of 1, 4 of 2 or 2 of 4 pixels width),
// and each line is shown twice, so the 16 KB page fills 512 x 512 pixels.
// A pixel is the word 0x00RRGGBB, stored little-endian: blue, green, red, pad.
#include "core/video.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/palette.h"

namespace lumidrax {

namespace {

static_assert(std::endian::native == std::endian::little,
              "ScreenBits pixels are stored as little-endian words");

constexpr int kVideoRows = 256;
constexpr int kVideoRowBytes = 64;
constexpr int kPixelsPerLine = 512;
constexpr int kLineBytes = kPixelsPerLine * 4;
constexpr int kVideoPageMask = Video::kPageBytes - 1;
constexpr int kBorderLineTStates = 218;  // one border line pair
constexpr int kMaxPictureHeight = 512;   // the lines ScreenBits holds

// 16-colour mode: the left pixel of a byte is I.G.R.B on the odd bits, the
// right one on the even bits.  Intensity on black stays black.
constexpr uint32_t Colour16(int byte, int shift) {
    const int v = byte >> shift;
    const int index = (v & 1) + 2 * ((v >> 4) & 1) + 4 * ((v >> 2) & 1);
    return kColours16[index != 0 && (v & 0x40) ? index + 8 : index];
}

struct PixelPair {
    uint32_t left, right;
};

constexpr std::array<PixelPair, 256> MakeMode16Pixels() {
    std::array<PixelPair, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = {Colour16(b, 1), Colour16(b, 0)};
    return t;
}
constexpr auto kMode16Pixels = MakeMode16Pixels();

}  // namespace

// The frame walk shared by the three modes: `render(byte, pixels)` turns one
// video byte into 8 pixels; the walk lays them out and doubles each line.
// The display wraps inside its 16 KB page.  With `all` false a row whose 64
// bytes are those of the last render keeps its pixels: the picture did not
// change there.  Returns the frame-buffer lines rendered.
template <class RenderByte>
Video::ChangedLines Video::WalkFrame(const Walk& walk, RenderByte render) {
    RefreshCount += 1;
    const uint8_t* page = walk.page.data();
    int offset = walk.start;
    uint8_t* out = ScreenBits.data();
    int firstRow = kVideoRows, endRow = 0;
    uint32_t line[kPixelsPerLine];
    for (int row = 0; row < kVideoRows; ++row, offset += kVideoRowBytes, out += 2 * kLineBytes) {
        uint8_t bytes[kVideoRowBytes];
        for (int column = 0; column < kVideoRowBytes; ++column)
            bytes[column] = page[(offset + column) & kVideoPageMask];
        uint8_t* shownRow = &shownVideo_[static_cast<size_t>(row * kVideoRowBytes)];
        if (!walk.all && std::memcmp(bytes, shownRow, kVideoRowBytes) == 0) continue;
        std::memcpy(shownRow, bytes, kVideoRowBytes);
        for (int column = 0; column < kVideoRowBytes; ++column) render(bytes[column], &line[column * 8]);
        std::memcpy(out, line, kLineBytes);
        std::memcpy(out + kLineBytes, line, kLineBytes);
        firstRow = std::min(firstRow, row);
        endRow = row + 1;
    }
    return firstRow < endRow ? ChangedLines{2 * firstRow, 2 * endRow} : ChangedLines{};
}

Video::ChangedLines Video::Render(Page page, const std::array<uint8_t, 256>& ports,
                                  const std::array<int32_t, 19>& crtc, Settings settings) {
    PictureHeight = settings.basic22 ? 480 : std::min(8 * crtc[6], kMaxPictureHeight);
    // What colours the bytes besides the bytes themselves; noise changes every
    // render.  The last entry tells a first render from one with all zero.
    const std::array<int, 7> inputs = {
        ports[0x06] & 3, ports[0x60], ports[0x61], ports[0x62], ports[0x63], settings.noise, 1};
    const Walk walk = {page, 4 * (crtc[12] * 256 + crtc[13]), inputs != shownInputs_ || settings.noise};
    shownInputs_ = inputs;
    switch (inputs[0]) {
        case 0: return RenderMode2(walk, ports, settings.noise);
        case 1: return RenderMode4(walk, ports);
        default: return RenderMode16(walk);
    }
}

// "Screen noise" hits about one byte in 57 (a uniform draw whose rounded
// x 255 is above 250); in a hit byte each set odd bit sets the bit to its right.
bool Video::NoiseHit() {
    uint32_t x = NoiseState;  // xorshift32
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    NoiseState = x;
    // r = x / 2^32; round(r x 255) > 250  <=>  r x 255 >= 250.5  <=>  x x 510 >= 501 x 2^32
    return uint64_t{x} * 510 >= uint64_t{501} << 32;
}

Video::ChangedLines Video::RenderMode2(const Walk& walk, const std::array<uint8_t, 256>& ports, bool noise) {
    const uint32_t colour[2] = {PaletteColour(ports[0x60]), PaletteColour(ports[0x61])};
    return WalkFrame(walk, [&](int b, uint32_t* px) {
        if (noise && NoiseHit()) b |= (b >> 1) & 0x55;
        for (int n = 0; n < 8; ++n) px[n] = colour[(b >> (7 - n)) & 1];
    });
}

Video::ChangedLines Video::RenderMode4(const Walk& walk, const std::array<uint8_t, 256>& ports) {
    const uint32_t colour[4] = {PaletteColour(ports[0x60]), PaletteColour(ports[0x61]),
                                PaletteColour(ports[0x62]), PaletteColour(ports[0x63])};
    return WalkFrame(walk, [&](int b, uint32_t* px) {
        // Pixel n: the high nibble gives the low bit of the palette index, the low nibble the high bit.
        for (int n = 0; n < 4; ++n) {
            const uint32_t c = colour[((b >> (7 - n)) & 1) | (((b >> (3 - n)) & 1) << 1)];
            px[2 * n] = c;
            px[2 * n + 1] = c;
        }
    });
}

Video::ChangedLines Video::RenderMode16(const Walk& walk) {
    return WalkFrame(walk, [](int b, uint32_t* px) {
        const PixelPair p = kMode16Pixels[b];
        px[0] = px[1] = px[2] = px[3] = p.left;
        px[4] = px[5] = px[6] = px[7] = p.right;
    });
}

// Intensity on black is grey for the border.
// The colour holds from the raster line reached by the OUT to the frame's end.
void Video::SetBorder(int value, int32_t tStates) {
    const uint32_t rgb = kColours16[BorderColourIndex(value)];
    const uint32_t colour = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;  // 0x00BBGGRR
    const int line = std::max(tStates / kBorderLineTStates, 0);
    if (line >= static_cast<int>(BorderLines.size())) return;
    std::fill(BorderLines.begin() + line, BorderLines.end(), colour);
}

void Video::DrawBorder(std::array<uint32_t, 288>& strips) {
    strips = BorderLines;
    BorderLines.fill(BorderLines.back());
}

}  // namespace lumidrax

/*
 * Paints pictures into plain RGB buffers in memory. MainWindowImage lays down grey, then the
 * strips, then the screen bits, so a later layer hides an earlier one. Enlarged and Reduced build
 * a new image and leave their source as it was; Reduced divides by its factor, which must be at
 * least 1.
 */
#include "machine/screenshot.h"

#include <algorithm>

namespace lumidrax {

namespace {
constexpr uint8_t kWindowGrey = 64;
constexpr int kPictureWidth = 512;
}  // namespace

RgbImage MainWindowImage(const Machine& m, const std::array<uint32_t, 288>* strips) {
    RgbImage image{kWindowImageWidth, kWindowImageHeight, {}};
    image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, kWindowGrey);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    if (strips) {
        for (int y = 0; y < image.height; ++y) {
            // One strip colour covers two rows, so rows 0 to 575 use entries 0 to 287, the whole
            // array.
            const uint32_t c = (*strips)[static_cast<size_t>(y / 2)];  // 0x00BBGGRR
            for (int x = 0; x < image.width; ++x) put(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    // The room below the top margin is 576 - 32 = 544, so 512 is the limit that counts; a negative
    // height gives no picture rows.
    const int lines = std::clamp(m.video.PictureHeight, 0, std::min(512, image.height - kPictureTop));
    for (int y = 0; y < lines; ++y) {
        const uint8_t* row = &m.video.ScreenBits[static_cast<size_t>(y) * kPictureWidth * 4];
        for (int x = 0; x < kPictureWidth; ++x)  // blue, green, red, pad
            put(kPictureLeft + x, kPictureTop + y, row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
    return image;
}

RgbImage Enlarged(const RgbImage& image, int factor) {
    RgbImage big{image.width * factor, image.height * factor, {}};
    big.rgb.resize(static_cast<size_t>(big.width) * big.height * 3);
    uint8_t* to = big.rgb.data();
    for (int y = 0; y < big.height; ++y) {
        const uint8_t* row = &image.rgb[static_cast<size_t>(y / factor) * image.width * 3];
        // Dividing before multiplying lands on a whole source pixel: at factor 2, x = 5 gives
        // pixel 2, byte 6.
        for (int x = 0; x < big.width; ++x, to += 3) std::copy_n(row + x / factor * 3, 3, to);
    }
    return big;
}

RgbImage Reduced(const RgbImage& image, int factor) {
    RgbImage small{image.width / factor, image.height / factor, {}};
    small.rgb.resize(static_cast<size_t>(small.width) * small.height * 3);
    const int area = factor * factor;
    uint8_t* to = small.rgb.data();
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Adding half the area rounds to nearest: at factor 2 a sum of 10 gives (10 + 2) /
                // 4 = 3.
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy) {
                    const size_t row = static_cast<size_t>(y * factor + dy) * image.width;
                    for (int dx = 0; dx < factor; ++dx) sum += image.rgb[(row + x * factor + dx) * 3 + c];
                }
                *to++ = static_cast<uint8_t>((sum + area / 2) / area);
            }
    return small;
}

}  // namespace lumidrax

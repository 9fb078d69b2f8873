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
            const uint32_t c = (*strips)[static_cast<size_t>(y / 2)];  // 0x00BBGGRR
            for (int x = 0; x < image.width; ++x) put(x, y, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    const int lines = std::clamp(m.video.PictureHeight, 0, std::min(512, image.height - kPictureTop));
    for (int y = 0; y < lines; ++y) {
        const uint8_t* row = &m.video.ScreenBits[static_cast<size_t>(y) * kPictureWidth * 4];
        for (int x = 0; x < kPictureWidth; ++x)  // blue, green, red, pad
            put(kPictureLeft + x, kPictureTop + y, row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
    return image;
}

}  // namespace lumidrax

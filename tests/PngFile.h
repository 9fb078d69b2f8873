// A reader for the PNG files lumidrax writes (platform/png_writer.h): one
// 8-bit RGB picture, decoded with libpng, which checks every CRC and the
// compressed stream.  A fault is a gtest failure and an empty picture.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumidrax {

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel, row by row

    const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    uint32_t Rgb(int x, int y) const {
        const uint8_t* p = Pixel(x, y);
        return uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
    }
};

inline DecodedPng ReadPng(const std::vector<uint8_t>& f) {
    DecodedPng png;
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr size_t kIhdrEnd = 33;  // the signature, then IHDR: 8 + 13 bytes of data + its CRC
    if (f.size() < kIhdrEnd || !std::equal(std::begin(signature), std::end(signature), f.begin())) {
        ADD_FAILURE() << "not a PNG file";
        return png;
    }
    // The file's own format, which the decoder would convert without a word.
    EXPECT_EQ(f[24], 8) << "bits per channel";
    EXPECT_EQ(f[25], 2) << "colour type RGB";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, f.data(), f.size())) {
        ADD_FAILURE() << "PNG header: " << image.message;
        return png;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "PNG data: " << image.message;
        png_image_free(&image);
        return png;
    }
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    png.rgb = std::move(rgb);
    return png;
}

}  // namespace lumidrax

// A reader for the PNG files lumidrax writes (platform/png_writer.h): one
// RGB picture in stored deflate blocks, every row with filter 0.  Each CRC,
// the block lengths and the Adler sum are checked as gtest failures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lumidrax {

struct StoredPng {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel, row by row

    // Does no range check: x and y must lie inside the picture. In a picture 2 wide, pixel (1, 1)
    // starts at byte (1 * 2 + 1) * 3 = 9.
    const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    uint32_t Rgb(int x, int y) const {
        const uint8_t* p = Pixel(x, y);
        return uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
    }
};

// Works in three passes: gathers the IDAT data from the chunks, unwraps the stored blocks into
// raw, then strips each row's filter byte. Failed EXPECT checks let decoding go on; a bad
// signature or a wrong raw size returns early with no pixels.
inline StoredPng ReadStoredPng(const std::vector<uint8_t>& f) {
    auto be32 = [&](size_t at) {
        return uint32_t{f[at]} << 24 | f[at + 1] << 16 | f[at + 2] << 8 | f[at + 3];
    };
    auto crc = [&](size_t at, size_t n) {
        uint32_t c = 0xFFFFFFFF;
        for (size_t i = at; i < at + n; ++i) {
            c ^= f[i];
            // 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial
            // is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
        }
        return ~c;
    };
    StoredPng png;
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || !std::equal(std::begin(signature), std::end(signature), f.begin())) {
        ADD_FAILURE() << "not a PNG file";
        return png;
    }
    std::vector<uint8_t> z;
    // A chunk is 12 bytes plus its data: length, type, n data bytes, CRC. A chunk that claims more
    // than the file holds ends the loop.
    for (size_t at = 8; at + 12 <= f.size();) {
        const size_t n = be32(at);
        if (at + 12 + n > f.size()) break;
        const std::string type(f.begin() + static_cast<long>(at) + 4, f.begin() + static_cast<long>(at) + 8);
        // The CRC covers the type and the data but not the length, hence n + 4 bytes from at + 4.
        EXPECT_EQ(crc(at + 4, n + 4), be32(at + 8 + n)) << type;
        if (type == "IHDR") {
            png.width = static_cast<int>(be32(at + 8));
            png.height = static_cast<int>(be32(at + 12));
            EXPECT_EQ(f[at + 16], 8) << "bits per channel";
            EXPECT_EQ(f[at + 17], 2) << "colour type RGB";
        }
        // All IDAT chunks together carry one zlib stream, so a block may run across a chunk
        // boundary.
        if (type == "IDAT")
            z.insert(z.end(), f.begin() + static_cast<long>(at) + 8,
                     f.begin() + static_cast<long>(at + 8 + n));
        at += 12 + n;
    }
    std::vector<uint8_t> raw;
    size_t at = 2;  // past the zlib header
    // Each block has a 5-byte header: a byte whose bit 0 marks the last block, then the length and
    // its complement, both low byte first.
    for (bool last = false; !last && at + 5 <= z.size();) {
        last = z[at] & 1;
        EXPECT_EQ(z[at] >> 1, 0) << "a stored block";
        const size_t n = z[at + 1] | z[at + 2] << 8;
        // A length of 0x0102 must come with 0xFEFD; the two XOR to 0xFFFF.
        EXPECT_EQ(n ^ (z[at + 3] | z[at + 4] << 8), 0xFFFFu);
        if (at + 5 + n > z.size()) break;
        raw.insert(raw.end(), z.begin() + static_cast<long>(at) + 5,
                   z.begin() + static_cast<long>(at + 5 + n));
        at += 5 + n;
    }
    uint32_t a = 1, b = 0;
    // For the bytes 1, 2 the pair (a, b) goes from (1, 0) to (2, 2) to (4, 6), so the stored sum
    // would be 0x00060004.
    for (uint8_t v : raw) b = (b + (a = (a + v) % 65521)) % 65521;
    // Exactly four bytes must remain; this also catches a block loop that stopped early on cut-off
    // data.
    if (at + 4 == z.size()) {
        EXPECT_EQ(uint32_t{z[at]} << 24 | z[at + 1] << 16 | z[at + 2] << 8 | z[at + 3], b << 16 | a)
            << "Adler sum";
    } else {
        ADD_FAILURE() << "the zlib stream does not end after its Adler sum";
    }
    const size_t row = static_cast<size_t>(png.width) * 3;
    // Every row is one filter byte plus its pixels: a 2 x 2 picture needs (6 + 1) * 2 = 14 bytes.
    if (raw.size() != (row + 1) * static_cast<size_t>(png.height)) {
        ADD_FAILURE() << "rows of the wrong size";
        png.width = png.height = 0;
        return png;
    }
    for (int y = 0; y < png.height; ++y) {
        EXPECT_EQ(raw[y * (row + 1)], 0) << "filter byte of row " << y;
        png.rgb.insert(png.rgb.end(), raw.begin() + static_cast<long>(y * (row + 1) + 1),
                       raw.begin() + static_cast<long>((y + 1) * (row + 1)));
    }
    return png;
}

}  // namespace lumidrax

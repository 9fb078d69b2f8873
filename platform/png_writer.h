// PNG files of 8-bit RGB pictures, written without compression (stored
// deflate blocks), so nothing beyond the standard library is needed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumidrax {

// The whole file in memory; rgb holds width x height pixels of red, green, blue, row by row.
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb);

// Encodes and writes beside the target, then renames: an old file survives a failure.
bool WritePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgb);

}  // namespace lumidrax

// PNG files of 8-bit RGB pictures, compressed, written with libpng.
#pragma once

#include <cstdint>
#include <filesystem>

namespace lumidrax {

// rgb holds width x height pixels of red, green, blue, row by row.  The file
// is encoded in memory and written beside the target, then renamed: an old
// file survives a failure.
bool WritePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgb);

}  // namespace lumidrax

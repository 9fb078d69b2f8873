/*
 * Encodes an RGB picture as a PNG in a byte vector through libpng's write callback, then passes
 * the finished bytes to WriteFileAtomic. The target is not touched until encoding has succeeded,
 * and an empty vector is how the encoder tells WritePng that it failed.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "core/file_io.h"

namespace lumidrax {

namespace {

void AppendToFile(png_structp png, png_bytep data, png_size_t size) {
    auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + size);
}

void NothingToFlush(png_structp) {}

// The whole file in memory; empty when libpng fails (it reports through longjmp).
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgb) {
    // Both vectors are built before setjmp, so a jump back there skips no constructor and file can
    // still be cleared.
    std::vector<uint8_t> file;
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    // Rows are tightly packed at 3 bytes a pixel: with width 10, row 2 starts at byte 60.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = rgb + y * static_cast<size_t>(width) * 3;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null whenever png is, so png_jmpbuf is never applied to a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Drops bytes already appended before the error, or WritePng would take them for a whole
        // file.
        file.clear();
        return file;
    }
    png_set_write_fn(png, &file, AppendToFile, NothingToFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, const uint8_t* rgb) {
    const auto file = EncodePng(width, height, rgb);
    return !file.empty() && WriteFileAtomic(path, file.data(), file.size());
}

}  // namespace lumidrax

#include "platform/screenshot_file.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "platform/png_writer.h"

namespace lumidrax {

namespace {

constexpr std::string_view kPrefix = "lumidrax-", kSuffix = ".png";
constexpr size_t kMaxDigits = 9;  // far beyond any folder's count, and within an int

// The number of "lumidrax-NNNN.png" (four digits or more), or 0 for any other name.
int ScreenshotNumber(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
    const auto digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (digits.size() < 4 || digits.size() > kMaxDigits ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    int n = 0;
    for (char d : digits) n = n * 10 + (d - '0');
    return n;
}

}  // namespace

std::string NextScreenshotName(const std::filesystem::path& dir) {
    int highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        highest = std::max(highest, ScreenshotNumber(it->path().filename().string()));
    char name[32];
    std::snprintf(name, sizeof name, "lumidrax-%04d.png", highest + 1);
    return name;
}

std::optional<std::string> SaveScreenshot(const std::filesystem::path& dir, const RgbImage& image) {
    std::string name = NextScreenshotName(dir);
    std::error_code ec;
    // Only a name past the highest number the folder's names can count is taken already.
    if (std::filesystem::exists(dir / name, ec) || ec) return std::nullopt;
    if (!WritePng(dir / name, image.width, image.height, image.rgb.data())) return std::nullopt;
    return name;
}

}  // namespace lumidrax

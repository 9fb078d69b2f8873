// Screenshots of the main window in the working folder, numbered so that
// none overwrites another: "lumidrax-0001.png", "lumidrax-0002.png" ...
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "machine/screenshot.h"

namespace lumidrax {

// One past the highest number in the folder's screenshot names, from 0001;
// past 9999 the number takes more digits.
std::string NextScreenshotName(const std::filesystem::path& dir);
// Writes the image under the next name; the name, or nullopt when it cannot be written.
std::optional<std::string> SaveScreenshot(const std::filesystem::path& dir, const RgbImage& image);

}  // namespace lumidrax

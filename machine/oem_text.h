// The PC's OEM code page 852, the code page of the printed text and of the
// serial card's bytes, as UTF-8 for the windows that show and print it.
#pragma once

#include <string>
#include <string_view>

namespace lumidrax {

// A byte the code page lacks shows as "?".
std::string OemToUtf8(std::string_view oem);

}  // namespace lumidrax

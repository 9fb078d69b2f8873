// The printer on the parallel port: the machine's character set turned into
// the PC's OEM code page 852, the code page the printed text is kept in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumidrax {

// The OEM code of a machine character code (0..255).
uint8_t PrinterCharacter(int machineCode);

// OEM code page 852 text as UTF-8, for showing and printing it.
std::string OemToUtf8(std::string_view oem);

}  // namespace lumidrax

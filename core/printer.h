// The printer on the parallel port.  Every byte the machine prints is
// translated to the PC's OEM code page 852 and collected in Text, which the
// printer window shows and sends to the PC's printer.
#pragma once

#include <cstdint>
#include <string>

namespace lumidrax {

// The OEM code of a machine character code (0..255).
uint8_t PrinterCharacter(int machineCode);

struct Printer {
    std::string Text;  // the printed bytes in OEM code page 852, until "Clear"
    // A strobe of the latched machine code: its OEM code is printed and returned.
    uint8_t Strobe(int code);
};

}  // namespace lumidrax

/*
 * Turns machine character codes into OEM bytes through a 256-entry table built at compile time;
 * Strobe looks each code up there and appends the result to Text.
 */
#include "core/printer.h"

#include <array>

namespace lumidrax {

namespace {

// The machine's accented letters 127..159 in OEM code page 852; 0..126 pass
// unchanged and 160..255 print as ".".
constexpr uint8_t kAccented[33] = {
    219, 181, 144, 146, 224, 153, 138, 233, 154, 235, 218, 192, 179, 195, 194, 197, 198,  // 127..143
    160, 130, 140, 162, 148, 139, 163, 129, 251, 191, 217, 196, 180, 193, 172, 230,       // 144..159
};

constexpr std::array<uint8_t, 256> MakeTranslation() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<uint8_t>(c < 127 ? c : c < 160 ? kAccented[c - 127] : '.');
    return t;
}

constexpr std::array<uint8_t, 256> kTranslation = MakeTranslation();

}  // namespace

// The mask keeps the low byte alone, so an int outside 0..255 still indexes inside the table:
// 0x17F becomes 127 and yields 219.
uint8_t PrinterCharacter(int machineCode) { return kTranslation[machineCode & 0xFF]; }

uint8_t Printer::Strobe(int code) {
    const uint8_t oem = PrinterCharacter(code);
    Text += static_cast<char>(oem);
    return oem;
}

}  // namespace lumidrax

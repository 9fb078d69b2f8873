// The printer on the parallel port.  Every byte the machine prints is
// translated to the PC's OEM code page and collected in PrinterText, which
// the printer window shows and sends to the PC's printer.
#include "cards/printer.h"

#include <iconv.h>

#include <array>

#include "core/Machine.h"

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

uint8_t PrinterCharacter(int machineCode) { return kTranslation[machineCode & 0xFF]; }

std::string OemToUtf8(std::string_view oem) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP852");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(oem);
    out.resize(oem.size() * 4);  // one OEM byte is at most three UTF-8 bytes
    char* in = const_cast<char*>(oem.data());
    size_t inLeft = oem.size();
    char* to = out.data();
    size_t toLeft = out.size();
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1)) {
        // A byte the code page lacks shows as "?".
        if (toLeft == 0) break;
        *to++ = '?';
        --toLeft;
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - toLeft);
    return out;
}

void Machine::Senddata(int& value) {
    value = PrinterCharacter(value);
    PrinterText += static_cast<char>(value);
}

}  // namespace lumidrax

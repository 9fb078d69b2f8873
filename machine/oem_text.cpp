#include "machine/oem_text.h"

#include <iconv.h>

namespace lumidrax {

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

}  // namespace lumidrax

// Decimal numbers as the tools' boxes and directives read them: leading
// spaces skipped, an optional sign, digits and a fraction; reading stops
// where the number cannot go on, and text without a number gives 0.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumidrax {

inline double LeadingDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = i;
    auto digits = [&] {
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    };
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    digits();
    if (end < text.size() && text[end] == '.') {
        ++end;
        digits();
    }
    return std::atof(std::string(text.substr(i, end - i)).c_str());
}

}  // namespace lumidrax

// Decimal numbers as the tools' boxes and directives read them: leading
// spaces skipped, an optional sign, digits and a fraction; reading stops
// where the number cannot go on, and text without a number gives 0.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumidrax {

// Where the leading number ends: past the spaces before it, its sign,
// digits and fraction; `start` is where the spaces end.
inline size_t LeadingDecimalEnd(std::string_view text, size_t* start = nullptr) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (start) *start = i;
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
    return end;
}

inline double LeadingDecimal(std::string_view text) {
    size_t start = 0;
    const size_t end = LeadingDecimalEnd(text, &start);
    return std::atof(std::string(text.substr(start, end - start)).c_str());
}

}  // namespace lumidrax

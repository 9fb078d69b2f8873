/*
 * Formats and parses numbers, decodes UTF-8 and compares or replaces text. Bad input does not make
 * the parsers throw: ParseHex gives 0 for it, LenientDecimal keeps the digits read so far, and
 * NextUtf8Character answers a malformed sequence with nullopt. ReplaceText does throw when the
 * search text is empty.
 */
#include "core/text.h"

#include <cctype>
#include <stdexcept>

namespace lumidrax {

namespace {
// Width is a minimum and cuts nothing off: 0x1234 through HexByte stays "1234", while 10 through
// HexWord becomes "000A".
std::string Hex(int64_t v, size_t width) {
    static const char kDigits[] = "0123456789ABCDEF";
    auto u = static_cast<uint64_t>(v);
    if (v < 0) u = static_cast<uint32_t>(v);  // negative values show their 32-bit form
    std::string s;
    do {
        s.insert(s.begin(), kDigits[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    return s;
}

bool EqualChars(char a, char b, CompareMode mode) {
    if (mode == CompareMode::Binary) return a == b;
    // tolower is undefined for negative values other than EOF, so the chars are made unsigned
    // first.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}
}  // namespace

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (upper(a[k]) != upper(b[k])) return false;
    return true;
}

// Needs at < s.size(). After nullopt, at stands just one past the lead byte, so a caller can
// resume with the very next byte.
std::optional<char32_t> NextUtf8Character(std::string_view s, size_t& at) {
    const auto lead = static_cast<unsigned char>(s[at++]);
    if (lead < 0x80) return lead;
    const size_t extra = lead >= 0xC2 && lead < 0xE0   ? 1
                         : lead >= 0xE0 && lead < 0xF0 ? 2
                         : lead >= 0xF0 && lead < 0xF5 ? 3
                                                       : 0;
    if (extra == 0 || s.size() - at < extra) return std::nullopt;
    // The mask keeps the lead's payload bits: for E2 82 AC, 0x0F leaves 2, and the loop makes that
    // 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (size_t k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(s[at + k]);
        if ((next >> 6) != 2) return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms are refused here, as E0 80 80, which decodes to 0 but needs at least 0x800;
    // so are surrogates.
    if (c < kSmallest[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return std::nullopt;
    at += extra;
    return c;
}

std::string HexByte(int64_t v) { return Hex(v, 2); }
std::string HexWord(int64_t v) { return Hex(v, 4); }

int32_t ParseHex(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Eight digits fill the 32 bits, so "FFFFFFFF" returns -1.
    if (text.empty() || text.size() > 8) return 0;
    uint32_t value = 0;
    for (char ch : text) {
        int digit;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        else return 0;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
}

int64_t LenientDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Up to this bound value * 10 + 9 still fits, and so does the negated result.
        if (value > (INT64_MAX - 9) / 10) break;  // absurdly long: keep what fits
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The result begins at start, counted from 1, without the text before it: "abcabc" from 3 with "b"
// to "x" gives "caxc". A negative count sets no limit.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        int start, int count, CompareMode compare) {
    if (find.empty()) throw std::invalid_argument("ReplaceText: empty find text");
    size_t pos = start < 1 ? 0 : static_cast<size_t>(start - 1);
    if (pos > text.size()) return {};
    std::string out;
    int made = 0;
    while (pos < text.size()) {
        bool match = count < 0 || made < count;
        if (match && pos + find.size() <= text.size()) {
            for (size_t k = 0; k < find.size(); ++k) {
                if (!EqualChars(text[pos + k], find[k], compare)) {
                    match = false;
                    break;
                }
            }
        } else {
            match = false;
        }
        if (match) {
            out += replacement;
            // Stepping over the whole match keeps matches from overlapping: "aaa" with "aa" to "b"
            // gives "ba".
            pos += find.size();
            ++made;
        } else {
            out += text[pos++];
        }
    }
    return out;
}

}  // namespace lumidrax

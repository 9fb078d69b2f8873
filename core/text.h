// Text and number helpers of the debugging tools and of the readers of
// names and text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumidrax {

inline int ToSigned8(int v) { return v < 128 ? v : v - 256; }
inline int ToSigned16(int v) { return v < 32768 ? v : v - 65536; }

// Upper-case hex; HexByte pads a single digit to two, HexWord pads to four.
// Longer values keep all their digits (HexByte(256) is "100").
std::string HexByte(int64_t v);
std::string HexWord(int64_t v);

// The text read as a 32-bit hexadecimal number; anything that does not
// convert gives 0.  Eight digits wrap into the signed range (FFFFFFFF = -1).
int32_t ParseHex(std::string_view text);

// A leading decimal number of the text, or 0 (how breakpoint boxes are read).
int64_t LenientDecimal(std::string_view text);

// Equal but for the case of ASCII letters, whatever the locale ("kp+" is "KP+").
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// The next character of UTF-8 text at `at`, moving `at` past it; nothing
// for a byte that does not start a well-formed sequence (`at` moves one
// byte): no longer form than needed, no UTF-16 surrogate, nothing past U+10FFFF.
std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& at);

enum class CompareMode { Binary, Text };

// Replaces count occurrences of find from position start (1-based) on; a
// count never reached (such as -1) replaces all.  When start is above 1 the
// result begins at that position.  An empty find is an invalid argument.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        int start = 1, int count = -1, CompareMode compare = CompareMode::Binary);

}  // namespace lumidrax

// One input of each fuzzing target of the short texts the programs read
// with no machine behind them: the gamepad's map, pasmo's symbol files,
// text to type, and the file name a second start hands over.  The
// libFuzzer targets (fuzz/*_fuzz.cpp) and the replay of tests/fuzz_corpus/
// run this code.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/hand_over.h"
#include "machine/key_holders.h"
#include "machine/keyboard.h"
#include "machine/pad_keys.h"
#include "machine/pad_map.h"
#include "machine/typist.h"
#include "tools/assembler.h"
#include "tools/symbols.h"

namespace lumidrax {

// The characters of well-formed UTF-8 (shortest forms, no UTF-16
// surrogate, nothing past U+10FFFF), or nothing.
inline std::optional<size_t> Utf8Characters(std::string_view s) {
    size_t characters = 0;
    for (size_t at = 0; at < s.size(); ++characters) {
        const auto lead = static_cast<uint8_t>(s[at]);
        const size_t length = lead < 0x80       ? 1
                              : lead >> 5 == 6  ? 2
                              : lead >> 4 == 14 ? 3
                              : lead >> 3 == 30 ? 4
                                                : 0;
        if (length == 0 || s.size() - at < length) return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(s[at + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
        at += length;
    }
    return characters;
}

// N of a message "line N: ...", when N is a line of the text.
inline bool NamesALineOf(const std::string& message, std::string_view text) {
    const size_t colon = message.find(": ");
    if (!message.starts_with("line ") || colon == std::string::npos || colon == 5 || colon > 15) return false;
    const std::string digits = message.substr(5, colon - 5);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto lines = static_cast<int64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const int64_t line = std::stoll(digits);
    return line >= 1 && line <= lines;
}

// A map that is refused names one of its lines.  One that is read presses
// only keys of the TVC's keyboard, saves as text that opens as the same
// map, and through the pads holds each input's key while any input down
// presses it: every input down holds all the map's keys, all let go none.
inline bool PadMapInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PadMapParse parsed = ParsePadMap(text);
    if (!parsed.error.empty()) return NamesALineOf(parsed.error, text);
    std::array<uint8_t, 16> expected{};
    for (const int key : parsed.map) {
        if (key != 0 && !HasMatrixPosition(key)) return false;
        PressPcKey(expected, key);
    }
    const PadMapParse again = ParsePadMap(PadMapText(parsed.map));
    if (!again.error.empty() || again.map != parsed.map) return false;

    KeyHolders holders;
    std::array<uint8_t, 16> matrix{};
    PadKeys pads(parsed.map);
    for (int input = 0; input < kPadInputCount; ++input) pads.SetInput(holders, matrix, 0, input, true);
    if (matrix != expected) return false;
    for (int input = 0; input < kPadInputCount; ++input) pads.SetInput(holders, matrix, 0, input, false);
    return matrix == std::array<uint8_t, 16>{};
}

// A file that is refused names one of its lines, which the lines before it
// do not refuse, with a short message that has no control character (it
// may reach a terminal) and stays UTF-8 where the file is.  One that is
// read holds at most a name a line; a line's name that it holds stands for
// an address, typed into a box as well, whose first name is one it holds there.
inline bool SymbolsInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SymbolFile file = ReadSymbolText(text);
    if (!file.error.empty()) {
        const std::string& error = file.error;
        if (!NamesALineOf(error, text) || !file.symbols.empty() || error.size() > 160) return false;
        if (std::any_of(error.begin(), error.end(), [](char ch) { return uint8_t(ch) < 0x20 || ch == 0x7F; }))
            return false;
        if (Utf8Characters(text) && !Utf8Characters(error)) return false;
        size_t before = 0;
        for (int64_t line = std::stoll(error.substr(5)); line > 1; --line)
            before = text.find('\n', before) + 1;
        return ReadSymbolText(text.substr(0, before)).error.empty();
    }
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (file.symbols.size() > lines) return false;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t nameStart = std::min(line.find_first_not_of(" \t"), line.size());
        std::string_view name = line.substr(nameStart, line.find_first_of(" \t:", nameStart) - nameStart);
        const auto address = file.symbols.AddressOf(name);
        if (!address) continue;
        if (*address < 0 || *address > 0xFFFF) return false;
        const std::string* first = file.symbols.NameAt(*address);
        if (!first || file.symbols.AddressOf(*first) != address) return false;
        if (SymbolAddress(&file.symbols, " " + std::string(name) + "\t") != address) return false;
    }
    return true;
}

// Text to type: every character (a byte that is not UTF-8 is one, CR LF is
// one Enter) is a stroke of a key on the matrix or left out.  A text file
// reads as itself when UTF-8, else byte for byte as code page 1250 into
// UTF-8, or not at all when it holds a byte that code page leaves
// unassigned.  The typist then types the plan's first strokes for as many
// frames as the first byte says, beside a key the keyboard holds; after
// "Stop typing" that key alone is down.
inline bool TypingInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TypingPlan plan = PlanTyping(bytes);
    for (const KeyStroke& stroke : plan.strokes)
        if (!HasMatrixPosition(stroke.virtualKey)) return false;
    size_t crLf = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", at + 2))
        ++crLf;
    const auto characters = Utf8Characters(bytes);
    const size_t typed = plan.strokes.size() + plan.leftOut;
    if (typed > size - crLf || (characters && typed != *characters - crLf)) return false;

    const auto text = TextFileText(bytes);
    constexpr uint8_t kUnassigned[] = {0x81, 0x83, 0x88, 0x90, 0x98};
    const bool unassigned = std::any_of(bytes.begin(), bytes.end(), [&](char ch) {
        return std::find(std::begin(kUnassigned), std::end(kUnassigned), uint8_t(ch)) !=
               std::end(kUnassigned);
    });
    if (characters) {
        if (text != bytes) return false;
    } else if (text.has_value() == unassigned || (text && Utf8Characters(*text) != size)) {
        return false;
    }

    constexpr size_t kStrokesTyped = 16;
    const std::vector<KeyStroke> first(plan.strokes.begin(),
                                       plan.strokes.begin() + std::min(plan.strokes.size(), kStrokesTyped));
    KeyHolders holders;
    std::array<uint8_t, 16> matrix{}, expected{};
    if (!first.empty()) {
        holders.Press(matrix, KeySource::Keyboard, first.front().virtualKey);
        PressPcKey(expected, first.front().virtualKey);
    }
    Typist typist;
    typist.ShareHolders(holders);
    typist.Start(matrix, first);
    const int frames = size > 0 ? data[0] : 0;
    for (int f = 0; f < frames; ++f) typist.FrameEnd(matrix);
    // A stroke takes 6 frames, 7 with Shift.
    if (typist.Typed() > first.size() || (size_t(frames) >= 7 * first.size() && typist.Typing()))
        return false;
    typist.Stop(matrix);
    return !typist.Typing() && matrix == expected;
}

// The bytes as the running copy receives them from a second start: a file
// only for one message ended by its only NUL, at most kMaxHandOverBytes
// long with it, that is empty or an absolute path; the file is the path.
inline bool HandOverInput(const uint8_t* data, size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const auto file = HandedOverFile(message);
    const bool oneEnded =
        size >= 1 && size <= kMaxHandOverBytes && std::memchr(data, 0, size) == data + size - 1;
    const bool emptyOrAbsolute = size == 1 || data[0] == '/';
    if (file.has_value() != (oneEnded && emptyOrAbsolute)) return false;
    return !file || file->native() == message.substr(0, size - 1);
}

}  // namespace lumidrax

/*
 * Ties pad inputs, numbered by their place in the name table, to virtual-key codes, and converts
 * such a map to text and back. Writing looks up each code's name; reading goes line by line,
 * resolves both names and stops at the first bad line. Inputs without a key are left out of the
 * text and come back as 0.
 */
#include "machine/pad_map.h"

#include <algorithm>

#include "core/text.h"
#include "machine/key_names.h"
#include "machine/keyboard.h"

namespace lumidrax {

namespace {

constexpr std::string_view kPadInputNames[kPadInputCount] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3",
    "paddle4", "touchpad",
    "leftx-", "leftx+", "lefty-", "lefty+", "rightx-", "rightx+", "righty-", "righty+",
    "lefttrigger", "righttrigger",
};

constexpr int kVkEnter = 13, kVkSpace = 32, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;

std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::span<const std::string_view> PadInputNames() { return kPadInputNames; }

std::optional<int> PadInputByName(std::string_view name) {
    for (int input = 0; input < kPadInputCount; ++input)
        if (SameIgnoringAsciiCase(kPadInputNames[input], name)) return input;
    return std::nullopt;
}

PadMap DefaultPadMap() {
    PadMap map{};
    const std::pair<std::string_view, int> defaults[] = {
        {"dpup", kVkUp},   {"dpdown", kVkDown}, {"dpleft", kVkLeft}, {"dpright", kVkRight},
        {"lefty-", kVkUp}, {"lefty+", kVkDown}, {"leftx-", kVkLeft}, {"leftx+", kVkRight},
        {"a", kVkSpace},   {"b", kVkEnter},
    };
    // The lookup result is used unchecked, so each name above must stand in kPadInputNames.
    for (const auto& [name, key] : defaults) map[static_cast<size_t>(*PadInputByName(name))] = key;
    return map;
}

std::string PadMapText(const PadMap& map) {
    std::string text;
    for (int input = 0; input < kPadInputCount; ++input) {
        const std::string_view key = VirtualKeyName(map[static_cast<size_t>(input)]);
        if (key.empty()) continue;
        text += kPadInputNames[input];
        text += " = ";
        text += key;
        text += '\n';
    }
    return text;
}

PadMapParse ParsePadMap(std::string_view text) {
    PadMapParse result;
    int lineNumber = 0;
    for (size_t at = 0; at <= text.size();) {
        // On a last line without a newline find gives npos, which min turns into the text's size;
        // at then becomes size + 1 and ends the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's place in the whole text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNumber) + ": " + why;
            return result;
        };
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return fail("not BUTTON = KEY: \"" + std::string(line) + '"');
        const std::string_view button = Trimmed(line.substr(0, equals));
        const std::string_view keyName = Trimmed(line.substr(equals + 1));
        const auto input = PadInputByName(button);
        if (!input) return fail("unknown button \"" + std::string(button) + '"');
        const auto key = VirtualKeyByName(keyName);
        // F1 and F2 have names but no place in the matrix, so they are refused here. So is a
        // trailing remark: "a = Space # jump" looks for a key named "Space # jump".
        if (!key || !HasMatrixPosition(*key))
            return fail("\"" + std::string(keyName) + "\" is not a key of the TVC's keyboard");
        // A button named twice keeps its last key.
        result.map[static_cast<size_t>(*input)] = *key;
    }
    return result;
}

}  // namespace lumidrax

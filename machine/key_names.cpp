/*
 * Translates between key names and virtual-key codes by linear search of one constant table, in
 * which no name or code occurs twice, so a code's name leads back to the same code.
 */
#include "machine/key_names.h"

#include "core/text.h"

namespace lumidrax {

namespace {

// The keys of the TVC key map (machine/keyboard.cpp) with F1 and F2, which
// run "Reset" and "Reset2".  Letters are their own upper-case ASCII codes.
constexpr NamedKey kNamedKeys[] = {
    {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71},
    {"H", 72}, {"I", 73}, {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78},
    {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82}, {"S", 83}, {"T", 84}, {"U", 85},
    {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
    {"D0", 48}, {"D1", 49}, {"D2", 50}, {"D3", 51}, {"D4", 52},
    {"D5", 53}, {"D6", 54}, {"D7", 55}, {"D8", 56}, {"D9", 57},
    {"Ö", 192}, {"Ü", 191}, {"Ó", 187}, {"Ő", 219}, {"Ú", 221},
    {"É", 186}, {"Á", 222}, {"Ű", 220}, {"Í", 226},
    {"Minus", 189}, {"Period", 190}, {"Comma", 188},
    {"Space", 32}, {"Enter", 13}, {"Backspace", 8}, {"CapsLock", 20},
    {"Shift", 16}, {"Ctrl", 17}, {"Alt", 18}, {"End", 35}, {"Insert", 45},
    {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40},
    {"KP*", 106}, {"KP+", 107}, {"KP-", 109}, {"KP/", 111},
    {"F1", 112}, {"F2", 113}, {"F5", 116}, {"F6", 117}, {"F7", 118},
    {"F8", 119}, {"F9", 120}, {"F10", 121},
};

}  // namespace

std::span<const NamedKey> NamedKeys() { return kNamedKeys; }

// Numbers are not parsed here: "65" finds nothing, while "a" gives 65. F1 and F2 are found
// although they have no matrix position, so a caller that needs one must also ask
// HasMatrixPosition, as ParsePadMap does.
std::optional<int> VirtualKeyByName(std::string_view name) {
    for (const NamedKey& key : kNamedKeys)
        if (SameIgnoringAsciiCase(key.name, name)) return key.virtualKey;
    return std::nullopt;
}

// The view points into the table's string literals, so it stays valid for the whole run.
std::string_view VirtualKeyName(int virtualKey) {
    for (const NamedKey& key : kNamedKeys)
        if (key.virtualKey == virtualKey) return key.name;
    return {};
}

}  // namespace lumidrax

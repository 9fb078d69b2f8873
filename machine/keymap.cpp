// The Hungarian layout's virtual-key codes by physical key position.  The
// evdev names are those of a US keyboard at the same position; where the
// Hungarian layout prints another character, it is given in the comment.
#include "machine/keymap.h"

#include <array>
#include <utility>

namespace lumidrax {

namespace {

// clang-format off
constexpr std::pair<int, int> kHungarianKeys[] = {
    {1, 27},     // Esc
    {2, 49},  {3, 50},  {4, 51},  {5, 52},  {6, 53},  {7, 54},  {8, 55},  {9, 56},  {10, 57},  // 1..9
    {11, 192},   // KEY_0: Ö (OEM_3)
    {12, 191},   // KEY_MINUS: Ü (OEM_2)
    {13, 187},   // KEY_EQUAL: Ó (OEM_PLUS)
    {14, 8},     // Backspace
    {15, 9},     // Tab
    {16, 81}, {17, 87}, {18, 69}, {19, 82}, {20, 84},  // Q W E R T
    {21, 90},    // KEY_Y: Z
    {22, 85}, {23, 73}, {24, 79}, {25, 80},  // U I O P
    {26, 219},   // KEY_LEFTBRACE: Ő (OEM_4)
    {27, 221},   // KEY_RIGHTBRACE: Ú (OEM_6)
    {28, 13},    // Enter
    {29, 17},    // left Ctrl
    {30, 65}, {31, 83}, {32, 68}, {33, 70}, {34, 71}, {35, 72}, {36, 74}, {37, 75}, {38, 76},  // A..L
    {39, 186},   // KEY_SEMICOLON: É (OEM_1)
    {40, 222},   // KEY_APOSTROPHE: Á (OEM_7)
    {41, 48},    // KEY_GRAVE: 0
    {42, 16},    // left Shift
    {43, 220},   // KEY_BACKSLASH: Ű (OEM_5)
    {44, 89},    // KEY_Z: Y
    {45, 88}, {46, 67}, {47, 86}, {48, 66}, {49, 78}, {50, 77},  // X C V B N M
    {51, 188},   // , (OEM_COMMA)
    {52, 190},   // . (OEM_PERIOD)
    {53, 189},   // KEY_SLASH: - (OEM_MINUS)
    {54, 16},    // right Shift
    {55, 106},   // keypad *
    {56, 18},    // left Alt
    {57, 32},    // Space
    {58, 20},    // Caps Lock
    {59, 112}, {60, 113}, {61, 114}, {62, 115}, {63, 116},  // F1..F5
    {64, 117}, {65, 118}, {66, 119}, {67, 120}, {68, 121},  // F6..F10
    {69, 144},   // Num Lock
    {70, 145},   // Scroll Lock
    {71, 103}, {72, 104}, {73, 105},  // keypad 7 8 9
    {74, 109},   // keypad -
    {75, 100}, {76, 101}, {77, 102},  // keypad 4 5 6
    {78, 107},   // keypad +
    {79, 97},  {80, 98},  {81, 99},   // keypad 1 2 3
    {82, 96},    // keypad 0
    {83, 110},   // keypad , (DECIMAL)
    {86, 226},   // KEY_102ND: Í (OEM_102)
    {87, 122}, {88, 123},  // F11 F12
    {96, 13},    // keypad Enter
    {97, 17},    // right Ctrl
    {98, 111},   // keypad /
    {99, 44},    // Print Screen (SNAPSHOT)
    {100, 18},   // right Alt (AltGr)
    {102, 36},   // Home
    {103, 38},   // Up
    {104, 33},   // Page Up
    {105, 37},   // Left
    {106, 39},   // Right
    {107, 35},   // End
    {108, 40},   // Down
    {109, 34},   // Page Down
    {110, 45},   // Insert
    {111, 46},   // Delete
    {119, 19},   // Pause
    {125, 91},   // left Windows
    {126, 92},   // right Windows
    {127, 93},   // Menu (APPS)
};
// clang-format on

constexpr int kEvdevCodes = 128;

constexpr std::array<int, kEvdevCodes> MakeVirtualKeys() {
    std::array<int, kEvdevCodes> t{};
    for (const auto& [evdev, vk] : kHungarianKeys) t[evdev] = vk;
    return t;
}
constexpr auto kVirtualKeys = MakeVirtualKeys();

}  // namespace

int HungarianVirtualKey(int evdevCode) {
    return evdevCode >= 0 && evdevCode < kEvdevCodes ? kVirtualKeys[evdevCode] : 0;
}

}  // namespace lumidrax

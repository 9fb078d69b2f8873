// The table is the TVC's matrix as seen from a Hungarian PC keyboard: each
// entry is the Windows virtual-key code of the PC key standing in for that
// TVC key (F5-F10 stand in for TVC keys the PC lacks).  The GUI turns a
// physical key into these codes with HungarianVirtualKey (machine/keymap.h),
// so the keys lie where the table puts them whatever layout the PC uses.
#include "machine/keyboard.h"

namespace lumidrax {

namespace {

constexpr int kVkF1 = 112, kVkF2 = 113;

// kKeyTable[row][7 - bit]: bit 7 first, as the matrix is drawn.  0 = no key.
constexpr int kKeyRows = 9;
constexpr int kKeyTable[kKeyRows][8] = {
    {52, 49, 226, 54, 48, 50, 51, 53},      // 4 1 OEM_102 6 0 2 3 5
    {55, 192, 187, 106, 191, 57, 56, 109},  // 7 OEM_3 OEM_PLUS kp* OEM_2 9 8 kp-
    {82, 81, 117, 90, 116, 87, 69, 84},     // R Q F6 Z F5 W E T
    {85, 80, 221, 118, 219, 79, 73, 119},   // U P OEM_6 F7 OEM_4 O I F8
    {70, 65, 107, 72, 111, 83, 68, 71},     // F A kp+ H kp/ S D G
    {74, 186, 220, 13, 222, 76, 75, 8},     // J OEM_1 OEM_5 Enter OEM_7 L K Backspace
    {86, 89, 20, 78, 16, 88, 67, 66},       // V Y CapsLock N Shift X C B
    {77, 189, 32, 17, 35, 190, 188, 18},    // M OEM_MINUS Space Ctrl End OEM_PERIOD OEM_COMMA Alt
    {0, 37, 39, 121, 120, 40, 38, 45},      // - Left Right F10 F9 Down Up Insert
};

// The table turned round: virtual-key code -> row * 8 + bit, or -1.
constexpr std::array<int8_t, 256> MakeKeyPositions() {
    std::array<int8_t, 256> p{};
    p.fill(-1);
    for (int row = 0; row < kKeyRows; ++row)
        for (int column = 0; column < 8; ++column)
            if (kKeyTable[row][column] != 0)
                p[kKeyTable[row][column]] = static_cast<int8_t>(row * 8 + 7 - column);
    return p;
}
constexpr auto kKeyPositions = MakeKeyPositions();

int KeyPosition(int virtualKey) {
    return virtualKey >= 0 && virtualKey < 256 ? kKeyPositions[virtualKey] : -1;
}

}  // namespace

KeyCommand PressPcKey(std::array<uint8_t, 16>& keyMatrix, int virtualKey) {
    if (virtualKey == kVkF1) return KeyCommand::Reset;
    if (virtualKey == kVkF2) return KeyCommand::Reset2;
    const int at = KeyPosition(virtualKey);
    if (at >= 0) keyMatrix[at >> 3] |= static_cast<uint8_t>(1 << (at & 7));
    return KeyCommand::None;
}

bool HasMatrixPosition(int virtualKey) { return KeyPosition(virtualKey) >= 0; }

void ReleasePcKey(std::array<uint8_t, 16>& keyMatrix, int virtualKey) {
    const int at = KeyPosition(virtualKey);
    if (at >= 0) keyMatrix[at >> 3] &= static_cast<uint8_t>(~(1 << (at & 7)));
}

}  // namespace lumidrax

/*
 * Looks up a virtual-key code in two stages: the physical scan code is tried first, and the Qt key
 * code is used when that yields nothing. The second stage computes digits, letters and function
 * keys arithmetically and searches two constant tables for the rest. No state is kept between
 * calls, and 0 means "no code" at each step.
 */
#include "gui/qt_keys.h"

#include <QKeyEvent>

#include "machine/keymap.h"

namespace lumidrax {

namespace {

struct KeyPair {
    int qtKey, virtualKey;
};

// Keys whose Qt code is not already their virtual-key code (letters and
// digits are: Qt::Key_A is 65 as VK A is).  Characters come first as a
// Hungarian keyboard produces them, then as a US keyboard does, unshifted
// and shifted.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    // Hungarian letters on the OEM keys
    {Qt::Key_Odiaeresis, 192},
    {Qt::Key_Udiaeresis, 191},
    {Qt::Key_Oacute, 187},
    {0x150 /* Ő */, 219},
    {Qt::Key_Uacute, 221},
    {Qt::Key_Eacute, 186},
    {Qt::Key_Aacute, 222},
    {0x170 /* Ű */, 220},
    {Qt::Key_Iacute, 226},
    // US layout
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_Less, 226},
    {Qt::Key_Exclam, 49},
    {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},
    {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},
    {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
    {Qt::Key_Colon, 186},
    {Qt::Key_Plus, 187},
    {Qt::Key_Greater, 190},
    {Qt::Key_Question, 191},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Bar, 220},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_QuoteDbl, 222},
    {Qt::Key_Underscore, 189},
};

// Searched before kKeys for keypad keys, so that the keypad's asterisk gives 106 and not the 56 of
// a shifted 8.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},
};

constexpr int kVkNumpad0 = 96, kVkF1 = 112;

// The first match wins. As 0 reports a miss, no table entry may map to 0.
int Find(const KeyPair* begin, const KeyPair* end, int qtKey) {
    for (auto* k = begin; k != end; ++k)
        if (k->qtKey == qtKey) return k->virtualKey;
    return 0;
}

}  // namespace

int VirtualKeyFromQtKey(int qtKey, bool keypad) {
    const bool digit = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
    if (keypad) {
        // Keypad 5 gives 96 + 5 = 101, while 5 on the main row stays 53.
        if (digit) return kVkNumpad0 + (qtKey - Qt::Key_0);
        if (const int vk = Find(std::begin(kKeypadKeys), std::end(kKeypadKeys), qtKey)) return vk;
    }
    // Keypad keys that matched nothing above go on from here too: Home on the keypad finds 36 in
    // kKeys.
    if (digit || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
    // Relies on Qt numbering F1 to F24 consecutively: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + (qtKey - Qt::Key_F1);
    return Find(std::begin(kKeys), std::end(kKeys), qtKey);
}

int VirtualKeyFromEvent(const QKeyEvent& event) {
    // X11 key codes are the Linux evdev codes plus 8.
    const quint32 scanCode = event.nativeScanCode();
    // Codes up to 8 would give an evdev code of zero or less, so they are left to the Qt key code,
    // as are keys the Hungarian map answers with 0.
    if (scanCode > 8) {
        if (const int vk = HungarianVirtualKey(static_cast<int>(scanCode) - 8)) return vk;
    }
    return VirtualKeyFromQtKey(event.key(), event.modifiers() & Qt::KeypadModifier);
}

}  // namespace lumidrax

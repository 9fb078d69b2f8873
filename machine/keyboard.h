// The keyboard matrix: PC key events set and clear its bits; the TVC program
// selects a row at port 0x03 and reads it, inverted, at port 0x58.
//
//   switch (PressPcKey(m.KeyMatrix, virtualKey)) { case KeyCommand::Reset: m.Reset(); ... }
//   ReleasePcKey(m.KeyMatrix, virtualKey);
#pragma once

#include <array>
#include <cstdint>

namespace lumidrax {

// What a key asks of the machine besides its matrix bit: F1 is "Reset", F2 "Reset2".
enum class KeyCommand { None, Reset, Reset2 };

// Windows virtual-key codes of the Hungarian layout, as the key map keys
// them; a code outside the map changes nothing.
KeyCommand PressPcKey(std::array<uint8_t, 16>& keyMatrix, int virtualKey);
void ReleasePcKey(std::array<uint8_t, 16>& keyMatrix, int virtualKey);
// True for a code the key map puts on the matrix (not F1, F2 or an unknown code).
bool HasMatrixPosition(int virtualKey);

}  // namespace lumidrax

/*
 * Keeps a mask of sources per virtual-key code beside the matrix, so that a release clears the
 * matrix bit only when no source is left holding the key.
 */
#include "machine/key_holders.h"

#include <cstddef>

namespace lumidrax {

namespace {

uint8_t Bit(KeySource source) { return static_cast<uint8_t>(source); }

bool InRange(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

}  // namespace

KeyCommand KeyHolders::Press(std::array<uint8_t, 16>& keyMatrix, KeySource source, int virtualKey) {
    const KeyCommand command = PressPcKey(keyMatrix, virtualKey);
    // A position exists only for codes 0 to 255, so this test also keeps the index in range.
    if (command == KeyCommand::None && HasMatrixPosition(virtualKey))
        holders_[static_cast<size_t>(virtualKey)] |= Bit(source);
    return command;
}

void KeyHolders::Release(std::array<uint8_t, 16>& keyMatrix, KeySource source, int virtualKey) {
    if (!InRange(virtualKey)) return;
    uint8_t& mask = holders_[static_cast<size_t>(virtualKey)];
    mask &= static_cast<uint8_t>(~Bit(source));
    // With Keyboard and Pad holding, the mask is 3; releasing Pad leaves 1 and the key stays down.
    if (mask == 0) ReleasePcKey(keyMatrix, virtualKey);
}

void KeyHolders::ReleaseAll(std::array<uint8_t, 16>& keyMatrix, KeySource source) {
    for (int key = 0; key < 256; ++key)
        if (holders_[static_cast<size_t>(key)] & Bit(source)) Release(keyMatrix, source, key);
}

bool KeyHolders::Holds(KeySource source, int virtualKey) const {
    return InRange(virtualKey) && (holders_[static_cast<size_t>(virtualKey)] & Bit(source)) != 0;
}

}  // namespace lumidrax

// Who holds each key of the matrix: the PC keyboard, a gamepad, typed text.
// A key is down while any of them holds it, so a key held on the keyboard
// and on a pad goes up only when both have let go.
//
//   KeyHolders holders;
//   holders.Press(m.KeyMatrix, KeySource::Pad, 38);        // Up
//   holders.Press(m.KeyMatrix, KeySource::Keyboard, 38);
//   holders.Release(m.KeyMatrix, KeySource::Pad, 38);      // still down
//   holders.ReleaseAll(m.KeyMatrix, KeySource::Keyboard);  // up now
#pragma once

#include <array>
#include <cstdint>

#include "machine/keyboard.h"

namespace lumidrax {

// One bit each.
enum class KeySource : uint8_t { Keyboard = 1, Pad = 2, Typist = 4 };

class KeyHolders {
   public:
    // F1 and F2 give their command and hold nothing, as with PressPcKey.
    KeyCommand Press(std::array<uint8_t, 16>& keyMatrix, KeySource source, int virtualKey);
    void Release(std::array<uint8_t, 16>& keyMatrix, KeySource source, int virtualKey);
    // Every key this source holds (the picture losing the focus: the keyboard's).
    void ReleaseAll(std::array<uint8_t, 16>& keyMatrix, KeySource source);
    bool Holds(KeySource source, int virtualKey) const;

   private:
    std::array<uint8_t, 256> holders_{};  // by virtual-key code: a mask of KeySource bits
};

}  // namespace lumidrax

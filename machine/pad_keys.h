// The gamepads' hold on the keys: which inputs of which pad are down, and
// through the pad map which keys that holds.  All pads share one map; a key
// stays down while any input of any pad that presses it is down.
//
//   PadKeys pads(DefaultPadMap());
//   pads.SetInput(holders, m.KeyMatrix, pad, *PadInputByName("a"), true);  // Space down
//   pads.SetAxis(holders, m.KeyMatrix, pad, 1, -32768);                   // stick up: Up down
//   pads.RemovePad(holders, m.KeyMatrix, pad);                            // unplugged: both up
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include "machine/key_holders.h"
#include "machine/pad_map.h"

namespace lumidrax {

// SDL's axes (SDL_GameControllerAxis): left x, left y, right x, right y, the two triggers.
inline constexpr int kPadAxisCount = 6;

class PadKeys {
   public:
    explicit PadKeys(const PadMap& map = DefaultPadMap()) : map_(map) {}

    const PadMap& map() const { return map_; }
    // The keys follow the new map at once: inputs held down now press its keys.
    void SetMap(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, const PadMap& map);

    void SetInput(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, int pad, int input, bool down);
    // An axis from -32768 to 32767 (a trigger from 0): a direction is down
    // past half way and up again inside a quarter, so a stick resting near
    // the threshold does not chatter.
    void SetAxis(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, int pad, int axis, int value);
    // The pad is gone: what it held is let go.
    void RemovePad(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, int pad);

   private:
    uint32_t& Inputs(int pad);
    // Presses and releases what differs between the keys held and the keys wanted.
    void Refresh(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix);

    PadMap map_;
    std::vector<std::pair<int, uint32_t>> pads_;  // pad id, a bit per input down
    std::bitset<256> held_;                       // by virtual-key code
};

}  // namespace lumidrax

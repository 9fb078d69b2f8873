/*
 * Turns pad events into key presses in two steps: an event first changes the pad's bit mask of
 * inputs, then Refresh works out the full set of wanted keys from all masks and the map. Only the
 * differences from held_ reach KeyHolders. The same holders and matrix must therefore be passed on
 * every call, or held_ no longer matches them.
 */
#include "machine/pad_keys.h"

#include <algorithm>

namespace lumidrax {

namespace {

// Between the two an input keeps its state: a push of 12000 leaves a pressed direction down and an
// unpressed one up.
constexpr int kAxisPressed = 16384, kAxisReleased = 8192;

// The inputs an axis moves: its negative and positive directions (a trigger has only the one).
struct AxisInputs {
    int negative, positive;
};
// In the order of the pad map's inputs: "leftx-" is 21 ... "righttrigger" 30.
constexpr AxisInputs kAxisInputs[kPadAxisCount] = {
    {21, 22}, {23, 24}, {25, 26}, {27, 28}, {-1, 29}, {-1, 30},
};

uint32_t Bit(int input) { return uint32_t{1} << input; }

}  // namespace

void PadKeys::SetMap(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, const PadMap& map) {
    map_ = map;
    Refresh(holders, keyMatrix);
}

void PadKeys::SetInput(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, int pad, int input,
                       bool down) {
    if (input < 0 || input >= kPadInputCount) return;
    uint32_t& inputs = Inputs(pad);
    inputs = down ? inputs | Bit(input) : inputs & ~Bit(input);
    Refresh(holders, keyMatrix);
}

void PadKeys::SetAxis(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, int pad, int axis, int value) {
    if (axis < 0 || axis >= kPadAxisCount) return;
    uint32_t& inputs = Inputs(pad);
    auto follow = [&](int input, int push) {  // push: how far the axis goes this input's way
        if (input < 0) return;
        if (push >= kAxisPressed)
            inputs |= Bit(input);
        else if (push < kAxisReleased)
            inputs &= ~Bit(input);
    };
    // A value of -32768 pushes 32768 the negative way and sets that bit, while the positive way
    // sees -32768 and clears its own, so an axis event never leaves both directions down.
    follow(kAxisInputs[axis].negative, -value);
    follow(kAxisInputs[axis].positive, value);
    Refresh(holders, keyMatrix);
}

void PadKeys::RemovePad(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix, int pad) {
    std::erase_if(pads_, [pad](const auto& entry) { return entry.first == pad; });
    Refresh(holders, keyMatrix);
}

// Adds the pad with no inputs down on first use. The reference holds only until pads_ next changes
// size.
uint32_t& PadKeys::Inputs(int pad) {
    for (auto& [id, inputs] : pads_)
        if (id == pad) return inputs;
    return pads_.emplace_back(pad, 0).second;
}

void PadKeys::Refresh(KeyHolders& holders, std::array<uint8_t, 16>& keyMatrix) {
    std::bitset<256> wanted;
    for (const auto& [id, inputs] : pads_)
        for (int input = 0; input < kPadInputCount; ++input) {
            const int key = map_[static_cast<size_t>(input)];
            // The range test leaves out 0, which means no key, and keeps bitset::set from throwing
            // on a code beyond its size.
            if ((inputs & Bit(input)) && key > 0 && key < 256) wanted.set(static_cast<size_t>(key));
        }
    for (int key = 1; key < 256; ++key) {
        const auto at = static_cast<size_t>(key);
        if (wanted[at] && !held_[at]) holders.Press(keyMatrix, KeySource::Pad, key);
        if (!wanted[at] && held_[at]) holders.Release(keyMatrix, KeySource::Pad, key);
    }
    held_ = wanted;
}

}  // namespace lumidrax

// What a gamepad's buttons and stick directions press on the TVC: each input
// is set to one key of the key map or to none.  The inputs carry SDL's names
// for a game controller's buttons ("a", "dpup", "leftshoulder" ...), in the
// order of SDL's button numbers, then the sticks' directions ("leftx-" is
// the left stick pushed left, "lefty-" pushed up) and the triggers.
//
// The text form, one line per input that presses a key, is what --pad-map
// reads and the Gamepad window saves and opens:
//   # comment
//   a = Space
//   dpup = Up
//
//   std::optional<int> input = PadInputByName("dpup");
//   PadMapParse parsed = ParsePadMap(text);  // parsed.error names the bad line
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumidrax {

// SDL's 21 buttons (SDL_GameControllerButton), 8 stick directions, 2 triggers.
inline constexpr int kPadButtonCount = 21;
inline constexpr int kPadInputCount = 31;

std::span<const std::string_view> PadInputNames();
// The input of this name (ASCII case ignored), or nothing.
std::optional<int> PadInputByName(std::string_view name);

// The virtual-key code each input presses; 0 for none.
using PadMap = std::array<int, kPadInputCount>;

// The stick and the d-pad are the cursor keys, A is Space and B Enter.
PadMap DefaultPadMap();

std::string PadMapText(const PadMap& map);

struct PadMapParse {
    PadMap map{};       // the inputs not named press nothing
    std::string error;  // empty when every line was good, else "line N: ..."
};
PadMapParse ParsePadMap(std::string_view text);

}  // namespace lumidrax

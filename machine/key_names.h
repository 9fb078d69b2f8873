// Readable names of the keys the TVC key map knows, for scripts and mapping
// files: "A", "D0" (the digit keys; a bare number stays a virtual-key code),
// "Ö", "Enter", "Shift", "Comma", "KP*", "F5" ...  Names are matched
// without regard to the case of ASCII letters ("enter", "kp+").
//
//   std::optional<int> vk = VirtualKeyByName("Enter");   // 13
//   std::string_view name = VirtualKeyName(13);           // "Enter"
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace lumidrax {

struct NamedKey {
    std::string_view name;
    int virtualKey;
};

// Every named key, in the order the README's table lists them.
std::span<const NamedKey> NamedKeys();

// The key's virtual-key code, or nothing for an unknown name.
std::optional<int> VirtualKeyByName(std::string_view name);

// The key's name, or an empty view for a code without one.
std::string_view VirtualKeyName(int virtualKey);

}  // namespace lumidrax

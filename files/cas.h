// CAS program files: a 144-byte header, then a BASIC program as it sits in
// RAM from the start of the BASIC program area.
#pragma once

namespace lumidrax {

constexpr int kCasHeaderSize = 144;
constexpr int kCasProgramStart = 0x19EF;  // where the TVC's BASIC programs begin
constexpr int kCasHighestAddress = 0xFFFF;

// System words of the TVC in U0, low byte first.
constexpr int kCasWordThird = 0x1720;  // only shown in the save panel
constexpr int kCasWordStart = 0x1722;  // program start
constexpr int kCasWordEnd = 0x1726;    // first byte after the program

}  // namespace lumidrax

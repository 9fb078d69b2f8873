// The Z80 monitor's views and entries without its window.
//
//   MonitorView view;
//   BuildMonitorView(machine, memoryStart, portStart, view);   // what Redraw shows
//   EnterBox(machine, kRegister8Boxes[1], "1FF");              // B = 255
//
// Every box shows and edits one field of the processor; values are typed in
// hexadecimal and limited to the box's range.  The memory view shows what
// the processor sees under the current paging, the port view the latches.
// Given symbols (tools/symbols.h), the listings show names, and a box that
// takes an address (PC, SP, IX, IY, the address breakpoint, Poke's
// address) takes a name for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Machine.h"

namespace lumidrax {

class SymbolTable;

constexpr const char* kMemoryViewHeader =
    " Mem:  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ................";
constexpr const char* kPortViewHeader =
    " Port: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ................";
constexpr const char* kAccumulatorHeader = "7  6  5  4  3  2  1  0";
constexpr int kViewLines = 8;
constexpr int kMemoryScrollMax = 4085;  // the memory view starts at value x 16
constexpr int kPortScrollMax = 8;
constexpr int kHistoryLines = 10;

enum class BoxFormat { Hex2, Hex4, Decimal };

struct RegisterBox {
    const char* label;
    int Z80State::*field;
    int max;  // typed values are limited to 0..max
    BoxFormat format;
    bool editable;  // YF and XF are shown greyed and take no entry
};

extern const std::array<RegisterBox, 14> kRegister8Boxes;  // A..L, then A'..L'
extern const std::array<RegisterBox, 16> kFlagBoxes;       // SF, ZF, YF, HF, XF, PF, NF, CF, then the primed
extern const std::array<RegisterBox, 4> kRegister16Boxes;  // IX, SP, IY, PC
extern const std::array<RegisterBox, 2> kSpecialBoxes;     // I, R
extern const std::array<RegisterBox, 3> kInterruptBoxes;   // IFF1, IFF2, IM (IM takes 0 or 1 only)

std::string BoxText(const Machine& m, const RegisterBox& box);
// Enter in a box: the text read as hex (not hex: 0), limited, stored; a
// 16-bit box also takes a name of the symbols.
void EnterBox(Machine& m, const RegisterBox& box, std::string_view text,
              const SymbolTable* symbols = nullptr);

// The character part of the memory view: control codes and bytes from 160
// up show as ".", 127..159 as the machine's accented letters and box
// drawing (its code page 852 glyphs); UTF-8.
std::string_view ViewChar(uint8_t byte);
// "0FF50: " (five hex digits, under the header's " Mem:  "), sixteen bytes
// "00 " and their sixteen characters; addresses past FFFF read FFFF.
std::string MemoryViewLine(const Machine& m, int address);
// The same for sixteen port latches, without the characters; ports past FF read FF.
std::string PortViewLine(const Machine& m, int port);

// Ten lines " 2710 LD A,05" CR LF of the executed instructions, oldest first.
std::string PrintLastOPS(const Machine& m, const SymbolTable* symbols = nullptr);

// Everything Redraw shows.
struct MonitorView {
    std::array<std::string, 11> listing;  // the instruction at PC, then the ten after it
    std::string history;                  // PrintLastOPS
    std::string instCount, clockCycles;
    std::array<std::string, 14> registers8;
    std::array<std::string, 16> flags;
    std::array<std::string, 4> registers16;
    std::array<std::string, 2> special;
    std::array<std::string, 3> interrupt;
    std::array<char, 8> accumulatorBits{};  // bit 7 first
    std::array<std::string, kViewLines> memory, ports;
    double pcBar = 0, rBar = 0;  // filled part of the bars, 0..1
};
void BuildMonitorView(const Machine& m, int memoryStart, int portStart, MonitorView& view,
                      const SymbolTable* symbols = nullptr);

// The speed meter: MHz with two decimals from the T-states of the frames
// completed in the last 100 ms.
double SpeedMhz(int64_t clockCycles, int64_t lastSample);

// "Poke": the address box read as a decimal number and rounded, the value
// box likewise; an address outside 0..65535 or a value outside 0..255 is refused.  Returns "" when the byte
// was written, else why not.  The address box also takes a name of the symbols.
std::string Poke(Machine& m, std::string_view addressText, std::string_view valueText,
                 const SymbolTable* symbols = nullptr);

// The address breakpoint of the box's text: a name of the symbols, else the text as a decimal number.
int64_t BreakpointAddress(std::string_view text, const SymbolTable* symbols = nullptr);
// Enter in the address-breakpoint box: a name's address, or the text taken
// as hex, shown in decimal.
std::string AddressBoxEnter(std::string_view text, const SymbolTable* symbols = nullptr);

}  // namespace lumidrax

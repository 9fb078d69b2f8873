#include "tools/monitor.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "tools/decimal.h"
#include "tools/disassembler.h"
#include "tools/symbols.h"

namespace lumidrax {

namespace {
using S = Z80State;
constexpr int k8 = 255, kFlag = 1;
}  // namespace

// The position in a table is also the position in the matching MonitorView array, so both must
// keep the same length and order when a box is added or moved.
const std::array<RegisterBox, 14> kRegister8Boxes = {{
    {"A", &S::A, k8, BoxFormat::Hex2, true},
    {"B", &S::B, k8, BoxFormat::Hex2, true},
    {"C", &S::C, k8, BoxFormat::Hex2, true},
    {"D", &S::D, k8, BoxFormat::Hex2, true},
    {"E", &S::E, k8, BoxFormat::Hex2, true},
    {"H", &S::H, k8, BoxFormat::Hex2, true},
    {"L", &S::L, k8, BoxFormat::Hex2, true},
    {"A'", &S::A1, k8, BoxFormat::Hex2, true},
    {"B'", &S::B1, k8, BoxFormat::Hex2, true},
    {"C'", &S::C1, k8, BoxFormat::Hex2, true},
    {"D'", &S::D1, k8, BoxFormat::Hex2, true},
    {"E'", &S::E1, k8, BoxFormat::Hex2, true},
    {"H'", &S::H1, k8, BoxFormat::Hex2, true},
    {"L'", &S::L1, k8, BoxFormat::Hex2, true},
}};

const std::array<RegisterBox, 16> kFlagBoxes = {{
    {"SF", &S::SF, kFlag, BoxFormat::Decimal, true},
    {"ZF", &S::ZF, kFlag, BoxFormat::Decimal, true},
    {"YF", &S::YF, kFlag, BoxFormat::Decimal, false},
    {"HF", &S::HF, kFlag, BoxFormat::Decimal, true},
    {"XF", &S::XF, kFlag, BoxFormat::Decimal, false},
    {"PF", &S::PF, kFlag, BoxFormat::Decimal, true},
    {"NF", &S::NF, kFlag, BoxFormat::Decimal, true},
    {"CF", &S::CF, kFlag, BoxFormat::Decimal, true},
    {"SF'", &S::SF1, kFlag, BoxFormat::Decimal, true},
    {"ZF'", &S::ZF1, kFlag, BoxFormat::Decimal, true},
    {"YF'", &S::YF1, kFlag, BoxFormat::Decimal, false},
    {"HF'", &S::HF1, kFlag, BoxFormat::Decimal, true},
    {"XF'", &S::XF1, kFlag, BoxFormat::Decimal, false},
    {"PF'", &S::PF1, kFlag, BoxFormat::Decimal, true},
    {"NF'", &S::NF1, kFlag, BoxFormat::Decimal, true},
    {"CF'", &S::CF1, kFlag, BoxFormat::Decimal, true},
}};

const std::array<RegisterBox, 4> kRegister16Boxes = {{
    {"IX", &S::IX, 65535, BoxFormat::Hex4, true},
    {"SP", &S::SP, 65535, BoxFormat::Hex4, true},
    {"IY", &S::IY, 65535, BoxFormat::Hex4, true},
    {"PC", &S::PC, 65535, BoxFormat::Hex4, true},
}};

const std::array<RegisterBox, 2> kSpecialBoxes = {{
    {"I", &S::I, k8, BoxFormat::Hex2, true},
    {"R", &S::R, k8, BoxFormat::Hex2, true},
}};

// Modes 0 and 2 cannot both be typed: the box takes 0 or 1, like the flip-flops.
const std::array<RegisterBox, 3> kInterruptBoxes = {{
    {"IFF1", &S::IFF1, kFlag, BoxFormat::Decimal, true},
    {"IFF2", &S::IFF2, kFlag, BoxFormat::Decimal, true},
    {"IM", &S::IM, kFlag, BoxFormat::Decimal, true},
}};

std::string BoxText(const Machine& m, const RegisterBox& box) {
    // The member pointer selects the field inside this machine's CpuState; the table itself holds
    // no register values.
    const int v = m.CpuState.*box.field;
    switch (box.format) {
        case BoxFormat::Hex2: return HexByte(v);
        case BoxFormat::Hex4: return HexWord(v);
        case BoxFormat::Decimal: break;
    }
    return std::to_string(v);
}

void EnterBox(Machine& m, const RegisterBox& box, std::string_view text, const SymbolTable* symbols) {
    if (!box.editable) return;
    if (const auto named = box.format == BoxFormat::Hex4 ? SymbolAddress(symbols, text) : std::nullopt) {
        m.CpuState.*box.field = *named;
        return;
    }
    m.CpuState.*box.field = std::clamp(ParseHex(text), 0, box.max);
}

// The returned view points into static tables or a literal, so it stays valid after the call. An
// accented entry is several UTF-8 bytes long, so the view's size is not a column count.
std::string_view ViewChar(uint8_t byte) {
    // Codes 127..159 of the machine's character set, as the OEM code page 852 shows them.
    static constexpr std::string_view kAccented[33] = {
        "█", "Á", "É", "ĺ", "Ó", "Ö", "Ő", "Ú", "Ü", "Ű", "┌", "└", "│", "├", "┬", "┼", "Ă",
        "á", "é", "î", "ó", "ö", "ő", "ú", "ü", "ű", "┐", "┘", "─", "┤", "┴", "Č", "Š",
    };
    // Built at compile time so that a one-character view has permanent storage to point at; a view
    // of the byte parameter would dangle.
    static constexpr auto kPrintable = [] {
        std::array<char, 95> chars{};
        for (int i = 0; i < 95; ++i) chars[i] = static_cast<char>(32 + i);
        return chars;
    }();
    if (byte >= 32 && byte <= 126) return {&kPrintable[byte - 32], 1};
    // 33 entries cover 127 to 159, so byte 128 picks index 1, "Á".
    if (byte >= 127 && byte <= 159) return kAccented[byte - 127];
    return ".";
}

namespace {

std::string ViewAddress(int address) {
    std::string text = HexWord(address);
    // Pads to five digits so the columns line up with the header: "FF50" becomes "0FF50".
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    text += ": ";
    return text;
}

}  // namespace

std::string MemoryViewLine(const Machine& m, int address) {
    std::string hex = ViewAddress(address), chars;
    for (int k = 0; k < 16; ++k) {
        const uint8_t byte = m.ReadMemory(std::min(address + k, 65535));
        hex += HexByte(byte);
        hex += ' ';
        chars += ViewChar(byte);
    }
    return hex + chars;
}

std::string PortViewLine(const Machine& m, int port) {
    std::string line = ViewAddress(port);
    for (int k = 0; k < 16; ++k) {
        // Reads the stored latch directly and not through ReadPort, so drawing the view performs
        // no port read.
        line += HexByte(m.IoPorts[std::min(port + k, 255)]);
        line += ' ';
    }
    return line;
}

std::string PrintLastOPS(const Machine& m, const SymbolTable* symbols) {
    std::string text;
    for (int address : m.PcHistory) {
        text += ' ';
        text += HexWord(address);
        text += ' ';
        text += Disassemble(m, address, symbols);
        text += "\r\n";
    }
    return text;
}

void BuildMonitorView(const Machine& m, int memoryStart, int portStart, MonitorView& view,
                      const SymbolTable* symbols) {
    const auto& c = m.CpuState;
    view.listing = ShowDisassembly(m, c.PC, symbols);
    view.instCount = std::to_string(m.InstCount);
    view.history = PrintLastOPS(m, symbols);
    for (size_t i = 0; i < kRegister16Boxes.size(); ++i)
        view.registers16[i] = BoxText(m, kRegister16Boxes[i]);
    for (size_t i = 0; i < kRegister8Boxes.size(); ++i) view.registers8[i] = BoxText(m, kRegister8Boxes[i]);
    for (size_t i = 0; i < kSpecialBoxes.size(); ++i) view.special[i] = BoxText(m, kSpecialBoxes[i]);
    for (size_t i = 0; i < kInterruptBoxes.size(); ++i) view.interrupt[i] = BoxText(m, kInterruptBoxes[i]);
    view.clockCycles = std::to_string(m.TStates);
    for (size_t i = 0; i < kFlagBoxes.size(); ++i) view.flags[i] = BoxText(m, kFlagBoxes[i]);
    for (int bit = 0; bit < 8; ++bit) view.accumulatorBits[7 - bit] = (c.A >> bit) & 1 ? '1' : '0';
    for (int k = 0; k < kViewLines; ++k) {
        view.memory[k] = MemoryViewLine(m, memoryStart + 16 * k);
        view.ports[k] = PortViewLine(m, portStart + 16 * k);
    }
    view.pcBar = std::clamp(c.PC / 65535.0, 0.0, 1.0);
    view.rBar = std::clamp(c.R / 255.0, 0.0, 1.0);
}

double SpeedMhz(int64_t clockCycles, int64_t lastSample) {
    // T-states in 100 ms divided by 100,000 are MHz. Doing it in two steps with floor between them
    // cuts to two decimals without rounding up: 358,900 gives 358, then 3.58.
    return std::floor(static_cast<double>(clockCycles - lastSample) / 1000) / 100;
}

std::string Poke(Machine& m, std::string_view addressText, std::string_view valueText,
                 const SymbolTable* symbols) {
    const auto named = SymbolAddress(symbols, addressText);
    const double address = named ? *named : std::round(LeadingDecimal(addressText));
    const double value = std::round(LeadingDecimal(valueText));
    if (address < 0 || address > 65535) return "Poke: the address must be 0 to 65535.";
    if (value < 0 || value > 255) return "Poke: the value must be 0 to 255.";
    m.WriteMemory(static_cast<int>(address), static_cast<int>(value));
    return {};
}

int64_t BreakpointAddress(std::string_view text, const SymbolTable* symbols) {
    const auto named = SymbolAddress(symbols, text);
    return named ? *named : LenientDecimal(text);
}

std::string AddressBoxEnter(std::string_view text, const SymbolTable* symbols) {
    const auto named = SymbolAddress(symbols, text);
    return std::to_string(named ? *named : ParseHex(text));
}

}  // namespace lumidrax

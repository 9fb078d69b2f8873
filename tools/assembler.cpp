#include "tools/assembler.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/text.h"
#include "tools/decimal.h"
#include "tools/opcode_tables.h"

namespace lumidrax {

const char kAssemblerHelp[] =
    "Z80 Assembler parancsok:\r\n"
    "\r\n"
    "ORG n\r\n"
    "C\u00edmke:\r\n"
    "\r\n"
    "cim:\r\n"
    "JP @cim\r\n"
    "\r\n"
    "*INT\r\n"
    "*NMI\r\n"
    "*RESET\r\n"
    "*BREAK\r\n"
    "\r\n"
    "\r\n"
    "Egyenl\u0151re csak decim\u00e1lis sz\u00e1mokat fogad el \r\n"
    "param\u00e9terk\u00e9nt.\r\n"
    "\r\n"
    "p\u00e9lda:\r\n"
    "\r\n"
    "org 10000\r\n"
    "*break\r\n"
    "di\r\n"
    "ee:\r\n"
    "ld a,r\r\n"
    "out (0),a\r\n"
    "jr @ee\r\n";

namespace {

// In port bits, 0x10 selects U0, 0x20 selects U2 and 0x40 the system ROM; the clear 0x04 bit
// leaves U1 in slot 1.
constexpr int kAssemblyPaging = 0x70;  // U0, U1, U2 and the system ROM in slots 0 to 3
constexpr size_t kLabelCompareLength = 40;
// The order is part of the encoding: a trap's index is added to 0xF0, so "*NMI" at index 1 becomes
// FD F1.
constexpr const char* kTraps[] = {"*INT", "*NMI", "*RESET", "*BREAK"};  // FD F0 to FD F3

bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// Replaces find until none is left ("   " becomes " " when find is two spaces).
void ReplaceAll(std::string& s, std::string_view find, std::string_view with) {
    while (s.find(find) != std::string::npos) s = ReplaceText(s, find, with);
}

// A directive's operand: count characters from position `from` (1-based)
// read as a decimal number, its absolute value rounded.  Digits past the
// field are read and dropped; anything else behind the number but the
// line's end, a comment or a comma fails the line (nullopt), so that junk
// or a lost line break after it is not taken for part of the number.
std::optional<int> DirectiveValue(const std::string& line, size_t from, size_t count) {
    const std::string_view operand = line.size() >= from ? std::string_view(line).substr(from - 1) : "";
    size_t start = 0;
    const size_t end = LeadingDecimalEnd(operand, &start);
    const bool number = operand.substr(start, end - start).find_first_of("0123456789") != std::string_view::npos;
    const size_t follower = operand.find_first_not_of(' ', end);
    if (number && follower != std::string_view::npos && operand[follower] != '\'' && operand[follower] != ',')
        return std::nullopt;
    return static_cast<int>(std::lround(std::fabs(LeadingDecimal(operand.substr(0, count)))));
}

// A whole text of decimal digits that fits 32 bits.
bool DecimalNumber(std::string_view text, int64_t& value) {
    // Ten digits can hold INT32_MAX and cannot overflow the 64-bit sum; leading zeros count
    // towards the ten.
    if (text.empty() || text.size() > 10) return false;
    value = 0;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
        value = value * 10 + (ch - '0');
    }
    return value <= INT32_MAX;
}

int HexPair(std::string_view key, size_t at) {
    return static_cast<int>(std::strtol(std::string(key.substr(at, 2)).c_str(), nullptr, 16));
}

}  // namespace

// "\tld  a , 5 " becomes "LD A,5". A line of blanks becomes empty, which AssembleLine accepts with
// size 0.
std::string NormaliseLine(std::string_view line) {
    std::string s(line);
    for (auto& ch : s) {
        if (ch == '\t') ch = ' ';
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    s = s.substr(first, s.find_last_not_of(' ') - first + 1);
    ReplaceAll(s, "  ", " ");
    ReplaceAll(s, ", ", ",");
    ReplaceAll(s, " ,", ",");
    return s;
}

Assembler::Result Assembler::Assemble(std::string_view source) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = source.find('\n', start);
        auto line =
            source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }

    if (source.size() >= kMaxSourceBytes) return {false, 0, -1, kSourceTooLarge};
    const uint8_t savedPaging = m_.IoPorts[0x02];
    m_.IoPorts[0x02] = kAssemblyPaging;
    Result result;
    for (int pass = 1; pass <= 2 && result.ok; ++pass) {
        if (pass == 1) {
            Labels.clear();
            labelAddress_.clear();
        }
        Location = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            int size = 0;
            if (!AssembleLine(NormaliseLine(lines[i]), pass, size)) {
                result = {false, pass, static_cast<int>(i), {}};
                break;
            }
            if (int64_t{Location} + size > kMaxLocation) {
                result = {false, pass, static_cast<int>(i), kLocationTooLarge};
                break;
            }
            Location += size;
        }
    }
    m_.IoPorts[0x02] = savedPaging;
    if (result.ok) m_.host.MonitorRedraw();
    return result;
}

bool Assembler::AssembleLine(const std::string& line, int pass, int& size) {
    if (line.empty()) return true;
    if (line.back() == ':') {
        if (pass == 1) {
            Labels.push_back({Location, line});
            labelAddress_[line.substr(0, kLabelCompareLength)] = Location;
        }
        return true;
    }
    if (StartsWith(line, "ORG ")) {
        const auto value = DirectiveValue(line, 5, 5);
        if (!value) return false;
        Location = *value;
        if (pass == 1) Origin = Location;
        return true;
    }
    if (StartsWith(line, "DB ")) {
        const auto value = DirectiveValue(line, 4, 5);
        if (!value) return false;
        if (pass == 1) StoreByte(Location, *value % 256);
        size = 1;
        return true;
    }
    if (StartsWith(line, "DW ")) {
        const auto value = DirectiveValue(line, 4, 8);
        if (!value) return false;
        if (pass == 1) {
            // High byte first: the reverse of the order instructions use.
            StoreByte(Location, (*value / 256) % 256);
            StoreByte(int64_t{Location} + 1, *value % 256);
        }
        size = 2;
        return true;
    }
    if (StartsWith(line, "DS ")) {
        const auto value = DirectiveValue(line, 4, 5);
        if (!value) return false;
        size = *value;
        return true;
    }
    if (line[0] == '\'') return true;  // a comment
    if (line[0] == '*') {
        for (int k = 0; k < 4; ++k)
            if (line == kTraps[k]) return Store({0xFD, 0xF0 + k}, pass, size);
        return false;  // no other emulator trap exists
    }
    return Instruction(line, pass, size);
}

bool Assembler::Store(const std::vector<int>& bytes, int pass, int& size) {
    if (pass == 2)
        for (size_t k = 0; k < bytes.size(); ++k)
            StoreByte(int64_t{Location} + static_cast<int64_t>(k), bytes[k]);
    size = static_cast<int>(bytes.size());
    return true;
}

// The byte goes to the 16-bit address the location stands for; the location
// counter itself keeps counting past FFFFh, alike in both passes.
void Assembler::StoreByte(int64_t location, int value) {
    m_.WriteMemory(static_cast<int>(location & 0xFFFF), value);
}

bool Assembler::Instruction(const std::string& line, int pass, int& size) {
    const auto& table = AssemblerTable::Program();
    if (const auto* row = table.Find(line)) {
        if (row->kind != ' ') return false;  // the operand is missing
        std::vector<int> bytes;
        for (size_t at = 0; at < row->key.size(); at += 2) bytes.push_back(HexPair(row->key, at));
        return Store(bytes, pass, size);
    }
    if (line.find('@') != std::string::npos) return LabelJump(line, pass, size);

    // The first run of digits (or "%") from character 4, or 6 behind a bit number.
    const bool bitNumber = StartsWith(line, "BIT ") || StartsWith(line, "SET ") || StartsWith(line, "RES ");
    const size_t scanFrom = bitNumber ? 5 : 3;
    const size_t runStart = line.find_first_of("0123456789%", scanFrom);
    if (runStart == std::string::npos) return false;
    const size_t runEnd = std::min(line.find_first_not_of("0123456789%", runStart), line.size());
    int64_t operand;
    if (!DecimalNumber(std::string_view(line).substr(runStart, runEnd - runStart), operand)) return false;
    const std::string reduced = line.substr(0, runStart) + line.substr(runEnd);

    if (const auto* row = table.Find(reduced)) {
        const auto key = row->key;
        std::vector<int> prefix;
        for (size_t at = 0; at + 2 < key.size(); at += 2) prefix.push_back(HexPair(key, at));
        const int opcode = HexPair(key, key.size() - 2);
        const int value = static_cast<int>(operand);
        std::vector<int> bytes = prefix;
        switch (row->kind) {
            case 'n':
            case 'e':
                if (value > 255) return false;
                bytes.insert(bytes.end(), {opcode, value});
                break;
            case 'm':
                if (value > 65535) return false;
                bytes.insert(bytes.end(), {opcode, value % 256, value / 256});
                break;
            case 'd':
                if (value > 255) return false;
                if (prefix.size() == 2)
                    bytes.insert(bytes.end(), {value, opcode});  // DD CB d op
                else
                    bytes.insert(bytes.end(), {opcode, value});
                break;
            default:
                return false;  // a number where the instruction takes none, or LD (IX+d), without its value
        }
        return Store(bytes, pass, size);
    }

    // LD (IX+d),n and LD (IY+d),n: the displacement was cut out, the value follows the comma.
    const bool ix = StartsWith(reduced, "LD (IX+),"), iy = StartsWith(reduced, "LD (IY+),");
    if (!ix && !iy) return false;
    int64_t value;
    if (!DecimalNumber(std::string_view(reduced).substr(reduced.find(',') + 1), value)) return false;
    if (operand > 255 || value > 255) return false;
    return Store({ix ? 0xDD : 0xFD, 0x36, static_cast<int>(operand), static_cast<int>(value)}, pass, size);
}

bool Assembler::LabelJump(const std::string& line, int pass, int& size) {
    const bool relative = StartsWith(line, "JR ") || StartsWith(line, "DJNZ ");
    const bool absolute = StartsWith(line, "JP ") || StartsWith(line, "CALL ");
    if (!relative && !absolute) return false;
    const size_t at = line.find('@');
    const std::string head = line.substr(0, at);
    // The label may be defined further down, so pass 1 uses dummy digits just to learn the size;
    // an unknown label fails in pass 2. The head has no "@" left, so Instruction does not come
    // back here.
    if (pass == 1) return Instruction(head + (relative ? "11" : "1111"), pass, size);

    // Mirrors the key made from the label line: colon added, then cut to 40 characters. "@EE"
    // looks for "EE:", while a name of 40 or more characters loses its colon on both sides.
    const std::string wanted =
        (line.substr(at + 1, kLabelCompareLength) + ":").substr(0, kLabelCompareLength);
    const auto found = labelAddress_.find(wanted);
    if (found == labelAddress_.end()) return false;
    int64_t operand = found->second;
    if (relative) {
        // Counted from the byte after the two-byte jump. In the help text's example "ee" is 10003
        // and the JR is at 10007, giving 10003 - 10009 = -6.
        operand -= int64_t{Location} + 2;
        if (operand < -128 || operand > 127) return false;
        // Instruction cuts out digits only, without a sign, so -6 is passed on as its byte value
        // 250.
        if (operand < 0) operand += 256;
    }
    return Instruction(head + std::to_string(operand), pass, size);
}

// Writes to MemoryImage by index instead of through WriteMemory, and does not assign Location,
// Origin or Labels.
void Assembler::ResetMachine() {
    m_.MemoryImage[0x0B22] = 255;
    m_.CpuReset();
    m_.ResetIoState();
}

Conversion ConvertDecimal(std::string_view decText) {
    const int64_t value = LenientDecimal(decText);
    std::string hex = HexByte(value);
    if (value >= 0 && value < 16) hex.erase(0, 1);  // plain hex: "A", not "0A"
    // The decimal text is rebuilt from the parsed value, so the box shows the number actually
    // read.
    return {std::to_string(value), hex};
}

std::string ConvertHex(std::string_view hexText) { return std::to_string(ParseHex(hexText)); }

}  // namespace lumidrax

#include "tools/opcode_tables.h"

#include <cstddef>

namespace lumidrax {

namespace resources {
extern const unsigned char kDisasmTable[];
extern const std::size_t kDisasmTableSize;
extern const unsigned char kAsmTable[];
extern const std::size_t kAsmTableSize;
}  // namespace resources

namespace {

std::string_view AsText(const unsigned char* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

// Calls row(line) for every line of a CR LF text.
template <typename RowFn>
void ForEachLine(std::string_view text, RowFn row) {
    // Empty text yields no rows, and a final CR LF adds no empty row after it. A last line without
    // CR LF is still passed on, because substr accepts npos as "to the end".
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        row(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Lower-case digits give -1, so a row whose key uses them is skipped.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// A key's prefix group and opcode; false for anything that is not a key.
bool SplitKey(std::string_view key, Prefix& prefix, int& opcode) {
    // This check must come first: it keeps size() - 2 below from wrapping around. "CB30" splits
    // into group "CB" and opcode 3 * 16 + 0 = 48.
    if (key.size() != 2 && key.size() != 4 && key.size() != 6) return false;
    for (char ch : key)
        if (HexDigit(ch) < 0) return false;
    const auto group = key.substr(0, key.size() - 2);
    static constexpr Prefix kGroups[] = {Prefix::None, Prefix::CB,   Prefix::ED,  Prefix::DD,
                                         Prefix::FD,   Prefix::DDCB, Prefix::FDCB};
    bool found = false;
    for (Prefix p : kGroups) {
        if (group == PrefixText(p)) {
            prefix = p;
            found = true;
        }
    }
    opcode = HexDigit(key[key.size() - 2]) * 16 + HexDigit(key.back());
    return found;
}

constexpr std::size_t kDisasmTextColumn = 13;  // 0-based: column 14
constexpr std::size_t kAsmKindColumn = 8;      // column 9
constexpr std::size_t kAsmTextColumn = 13;     // column 14

}  // namespace

std::string_view DisasmTableText() { return AsText(resources::kDisasmTable, resources::kDisasmTableSize); }
std::string_view AsmTableText() { return AsText(resources::kAsmTable, resources::kAsmTableSize); }

DisassemblerTable::DisassemblerTable(std::string_view text) {
    ForEachLine(text, [this](std::string_view line) {
        if (line.size() <= kDisasmTextColumn || line[0] != '>') return;
        Prefix prefix;
        int opcode;
        if (!SplitKey(TrimSpaces(line.substr(1, kDisasmTextColumn - 1)), prefix, opcode)) return;
        auto& slot = rows_[static_cast<int>(prefix)][opcode];
        if (slot.empty()) slot = TrimSpaces(line.substr(kDisasmTextColumn));
    });
}

const DisassemblerTable& DisassemblerTable::Program() {
    static const DisassemblerTable table(DisasmTableText());
    return table;
}

AssemblerTable::AssemblerTable(std::string_view text) {
    ForEachLine(text, [this](std::string_view line) {
        if (line.size() <= kAsmTextColumn || line[0] != '>') return;
        const auto key = TrimSpaces(line.substr(1, kAsmKindColumn - 1));
        Prefix prefix;
        int opcode;
        if (!SplitKey(key, prefix, opcode)) return;
        rows_.emplace(line.substr(kAsmTextColumn), Row{key, line[kAsmKindColumn]});
    });
}

const AssemblerTable& AssemblerTable::Program() {
    static const AssemblerTable table(AsmTableText());
    return table;
}

const AssemblerTable::Row* AssemblerTable::Find(std::string_view text) const {
    const auto it = rows_.find(text);
    return it == rows_.end() ? nullptr : &it->second;
}

}  // namespace lumidrax

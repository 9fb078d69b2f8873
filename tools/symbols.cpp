#include "tools/symbols.h"

#include <algorithm>
#include <cctype>

#include "core/file_io.h"
#include "core/text.h"

namespace lumidrax {

namespace {

constexpr int kMaxAddress = 0xFFFF;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The characters of pasmo's identifiers.
bool IsNameChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '?' || ch == '@' ||
           ch == '$';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The next blank-separated word of the line, taken off it.
std::string_view NextWord(std::string_view& rest) {
    rest = Trimmed(rest);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// A word of the file as a message quotes it: cut when long, but not inside
// a UTF-8 character, and control characters (which could steer a terminal)
// shown as "?".
std::string Quoted(std::string_view word) {
    constexpr size_t kShown = 40;
    size_t cut = std::min(word.size(), kShown);
    auto continues = [&](size_t at) { return (static_cast<unsigned char>(word[at]) & 0xC0) == 0x80; };
    while (cut > kShown - 3 && cut < word.size() && continues(cut)) --cut;  // a character is 4 bytes at most
    std::string shown(word.substr(0, cut));
    for (auto& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return '"' + shown + (word.size() > kShown ? "...\"" : "\"");
}

// "0C2EBH" (hexadecimal, pasmo's form) or "49899" (decimal); values past
// FFFFh stop the reading there, so that no digit count overflows.
enum class ValueRead { Ok, NotANumber, TooLarge };
ValueRead ReadValue(std::string_view text, int& value) {
    const bool hex = !text.empty() && (text.back() == 'H' || text.back() == 'h');
    if (hex) text.remove_suffix(1);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return ValueRead::NotANumber;
    const int base = hex ? 16 : 10;
    int64_t v = 0;
    for (char ch : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(ch))
                              ? std::toupper(static_cast<unsigned char>(ch)) - 'A' + 10
                              : -1;
        if (digit < 0) return ValueRead::NotANumber;
        v = v * base + digit;
        if (v > kMaxAddress) return ValueRead::TooLarge;
    }
    value = static_cast<int>(v);
    return ValueRead::Ok;
}

// One line of a symbol file into the table; "" when taken or skipped, else why it is refused.
std::string ReadLine(std::string_view line, SymbolTable& table) {
    line = Trimmed(line.substr(0, line.find(';')));
    if (line.empty()) return {};
    std::string_view rest = line;
    std::string_view name = NextWord(rest);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);  // "Start: EQU 0C28EH", as in a source
    const std::string_view equ = NextWord(rest);
    const std::string_view valueText = NextWord(rest);
    if (name.empty() || !SameIgnoringAsciiCase(equ, "EQU") || valueText.empty() || !Trimmed(rest).empty() ||
        !std::all_of(name.begin(), name.end(), IsNameChar))
        return "not a symbol line \"NAME EQU VALUE\"";
    int value = 0;
    switch (ReadValue(valueText, value)) {
        case ValueRead::Ok: break;
        case ValueRead::NotANumber: return "the value " + Quoted(valueText) + " is no number";
        case ValueRead::TooLarge: return "the value " + Quoted(valueText) + " is above FFFFh";
    }
    if (std::isdigit(static_cast<unsigned char>(name.front()))) return {};  // a numeric local label
    if (const auto known = table.AddressOf(name); known && *known != value)
        return Quoted(name) + " is " + HexWord(*known) + "h already, here " + HexWord(value) + "h";
    table.Set(name, value);
    return {};
}

}  // namespace

void SymbolTable::Set(std::string_view name, int address) {
    const std::string key(name);
    if (const auto found = byName_.find(key); found != byName_.end()) {
        Symbol& symbol = symbols_[found->second];
        byAddress_.erase({symbol.address, found->second});
        symbol.address = address;
        byAddress_.insert({address, found->second});
        return;
    }
    byName_.emplace(key, symbols_.size());
    byAddress_.insert({address, symbols_.size()});
    symbols_.push_back({key, address});
}

void SymbolTable::SetAll(const SymbolTable& other) {
    for (const auto& symbol : other.symbols_) Set(symbol.name, symbol.address);
}

const std::string* SymbolTable::NameAt(int address) const {
    const auto first = byAddress_.lower_bound({address, 0});
    if (first == byAddress_.end() || first->first != address) return nullptr;
    return &symbols_[first->second].name;
}

std::optional<int> SymbolTable::AddressOf(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    if (found == byName_.end()) return std::nullopt;
    return symbols_[found->second].address;
}

std::optional<int> SymbolTable::AddressOfTyped(std::string_view name) const {
    if (const auto exact = AddressOf(name)) return exact;
    std::optional<int> match;
    for (const auto& symbol : symbols_) {
        if (!SameIgnoringAsciiCase(symbol.name, name)) continue;
        if (match) return std::nullopt;  // two names differ in case only: neither is meant more
        match = symbol.address;
    }
    return match;
}

SymbolFile ReadSymbolText(std::string_view text) {
    SymbolFile file;
    int lineNumber = 1;
    for (size_t start = 0; start <= text.size(); ++lineNumber) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string why = ReadLine(line, file.symbols);
        if (!why.empty()) return {{}, "line " + std::to_string(lineNumber) + ": " + why};
        start = end + 1;
    }
    return file;
}

SymbolFile ReadSymbolFile(const std::filesystem::path& file) {
    const auto bytes = ReadFileBytes(file, kMaxSymbolFileBytes + 1);
    if (!bytes) return {{}, file.string() + ": cannot be read"};
    if (bytes->size() > kMaxSymbolFileBytes)
        return {{}, file.string() + ": larger than 16 MB, not a symbol file"};
    SymbolFile read = ReadSymbolText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (!read.error.empty()) read.error = file.string() + " " + read.error;
    return read;
}

SymbolTable AssemblyLabels(const std::vector<Assembler::Label>& labels) {
    SymbolTable table;
    for (const auto& label : labels) {
        if (label.address > kMaxAddress) continue;
        std::string_view name = label.line;
        name.remove_suffix(1);  // the colon
        name = Trimmed(name);
        if (!name.empty()) table.Set(name, label.address);
    }
    return table;
}

std::optional<int> SymbolAddress(const SymbolTable* symbols, std::string_view text) {
    text = Trimmed(text);
    if (!symbols || text.empty()) return std::nullopt;
    return symbols->AddressOfTyped(text);
}

}  // namespace lumidrax

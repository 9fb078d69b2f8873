// Symbols: names of addresses for the debugger's listings and address
// boxes, read from pasmo's symbol files or taken from the Assembler
// window's last assembly.
//
//   SymbolFile file = ReadSymbolFile("build/firmware/lower.sym");
//   if (!file.error.empty()) ...             // "build/firmware/lower.sym line 7: ..."
//   file.symbols.NameAt(0xC28E);             // "Start"
//   file.symbols.AddressOf("Start");         // 0xC28E
//
// A pasmo symbol file has a line "NAME<TAB>EQU 0C28EH" for every label and
// constant of the program, code labels and constants alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/assembler.h"

namespace lumidrax {

// Larger files are refused unread: a symbol file of a 64 KB machine is small.
constexpr size_t kMaxSymbolFileBytes = 16 << 20;

class SymbolTable {
   public:
    // A name set again moves to its new address.
    void Set(std::string_view name, int address);
    // The other table's names over these, in its order.
    void SetAll(const SymbolTable& other);

    // The first name set for the address, or null.
    const std::string* NameAt(int address) const;
    // The address of the name exactly as set.
    std::optional<int> AddressOf(std::string_view name) const;
    // The same, else of the one name that differs from it in case only, as
    // a user types it (the assembler's labels are upper case however written).
    std::optional<int> AddressOfTyped(std::string_view name) const;
    bool empty() const { return symbols_.empty(); }
    size_t size() const { return symbols_.size(); }

   private:
    struct Symbol {
        std::string name;
        int address;
    };
    std::vector<Symbol> symbols_;  // in the order first set
    std::unordered_map<std::string, size_t> byName_;
    std::set<std::pair<int, size_t>> byAddress_;  // address, then order: the first name first
};

struct SymbolFile {
    SymbolTable symbols;
    std::string
        error;  // "" when read; else "line N: why" (with the file's name before it from ReadSymbolFile)
};

// The lines of a pasmo symbol file, "NAME EQU VALUE" with tabs or spaces,
// EQU in any case, the value hexadecimal with a trailing H (pasmo's
// "0C2EBH") or decimal.  Blank lines and comments (";" to the line's end)
// are skipped; a name beginning with a digit is one of pasmo's numeric
// local labels and left out.  A name given twice with one value is read
// once; with two values, or with a value above FFFFh (no address of the
// Z80), the file is refused at that line.
SymbolFile ReadSymbolText(std::string_view text);
SymbolFile ReadSymbolFile(const std::filesystem::path& file);

// The labels of an assembly: the later of two equal ones, as its jumps
// take them; a label the location counter put past FFFFh names no address.
SymbolTable AssemblyLabels(const std::vector<Assembler::Label>& labels);

// The address a name typed into a monitor box stands for (spaces around it
// ignored); nothing without a table or without such a name.
std::optional<int> SymbolAddress(const SymbolTable* symbols, std::string_view text);

}  // namespace lumidrax

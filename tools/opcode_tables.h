// The two opcode tables of the debugging tools.
//
// Both are CR LF text carried inside the program (resources/DisasmTable.txt,
// resources/AsmTable.txt, written by resources/make_opcode_tables.py):
//   ">" key (hex, padded through column 13) text        the disassembler's rows
//   ">" key (padded through column 8) kind, 4 spaces, text   the assembler's rows
// A key is the opcode's hex digits behind its prefix ("3E", "CB30", "DDCB06").
// The disassembler's texts carry the operand placeholders nn, n, (PC+e),
// (IX+d), (IY+d); the assembler's texts have them removed and name the
// operand by a kind letter instead.  Each table is indexed once per process,
// on first use of Program().
#pragma once

#include <array>
#include <string_view>
#include <unordered_map>

#include "core/Machine.h"

namespace lumidrax {

// The raw resources.
std::string_view DisasmTableText();
std::string_view AsmTableText();

class DisassemblerTable {
   public:
    // The program's own table, indexed on first use.
    static const DisassemblerTable& Program();
    // Indexes a table text; the text must outlive the table.
    explicit DisassemblerTable(std::string_view text);

    // The text of the first row keyed by this prefix and opcode ("" when there is none).
    std::string_view Row(Prefix prefix, int opcode) const {
        return rows_[static_cast<int>(prefix)][opcode & 0xFF];
    }

   private:
    std::array<std::array<std::string_view, 256>, 7> rows_{};
};

class AssemblerTable {
   public:
    struct Row {
        std::string_view key;  // two, four or six hex digits
        char kind;             // ' ', 'm', 'n', 'e', 'd', 'x', 'y'
    };
    static const AssemblerTable& Program();
    explicit AssemblerTable(std::string_view text);

    // The first row whose text is exactly this text, or nullptr.
    const Row* Find(std::string_view text) const;

   private:
    std::unordered_map<std::string_view, Row> rows_;
};

}  // namespace lumidrax

// The disassembler: the instruction at an address as Zilog text, with its
// length, from the program's opcode table (tools/opcode_tables.h).  It reads
// through the machine's page map, as the processor would.
//
//   int address = 0x2710;
//   for (const auto& line : ShowDisassembly(m, address)) ...;  // " 2710 LD A,05"
//
// Given symbols, a named address stands as its name where the instruction
// names an address: "CALL ClearScreen", "LD (Counter),A", "JR NZ,Loop" (for the raw
// "JR NZ,(PC+$F7)"), and the listings put a line "Loop:" before the
// instruction there; an immediate load ("LD HL,4100") keeps its number.
// Without symbols, or where none names the address, the text is the table's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumidrax {

class Machine;
class SymbolTable;

struct DecodedInstruction {
    std::string text;  // operands filled in; "Unknown!>" and the key without a table row
    int length = 1;    // bytes
    bool known = true;
};
// Operand bytes past 0xFFFF come from 0x0000 on.
DecodedInstruction DecodeInstruction(const Machine& m, int address, const SymbolTable* symbols = nullptr);
// The text as the CPU-error message shows it: an unknown opcode's key has a space after it.
std::string Disassemble(const Machine& m, int address, const SymbolTable* symbols = nullptr);
// The monitor's listing line " 2710 LD A,05"; address moves past the instruction.
std::string DisassemblyLine(const Machine& m, int& address, const SymbolTable* symbols = nullptr);
// The listing of that many instructions from address, with a "name:" line
// before each named one.
std::vector<std::string> Listing(const Machine& m, int address, int64_t instructions,
                                 const SymbolTable* symbols = nullptr);
// The monitor's listing: the instruction at address for its one-line box,
// then ten lines for the box below.  With symbols the first line carries
// its name after the address (" C28E Start: LD A,50") and the ten are the
// start of the Listing, name lines among them.
std::array<std::string, 11> ShowDisassembly(const Machine& m, int address,
                                            const SymbolTable* symbols = nullptr);

}  // namespace lumidrax

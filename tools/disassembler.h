// The disassembler: the instruction at an address as Zilog text, with its
// length, from the program's opcode table (tools/opcode_tables.h).  It reads
// through the machine's page map, as the processor would.
//
//   int address = 0x2710;
//   for (const auto& line : ShowDisassembly(m, address)) ...;  // " 2710 LD A,05"
#pragma once

#include <array>
#include <string>

namespace lumidrax {

class Machine;

struct DecodedInstruction {
    std::string text;  // operands filled in; "Unknown!>" and the key without a table row
    int length = 1;    // bytes
    bool known = true;
};
// Operand bytes past 0xFFFF come from 0x0000 on.
DecodedInstruction DecodeInstruction(const Machine& m, int address);
// The text as the CPU-error message shows it: an unknown opcode's key has a space after it.
std::string Disassemble(const Machine& m, int address);
// The monitor's listing line " 2710 LD A,05"; address moves past the instruction.
std::string DisassemblyLine(const Machine& m, int& address);
// The instruction at address and the ten after it, as listing lines.
std::array<std::string, 11> ShowDisassembly(const Machine& m, int address);

}  // namespace lumidrax

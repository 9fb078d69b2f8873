// The operand bytes follow the opcode in the order of the Z80 encoding: for
// DD/FD the displacement comes first, then an 8-bit immediate
// (DD 36 d n is LD (IX+d),n); for DDCB/FDCB the displacement is the third
// byte and the opcode the fourth.
#include "tools/disassembler.h"

#include <algorithm>

#include "core/Machine.h"
#include "core/text.h"
#include "tools/opcode_tables.h"
#include "tools/symbols.h"

namespace lumidrax {

namespace {

// The text must contain `find`: a failed search gives npos, and replace then throws
// std::out_of_range.
void ReplaceFirst(std::string& text, std::string_view find, std::string_view with) {
    text.replace(text.find(find), find.size(), with);
}

std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (auto part : parts) s += part;
    return s;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Without a symbol table the result is null, the same as for an unnamed address, so callers make
// one test. The mask lets a branch target wrap: FFFFh plus 3 is looked up as 0002h.
const std::string* NameAt(const SymbolTable* symbols, int address) {
    return symbols ? symbols->NameAt(address & 0xFFFF) : nullptr;
}

}  // namespace

// Picks a table row by prefix and opcode, then fills the row's placeholders from memory. `length`
// starts as prefix plus opcode and grows with each operand the row names, so the row decides how
// far a listing advances: DD 36 05 2A starts at 2, gains 1 for n and 1 for d, and ends at 4.
DecodedInstruction DecodeInstruction(const Machine& m, int address, const SymbolTable* symbols) {
    auto byte = [&](int k) { return m.ReadMemory(address + k); };
    const int b0 = byte(0), b1 = byte(1);
    Prefix prefix = Prefix::None;
    int opcode = b0, length = 1;
    // Tested before the single prefixes, which also accept DD and FD and would take the CB for the
    // opcode.
    if ((b0 == 0xDD || b0 == 0xFD) && b1 == 0xCB) {
        prefix = b0 == 0xDD ? Prefix::DDCB : Prefix::FDCB;
        opcode = byte(3);
        // Counts the two prefix bytes and the opcode; the displacement between them is added at
        // the end, when the row has "+d)", which makes 4.
        length = 3;
    } else if (b0 == 0xCB || b0 == 0xED || b0 == 0xDD || b0 == 0xFD) {
        prefix = b0 == 0xCB ? Prefix::CB : b0 == 0xED ? Prefix::ED : b0 == 0xDD ? Prefix::DD : Prefix::FD;
        opcode = b1;
        length = 2;
    }

    const std::string_view row = DisassemblerTable::Program().Row(prefix, opcode);
    if (row.empty()) {
        const std::string key = PrefixText(prefix) + HexByte(opcode);
        // The length is half the key's characters, two hex digits to a byte.
        return {"Unknown!>" + key, static_cast<int>(key.size()) / 2, false};
    }

    std::string text(row);
    // Settled before anything is substituted, because the operand offsets below depend on it.
    const bool indexed = Contains(text, "+d)");
    const int displacementAt = prefix == Prefix::DDCB || prefix == Prefix::FDCB ? 2 : length;
    const int immediateAt = indexed ? displacementAt + 1 : length;
    // "nn" has to be tried before "n", which it contains. The low byte comes first: 10h, 27h gives
    // 16 + 256 * 39 = 10000, or 2710h.
    if (Contains(text, "nn")) {
        const int word = byte(immediateAt) + 256 * byte(immediateAt + 1);
        // An immediate load's word may be a count or a constant as well as
        // an address; only jump and call targets and (nn) are surely addresses.
        const bool address = Contains(text, "(nn)") || text.starts_with("JP") || text.starts_with("CALL");
        const std::string* name = address ? NameAt(symbols, word) : nullptr;
        ReplaceFirst(text, "nn", name ? *name : HexWord(word));
        length += 2;
    } else if (Contains(text, "n")) {
        ReplaceFirst(text, "n", HexByte(byte(immediateAt)));
        length += 1;
    } else if (Contains(text, "PC+e)")) {
        const int displacement = byte(immediateAt);
        // The displacement byte must be counted before the target is worked out: a JR at 2710h
        // with F7h ends at 2712h and goes back 9, to 2709h.
        length += 1;
        // The displacement counts from the instruction's end.
        if (const std::string* name = NameAt(symbols, address + length + ToSigned8(displacement)))
            ReplaceFirst(text, "(PC+e)", *name);
        else
            ReplaceFirst(text, "PC+e)", Concat({"PC+$", HexByte(displacement), ")"}));
    }
    if (indexed) {
        ReplaceFirst(text, "+d)", Concat({"+$", HexByte(byte(displacementAt)), ")"}));
        length += 1;
    }
    return {std::move(text), length, true};
}

std::string Disassemble(const Machine& m, int address, const SymbolTable* symbols) {
    auto decoded = DecodeInstruction(m, address, symbols);
    if (!decoded.known) decoded.text += ' ';
    return decoded.text;
}

std::string DisassemblyLine(const Machine& m, int& address, const SymbolTable* symbols) {
    address &= 0xFFFF;
    const auto decoded = DecodeInstruction(m, address, symbols);
    std::string line = Concat({" ", HexWord(address), " ", decoded.text});
    address = (address + decoded.length) & 0xFFFF;
    return line;
}

// `address` is a copy, so the caller's value stays put. Name lines do not count as instructions,
// so the result can hold up to twice as many lines as asked for.
std::vector<std::string> Listing(const Machine& m, int address, int64_t instructions,
                                 const SymbolTable* symbols) {
    std::vector<std::string> lines;
    for (int64_t n = 0; n < instructions; ++n) {
        if (const std::string* name = NameAt(symbols, address)) lines.push_back(*name + ":");
        lines.push_back(DisassemblyLine(m, address, symbols));
    }
    return lines;
}

std::array<std::string, 11> ShowDisassembly(const Machine& m, int address, const SymbolTable* symbols) {
    std::array<std::string, 11> lines;
    // Looked up first, because DisassemblyLine moves `address` on to the next instruction.
    const std::string* name = NameAt(symbols, address);
    lines[0] = DisassemblyLine(m, address, symbols);
    if (name) lines[0].insert(6, *name + ": ");  // after " C28E "
    // Ten instructions give at least ten lines, so the copy stays in range; each name line pushes
    // one line off the end.
    const auto next = Listing(m, address, 10, symbols);
    std::copy_n(next.begin(), 10, lines.begin() + 1);
    return lines;
}

}  // namespace lumidrax

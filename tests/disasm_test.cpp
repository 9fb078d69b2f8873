// The disassembler's table as the program carries it, and the listing it gives.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "tests/TestHost.h"
#include "tools/disassembler.h"
#include "tools/opcode_tables.h"

namespace lumidrax {
namespace {

// Splits the two opcode tables into lines and checks them by rule, then checks the text and
// lengths that the disassembler makes from real bytes in memory. DisasmRows turns the raw table
// into key and text pairs, which the table tests count, compare between prefixes and turn into the
// assembler's table. Because that second table is rebuilt here from the first, a changed row in
// one must be matched in the other. The fixture at the end writes code into a RAM machine and
// reads it back through the processor's view of memory.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2)
        lines.emplace_back(text.substr(start, end - start));
    // The rest after the last CR LF is a line too, so a table that ended in CR LF would give an
    // empty last line and fail the check for ">end of file".
    lines.emplace_back(text.substr(start));
    return lines;
}

struct TableRow {
    std::string key, text;
};

// The rows between the six prefix lines and ">end of file", split into key and text.
std::vector<TableRow> DisasmRows() {
    const auto lines = Lines(DisasmTableText());
    std::vector<TableRow> rows;
    // The bound i + 1 leaves out the end line and, unlike size() - 1, cannot wrap around when
    // there are no lines.
    for (size_t i = 6; i + 1 < lines.size(); ++i) {
        const auto& line = lines[i];
        // The key runs from after '>' to the first space, and the text starts at index 13 whatever
        // the key's length: ">DD36        LD (IX+d),n" gives DD36 and LD (IX+d),n.
        const auto key = line.substr(1, line.find(' ') - 1);
        rows.push_back({key, line.substr(13)});
    }
    return rows;
}

// Drops the opcode's two hex digits and leaves the prefix: DDCB06 gives DDCB, and 00 gives an
// empty group. The key must have at least two characters.
std::string Group(const std::string& key) { return key.substr(0, key.size() - 2); }

TEST(DisasmTable, LinesAndLayout) {
    const auto text = DisasmTableText();
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF separated";
    const auto lines = Lines(text);
    // 6 prefix lines, 1268 instruction rows and the end line.
    ASSERT_EQ(lines.size(), 1275u);
    const char* prefixLines[] = {">CB          CB", ">ED          ED",   ">DD          DD",
                                 ">FD          FD", ">DDCB        DDCB", ">FDCB        FDCB"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i], prefixLines[i]);
    EXPECT_EQ(lines.back(), ">end of file");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto& line = lines[i];
        // Fatal, because the checks below index into the line and need at least one character of
        // text.
        ASSERT_GT(line.size(), 13u) << line;
        ASSERT_EQ(line[0], '>') << line;
        const auto keyEnd = line.find(' ');
        // After '>' come one, two or three bytes in hex, so the first space is at index 3, 5 or 7.
        EXPECT_TRUE(keyEnd == 3 || keyEnd == 5 || keyEnd == 7) << line;
        EXPECT_EQ(line.find_first_not_of(' ', keyEnd), 13u) << "text at column 14: " << line;
        EXPECT_EQ(line.substr(1, keyEnd - 1).find_first_not_of("0123456789ABCDEF"), std::string::npos)
            << line;
    }
}

TEST(DisasmTable, GroupsAndPlaceholders) {
    std::map<std::string, int> perGroup;
    std::set<std::string> keys;
    for (const auto& row : DisasmRows()) {
        ++perGroup[Group(row.key)];
        EXPECT_TRUE(keys.insert(row.key).second) << "key twice: " << row.key;
        // The placeholders are the only lower-case letters.
        std::string rest = row.text;
        // Erasing the placeholders leaves mnemonics, registers and digits; a misspelt placeholder
        // would leave a lower-case letter behind.
        for (const char* placeholder : {"(PC+e)", "(IX+d)", "(IY+d)", "nn", "n"})
            for (size_t at; (at = rest.find(placeholder)) != std::string::npos;)
                rest.erase(at, strlen(placeholder));
        for (char ch : rest) EXPECT_FALSE(ch >= 'a' && ch <= 'z') << row.key << " " << row.text;
        const auto star = row.text.find('*');
        // The star marks an undocumented form and closes the text. ED70 is excepted because it
        // lists two spellings, each with its own star.
        if (star != std::string::npos && row.key != "ED70") {
            EXPECT_EQ(star, row.text.size() - 1) << row.text;
        }
        // Operands are separated by a comma without a space.
        EXPECT_EQ(row.text.find(", "), std::string::npos) << row.text;
    }
    // The unprefixed group has 252 rows, not 256, since CB, ED, DD and FD are prefixes and have no
    // row of their own. The CB, DDCB and FDCB groups are complete, while ED, DD and FD have gaps.
    const std::map<std::string, int> expected = {{"", 252},  {"CB", 256},   {"ED", 78},   {"DD", 85},
                                                 {"FD", 85}, {"DDCB", 256}, {"FDCB", 256}};
    EXPECT_EQ(perGroup, expected);
    for (const char* prefix : {"CB", "ED", "DD", "FD"}) EXPECT_EQ(keys.count(prefix), 0u);
}

TEST(DisasmTable, RowsNamedByTheirRules) {
    std::map<std::string, std::string> text;
    // Later lookups with text[...] add an empty entry for an absent key, which then fails its
    // comparison; absence itself has to be tested with count.
    for (const auto& row : DisasmRows()) text[row.key] = row.text;
    const std::vector<std::string> examples = {
        ">00          NOP",
        ">01          LD BC,nn",
        ">10          DJNZ (PC+e)",
        ">22          LD (nn),HL",
        ">D3          OUT (n),A",
        ">C7          RST 0H",
        ">FF          RST 38H",
        ">08          EX AF,AF\u2019",
        ">CB30        SLL B*",
        ">DD36        LD (IX+d),n",
        ">DD70        LD (IX+d),B",
        ">DDE9        JP (IX)",
        ">DD24        INC IXH*",
        ">DD64        LD IXH,IXH*",
        ">DDCB00      LD B,RLC (IX+d)*",
        ">DDCB80      LD B,RES 0,(IX+d)*",
        ">DDCB40      BIT 0,(IX+d)*",
        ">DDCB06      RLC (IX+d)",
        ">DDCB36      SLL (IX+d)*",
        ">DDCB46      BIT 0,(IX+d)",
        ">ED70        IN F,(C)* / IN (C)*",
        ">ED71        OUT (C),0*",
        ">ED4E        IM 0/1*",
        ">ED66        IM 0*",
    };
    const std::string table(DisasmTableText());
    // The CR LF is part of the search, so a row with anything after the expected text does not
    // match.
    for (const auto& line : examples) EXPECT_NE(table.find(line + "\r\n"), std::string::npos) << line;

    // ED: the undocumented rows and the rows that are missing.
    const std::map<std::string, std::vector<std::string>> undocumentedEd = {
        {"NEG*", {"4C", "54", "5C", "64", "6C", "74", "7C"}},
        {"RETN*", {"55", "5D", "65", "6D", "75", "7D"}},
        {"IM 0*", {"66"}},
        {"IM 0/1*", {"4E", "6E"}},
        {"IM 1*", {"76"}},
        {"IM 2*", {"7E"}}};
    for (const auto& [mnemonic, opcodes] : undocumentedEd)
        for (const auto& op : opcodes) EXPECT_EQ(text["ED" + op], mnemonic);
    for (const char* missing : {"ED77", "ED7F", "ED00", "ED80", "EDA4", "EDBC", "EDFF"})
        EXPECT_EQ(text.count(missing), 0u) << missing;
    int documentedEd = 0;
    for (const auto& [key, t] : text)
        if (Group(key) == "ED" && t.find('*') == std::string::npos) ++documentedEd;
    // Of the 78 ED rows, 18 are listed above as undocumented and ED70 and ED71 are starred too,
    // which leaves 58.
    EXPECT_EQ(documentedEd, 58);

    // DD and FD: the same opcodes, IY for IX; the HL forms with IX for HL.
    for (const auto& [key, t] : text) {
        if (Group(key) != "DD") continue;
        std::string iy = t;
        for (size_t at; (at = iy.find("IX")) != std::string::npos;) iy.replace(at, 2, "IY");
        // If the FD row were absent, this would insert an empty one during the loop; a std::map
        // keeps its iterators valid then, and the comparison fails.
        EXPECT_EQ(text["FD" + key.substr(2)], iy) << key;
    }
    EXPECT_EQ(text["DD21"], "LD IX,nn");
    EXPECT_EQ(text["DD2A"], "LD IX,(nn)");
    EXPECT_EQ(text["DDE3"], "EX (SP),IX");
    EXPECT_EQ(text["DD2E"], "LD IXL,n*");
    EXPECT_EQ(text["DDBD"], "CP IXL*");

    // DDCB: the documented form on low bits 6, the register copy elsewhere, none for BIT.
    const char* regs[] = {"B", "C", "D", "E", "H", "L", "", "A"};
    for (int op = 0; op < 256; ++op) {
        const std::string key = "DDCB" + HexByte(op);
        // Low bits 6 select the memory form of the same operation, so it serves as the pattern for
        // its seven neighbours: 00h to 07h all build on DDCB06.
        const std::string documented = text["DDCB" + HexByte((op & 0xF8) | 6)];
        const bool bit = op >= 0x40 && op < 0x80;
        std::string expect = documented;
        if ((op & 7) != 6) {
            // Cuts a star the pattern may have, so that one is not doubled. For 30h, "SLL (IX+d)*"
            // becomes "SLL (IX+d)" and then "LD B,SLL (IX+d)*"; a pattern without a star is kept
            // whole.
            const std::string base = documented.substr(0, documented.find('*'));
            // BIT stores no result, so 40h to 7Fh get the star but no register copy: 40h is "BIT
            // 0,(IX+d)*".
            expect = (bit ? "" : std::string("LD ") + regs[op & 7] + ",") + base + "*";
        }
        EXPECT_EQ(text[key], expect) << key;
        std::string iy = text[key];
        iy.replace(iy.find("IX"), 2, "IY");
        EXPECT_EQ(text["FDCB" + HexByte(op)], iy) << key;
    }
}

// The assembler's table follows from the disassembler's documented rows.
TEST(AsmTable, DerivedFromTheDocumentedRows) {
    // Replaces until nothing is found, so the replacement must not contain the searched text, or
    // the loop would not end.
    auto remove = [](std::string s, const std::string& what, const std::string& with) {
        for (size_t at; (at = s.find(what)) != std::string::npos;) s.replace(at, what.size(), with);
        return s;
    };
    const auto disasmLines = Lines(DisasmTableText());
    std::vector<std::string> expected(disasmLines.begin(), disasmLines.begin() + 6);
    std::map<char, int> kinds;
    std::map<std::string, int> perGroup;
    for (const auto& row : DisasmRows()) {
        if (row.text.find('*') != std::string::npos) continue;
        // The letter says which operand the row takes, and the order of the tests matters. DD36
        // and FD36 have both a displacement and a byte, so they come before the general cases; nn
        // comes before n, because a search for n would find it as well.
        char kind = ' ';
        if (row.key == "DD36")
            kind = 'x';
        else if (row.key == "FD36")
            kind = 'y';
        else if (row.text.find("nn") != std::string::npos)
            kind = 'm';
        else if (row.text.find("(PC+e)") != std::string::npos)
            kind = 'e';
        else if (row.text.find('n') != std::string::npos)
            kind = 'n';
        else if (row.text.find("+d)") != std::string::npos)
            kind = 'd';
        ++kinds[kind];
        ++perGroup[Group(row.key)];
        // Takes the operands out but keeps the punctuation around them: "LD (IX+d),n" becomes "LD
        // (IX+),", and "JR (PC+e)" becomes "JR " with its space. The typographic apostrophe
        // becomes a plain one.
        std::string text = remove(remove(remove(row.text, "(PC+e)", ""), "nn", ""), "n", "");
        text = remove(remove(text, "+d", "+"), "\u2019", "'");
        std::string line = ">" + row.key;
        // Pads the key to 8 characters, so that the letter stands at index 8 and the text at 13,
        // as in the disassembler's table.
        line.resize(8, ' ');
        expected.push_back(line + kind + "    " + text);
    }
    expected.push_back(">end of file");
    EXPECT_EQ(Lines(AsmTableText()), expected);
    // 698 documented rows plus the six prefix lines and the end line.
    EXPECT_EQ(expected.size(), 705u);
    EXPECT_EQ(kinds['m'], 40);
    EXPECT_EQ(kinds['n'], 18);
    EXPECT_EQ(kinds['e'], 6);
    EXPECT_EQ(kinds['d'], 110);
    // CB loses its 8 SLL rows. DDCB and FDCB keep one row for each of 32 operations except SLL, so
    // 31.
    const std::map<std::string, int> groups = {{"", 252},  {"CB", 248},  {"ED", 58},  {"DD", 39},
                                               {"FD", 39}, {"DDCB", 31}, {"FDCB", 31}};
    EXPECT_EQ(perGroup, groups);
    const std::string table(AsmTableText());
    for (const char* line :
         {">18     e    JR \r\n", ">01     m    LD BC,\r\n", ">DD36   x    LD (IX+),\r\n",
          ">FD36   y    LD (IY+),\r\n", ">08          EX AF,AF'\r\n", ">D3     n    OUT (),A\r\n"})
        EXPECT_NE(table.find(line), std::string::npos) << line;
}

class Disassembler : public ::testing::Test {
   protected:
    RamMachine r;
    static constexpr int kAt = 0x2710;
};

// Displacements appear as the raw byte after a $, without sign or target address: 20 FE is JR
// NZ,(PC+$FE). In DDCB and FDCB code the displacement comes before the last opcode byte, so DD CB
// 05 06 is RLC (IX+$05). An unknown opcode shows its two bytes and has length 2.
TEST_F(Disassembler, TextAndLength) {
    const std::vector<std::pair<std::vector<int>, std::pair<std::string, int>>> cases = {
        {{0x00}, {"NOP", 1}},
        {{0x21, 0x34, 0x12}, {"LD HL,1234", 3}},
        {{0xED, 0x43, 0x00, 0xC0}, {"LD (C000),BC", 4}},
        {{0x22, 0x34, 0x12}, {"LD (1234),HL", 3}},
        {{0x3E, 0x05}, {"LD A,05", 2}},
        {{0xD3, 0xFE}, {"OUT (FE),A", 2}},
        {{0x20, 0xFE}, {"JR NZ,(PC+$FE)", 2}},
        {{0x10, 0xFE}, {"DJNZ (PC+$FE)", 2}},
        {{0xDD, 0x36, 0x05, 0x0A}, {"LD (IX+$05),0A", 4}},
        {{0xDD, 0x70, 0x05}, {"LD (IX+$05),B", 3}},
        {{0xDD, 0x21, 0x34, 0x12}, {"LD IX,1234", 4}},
        {{0xFD, 0x26, 0x07}, {"LD IYH,07*", 3}},
        {{0xDD, 0xCB, 0x05, 0x06}, {"RLC (IX+$05)", 4}},
        {{0xDD, 0xCB, 0x05, 0xFB}, {"LD E,SET 7,(IX+$05)*", 4}},
        {{0xFD, 0xCB, 0x03, 0x7E}, {"BIT 7,(IY+$03)", 4}},
        {{0xCB, 0x36}, {"SLL (HL)*", 2}},
        {{0xED, 0x70}, {"IN F,(C)* / IN (C)*", 2}},
        {{0xED, 0x77}, {"Unknown!>ED77 ", 2}},
        {{0xDD, 0xDD}, {"Unknown!>DDDD ", 2}},
        {{0x08}, {"EX AF,AF\u2019", 1}},
        {{0xC7}, {"RST 0H", 1}},
    };
    for (const auto& [bytes, want] : cases) {
        // Bytes of earlier, longer cases stay behind the new ones, so the length must come from
        // the opcode alone.
        for (size_t k = 0; k < bytes.size(); ++k) r.m.WriteMemory(kAt + static_cast<int>(k), bytes[k]);
        EXPECT_EQ(Disassemble(r.m, kAt), want.first);
        EXPECT_EQ(DecodeInstruction(r.m, kAt).length, want.second) << want.first;
    }
}

// Each address is the one before plus the instruction's length: 2710h + 2, + 3, + 2, + 2 gives
// 2719h, where the zeroed RAM reads as NOPs, one byte apiece, up to 271Fh in the eleventh line.
// The listing drops the space that Disassemble leaves after an unknown opcode.
TEST_F(Disassembler, ListingGoesOnAfterAnUnknownOpcode) {
    r.Load(kAt, {0xDD, 0xDD, 0x21, 0x34, 0x12, 0xED, 0x77, 0x10, 0xFE});
    const auto lines = ShowDisassembly(r.m, kAt);
    EXPECT_EQ(lines[0], " 2710 Unknown!>DDDD");
    EXPECT_EQ(lines[1], " 2712 LD HL,1234");
    EXPECT_EQ(lines[2], " 2715 Unknown!>ED77");
    EXPECT_EQ(lines[3], " 2717 DJNZ (PC+$FE)");
    EXPECT_EQ(lines[4], " 2719 NOP");
    EXPECT_EQ(lines[10], " 271F NOP");
}

// Addresses keep 16 bits: the operand of the opcode at FFFFh lies at 0000h and 0001h, and FFFFh +
// 3 continues at 0002h.
TEST_F(Disassembler, OperandsWrapPastFFFF) {
    r.Load(0xFFFF, {0x21});
    r.Load(0x0000, {0x34, 0x12, 0x3E, 0x09});
    const auto lines = ShowDisassembly(r.m, 0xFFFF);
    EXPECT_EQ(lines[0], " FFFF LD HL,1234");
    EXPECT_EQ(lines[1], " 0002 LD A,09");
}

TEST_F(Disassembler, ReadsWhatTheProcessorSees) {
    r.Load(0x0000, {0x76});           // HALT in RAM bank U0
    r.m.MemoryImage[0x18000] = 0xF3;  // DI at the start of the system ROM
    EXPECT_EQ(Disassemble(r.m, 0x0000), "HALT");
    r.m.IoPorts[0x02] = 0x00;  // slot 0: system ROM
    // Memory is unchanged between the two calls; only port 02h differs, so the decoder has to read
    // through the page map each time.
    EXPECT_EQ(Disassemble(r.m, 0x0000), "DI");
}

}  // namespace
}  // namespace lumidrax

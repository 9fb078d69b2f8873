// The assembler's two passes, as the "Assembler" window runs them.
#include "tools/assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Runs short Z80 sources through the assembler and checks the bytes left in memory, the labels,
// the location and the result that names the pass and line of a failure. Pass 1 finds malformed
// lines and stores DB and DW data; pass 2 finds jumps to labels that are missing or too far away.
// The fixture's one machine lasts for a whole test, so loops over cases assemble repeatedly into
// the same memory. The text helpers are called without a machine, and the headless tests run the
// command-line program and read its exit status and output.
class AssemblerTest : public ::testing::Test {
   protected:
    // Declared before the assembler, which is constructed from r.m: members are initialised in the
    // order of their declaration.
    RamMachine r;
    Assembler a{r.m};

    // Reads MemoryImage by offset, not through the paging of port 0x02, so an address below
    // 0x10000 gives the RAM bank's byte whatever the slots show. Offsets above that reach the
    // other memories, such as the system ROM at 0x18000.
    std::vector<int> Bytes(int address, int count) {
        std::vector<int> bytes;
        for (int k = 0; k < count; ++k) bytes.push_back(r.m.MemoryImage[address + k]);
        return bytes;
    }
};

TEST_F(AssemblerTest, TheHelpTextsSampleProgram) {
    const std::string help = kAssemblerHelp;
    // The search is case-sensitive, so it passes over the "ORG n" in the command list. The sample
    // runs to the end of the text; if it were gone, substr would throw.
    const auto sample = help.substr(help.find("org 10000"));
    const auto result = a.Assemble(sample);
    ASSERT_TRUE(result.ok);
    // The label stands at 10003, after the two bytes of *break and the one of DI. JR sits at
    // 10007, so it counts from 10009: 10003 - 10009 = -6, or 0xFA. The tenth byte lies behind the
    // program and shows that nothing was written there.
    EXPECT_EQ(Bytes(10000, 10),
              (std::vector<int>{0xFD, 0xF3, 0xF3, 0xED, 0x5F, 0xD3, 0x00, 0x18, 0xFA, 0x00}));
    EXPECT_EQ(a.Location, 10009);  // "Size:"
    EXPECT_EQ(a.Origin, 10000);
    ASSERT_EQ(a.Labels.size(), 1u);
    EXPECT_EQ(a.Labels[0].address, 10003);
    // The label's line is kept in its normalised form, in capitals and with the colon.
    EXPECT_EQ(a.Labels[0].line, "EE:");
    // A successful run redraws once; the failing runs in the tests below leave the count at 0.
    EXPECT_EQ(r.host.redraws, 1);
    a.RunFromOrigin();
    EXPECT_EQ(r.m.CpuState.PC, 10000);
}

TEST_F(AssemblerTest, HelpText) {
    EXPECT_EQ(
        std::string(kAssemblerHelp),
        "Z80 Assembler parancsok:\r\n\r\nORG n\r\nCímke:\r\n\r\ncim:\r\nJP @cim\r\n\r\n*INT\r\n*NMI\r\n"
        "*RESET\r\n*BREAK\r\n\r\n\r\nEgyenlőre csak decimális számokat fogad el \r\nparaméterként.\r\n\r\n"
        "példa:\r\n\r\norg 10000\r\n*break\r\ndi\r\nee:\r\nld a,r\r\nout (0),a\r\njr @ee\r\n");
}

TEST_F(AssemblerTest, Lines) {
    // A number given to JR is the displacement itself, not a target address. DB keeps the low
    // byte, so 300 becomes 300 - 256 = 44, or 0x2C. DW puts the high byte first, unlike the
    // operand of LD HL, where the same 4660 (0x1234) is stored as 34 12.
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"ld  a , b", {0x78}},
        {"\tld a,b", {0x78}},
        {"LD A,(IX+5)", {0xDD, 0x7E, 0x05}},
        {"LD (IX+5),10", {0xDD, 0x36, 0x05, 0x0A}},
        {"ld (iy+0), 255", {0xFD, 0x36, 0x00, 0xFF}},
        {"LD (IX+7),A", {0xDD, 0x77, 0x07}},
        {"BIT 7,(IY+3)", {0xFD, 0xCB, 0x03, 0x7E}},
        {"RES 3,(IX+200)", {0xDD, 0xCB, 0xC8, 0x9E}},
        {"LD HL,4660", {0x21, 0x34, 0x12}},
        {"LD HL,(4660)", {0x2A, 0x34, 0x12}},  // the unprefixed row comes first
        {"LD (4660),BC", {0xED, 0x43, 0x34, 0x12}},
        {"LD IX,65535", {0xDD, 0x21, 0xFF, 0xFF}},
        {"OUT (254),A", {0xD3, 0xFE}},
        {"SUB 7", {0xD6, 0x07}},
        {"RST 38H", {0xFF}},
        {"IM 1", {0xED, 0x56}},
        {"JP (IX)", {0xDD, 0xE9}},
        {"EX AF,AF'", {0x08}},
        {"JR 5", {0x18, 0x05}},
        {"DW 4660", {0x12, 0x34}},  // high byte first
        {"DB 300", {0x2C}},
        {"DB 7 ' a comment after the number", {0x07}},
        {"DW 258,", {0x01, 0x02}},
        {"*INT", {0xFD, 0xF0}},
        {"*nmi", {0xFD, 0xF1}},
        {"*RESET", {0xFD, 0xF2}},
    };
    for (const auto& [line, bytes] : cases) {
        // The NOP behind the line shows that assembly goes on after it, and its one byte is the +
        // 1 in the expected location. A line that took too many or too few bytes would move that
        // location.
        const auto result = a.Assemble("ORG 20000\r\n" + line + "\r\nNOP");
        ASSERT_TRUE(result.ok) << line;
        EXPECT_EQ(Bytes(20000, static_cast<int>(bytes.size())), bytes) << line;
        EXPECT_EQ(a.Location, 20000 + static_cast<int>(bytes.size()) + 1) << line;
    }
}

TEST_F(AssemblerTest, FailingLines) {
    // Each source line comes with the pass that must refuse it. A missing label is found in pass
    // 2, since in pass 1 it could still be defined further down. RST 56 fails although RST 38H is
    // accepted: the same number in another notation does not match.
    const std::vector<std::pair<std::string, int>> cases = {
        {"LD A,256", 1},
        {"RST 56", 1},
        {"LD A,", 1},
        {"NOP5", 1},
        {"*STOP", 1},
        {"LD (IX+5),(HL)", 1},
        {"LD (IX+300),1", 1},
        {"LD (IX+1),300", 1},
        {"LD A,5%", 1},
        {"LD HL,99999999999", 1},
        {"LD HL,65536", 1},
        {"MOV A,B", 1},
        {"LD HL,@X", 1},
        {"JR @NOWHERE", 2},
        {"CALL NZ,@NOWHERE", 2},
        // A directive's number followed by anything but a comment or a comma.
        {"ORG 10000XYZ", 1},
        {"org 10000diee:ld a,rout (0),ajr @ee", 1},  // a source whose line breaks were lost
        {"DB 5 6", 1},
        {"DW 4660H", 1},
        {"DS 10.5.5", 1},
    };
    for (const auto& [line, pass] : cases) {
        const auto result = a.Assemble("ORG 20000\r\nNOP\r\n" + line + "\r\nNOP");
        EXPECT_FALSE(result.ok) << line;
        EXPECT_EQ(result.pass, pass) << line;
        // Lines count from 0: ORG is 0, NOP is 1, the bad line is 2.
        EXPECT_EQ(result.failedLine, 2) << line;
    }
    EXPECT_EQ(r.host.redraws, 0);
}

TEST_F(AssemblerTest, LabelJumps) {
    ASSERT_TRUE(a.Assemble("org 30000\r\nback:\r\nnop\r\nself:\r\njr @self\r\ndjnz @back\r\n"
                           "jr nz,@fwd\r\njp @fwd\r\ncall z,@back\r\nfwd:\r\nhalt")
                    .ok);
    // Displacements count from the byte after the jump. DJNZ at 30003 gives 30000 - 30005 = -5, or
    // 0xFB; JR NZ at 30005 gives 30013 - 30007 = 6. JP and CALL hold the address itself, low byte
    // first: 30013 is 0x753D, 30000 is 0x7530.
    EXPECT_EQ(Bytes(30000, 15), (std::vector<int>{0x00, 0x18, 0xFE, 0x10, 0xFB, 0x20, 0x06, 0xC3, 0x3D, 0x75,
                                                  0xCC, 0x30, 0x75, 0x76, 0x00}));
    // The later of two definitions counts.
    ASSERT_TRUE(a.Assemble("org 100\r\nx:\r\nnop\r\nx:\r\njp @x").ok);
    // The first x is 100, the second 101, and 0x65 is 101.
    EXPECT_EQ(Bytes(101, 3), (std::vector<int>{0xC3, 0x65, 0x00}));
}

TEST_F(AssemblerTest, RelativeJumpOutOfReachFailsInPass2) {
    // JR at 1000 counts from 1002. With DS 128 the label is at 1130, a distance of 128, one more
    // than a signed byte holds; with DS 127 it is 127, or 0x7F. The distance needs the label's
    // address, hence pass 2.
    const auto result = a.Assemble("org 1000\r\njr @far\r\nds 128\r\nfar:\r\nnop");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.pass, 2);
    EXPECT_EQ(result.failedLine, 1);
    EXPECT_TRUE(a.Assemble("org 1000\r\njr @far\r\nds 127\r\nfar:\r\nnop").ok);
    EXPECT_EQ(Bytes(1000, 2), (std::vector<int>{0x18, 0x7F}));
}

TEST_F(AssemblerTest, DirectivesMoveTheLocation) {
    ASSERT_TRUE(
        a.Assemble("ORG 2000\r\nDS 10\r\nhere:\r\nLD A,1\r\n' a comment\r\n\r\nORG 123456\r\nNOP").ok);
    // DS 10 moves the location from 2000 to 2010, and a label takes no bytes of its own.
    EXPECT_EQ(a.Labels[0].address, 2010);
    EXPECT_EQ(Bytes(2010, 2), (std::vector<int>{0x3E, 0x01}));
    EXPECT_EQ(a.Location, 12346);  // only five characters of the ORG operand count
    // Origin follows the latest ORG, not the first one at 2000.
    EXPECT_EQ(a.Origin, 12345);
    EXPECT_EQ(r.m.MemoryImage[12345], 0x00);
}

TEST_F(AssemblerTest, DataPastFFFFhCountsAlikeInBothPasses) {
    // The bytes go to the 16-bit address; the location counts on past it.
    struct Case {
        const char* source;
        int label, size;
        int address;
        std::vector<int> bytes;
    };
    // Five digits allow an ORG up to 99999, beyond the 65536 addresses there are. In the first
    // case DB goes to 65536, stored at 0, JR takes 65537 and 65538, and X is 65539, so the
    // displacement is 0. If one pass wrapped the location and the other did not, that distance
    // would come out wrong.
    const Case cases[] = {
        {"ORG 65536\r\nDB 1\r\nJR @X\r\nX:\r\n", 65539, 65539, 0, {0x01, 0x18, 0x00}},
        {"ORG 65536\r\nNOP\r\nJR @X\r\nX:\r\n", 65539, 65539, 0, {0x00, 0x18, 0x00}},
        {"ORG 65536\r\nDW 258\r\nJR @X\r\nX:\r\n", 65540, 65540, 0, {0x01, 0x02, 0x18, 0x00}},
        {"ORG 99990\r\nDB 7\r\nX:\r\nJR @X\r\n", 99991, 99993, 99990 - 65536, {0x07, 0x18, 0xFE}},
    };
    for (const auto& k : cases) {
        const auto result = a.Assemble(k.source);
        ASSERT_TRUE(result.ok) << k.source << " fails in pass " << result.pass;
        ASSERT_EQ(a.Labels.size(), 1u);
        EXPECT_EQ(a.Labels[0].address, k.label) << k.source;
        EXPECT_EQ(a.Location, k.size) << k.source;
        EXPECT_EQ(Bytes(k.address, static_cast<int>(k.bytes.size())), k.bytes) << k.source;
    }
}

TEST_F(AssemblerTest, CodeForTheRomSlotIsDropped) {
    // 49152 is C000, the start of slot 3. Both the system ROM and RAM bank U3 are compared, as a
    // stray write could land in either; the assembly still succeeds and counts its three bytes.
    const auto rom = Bytes(0x18000, 0x4000);
    const auto u3 = Bytes(0xC000, 0x100);
    ASSERT_TRUE(a.Assemble("ORG 49152\r\nLD A,7\r\nHALT").ok);
    EXPECT_EQ(Bytes(0x18000, 0x4000), rom);
    EXPECT_EQ(Bytes(0xC000, 0x100), u3);
    EXPECT_EQ(a.Location, 49155);
}

TEST_F(AssemblerTest, PagingLatchForcedToUserRamAndRestored) {
    // With this value a plain write to address 100 would meet the ROM, so the HALT arrives in RAM
    // because the assembler switches the slots for the run.
    r.m.IoPorts[0x02] = 0x00;  // system ROM in slot 0, video in slots 1 and 2
    ASSERT_TRUE(a.Assemble("ORG 100\r\nHALT\r\nORG 20000\r\nHALT").ok);
    EXPECT_EQ(r.m.MemoryImage[100], 0x76);
    EXPECT_EQ(r.m.MemoryImage[20000], 0x76);
    EXPECT_EQ(r.m.IoPorts[0x02], 0x00);

    // The old latch value must come back on the failing path as well, not just after a success.
    r.m.IoPorts[0x02] = 0xA4;
    const auto result = a.Assemble("ORG 300\r\nDB 9\r\nDW 258\r\nBAD");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(r.m.IoPorts[0x02], 0xA4);
    EXPECT_EQ(Bytes(300, 3), (std::vector<int>{9, 1, 2}));  // data before the failure is stored
}

TEST_F(AssemblerTest, Pass2FailureKeepsTheBytesBeforeIt) {
    const auto result = a.Assemble("ORG 400\r\nLD B,3\r\nJP @MISSING\r\nLD C,4");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.pass, 2);
    // Not even the opcode of the jump is stored when its label is missing, and the line after it
    // is not reached.
    EXPECT_EQ(Bytes(400, 5), (std::vector<int>{0x06, 0x03, 0x00, 0x00, 0x00}));
    EXPECT_EQ(r.host.redraws, 0);
}

TEST_F(AssemblerTest, ResetButton) {
    // PC and the latch start out nonzero, so the zeros below must come from ResetMachine.
    r.m.CpuState.PC = 0x1234;
    r.m.IoPorts[0x02] = 0xB0;
    a.ResetMachine();
    EXPECT_EQ(r.m.MemoryImage[0x0B22], 255);
    EXPECT_EQ(r.m.CpuState.PC, 0);
    EXPECT_EQ(r.m.IoPorts[0x02], 0);
}

TEST(AssemblerText, Normalisation) {
    // Runs of blanks shrink to one and those around a comma go, but single blanks inside the
    // parentheses stay. "LD A,(IX+5)" written with such blanks is therefore a different text after
    // normalising.
    EXPECT_EQ(NormaliseLine("   ld   a ,  ( ix + 5 )  "), "LD A,( IX + 5 )");
    EXPECT_EQ(NormaliseLine("  "), "");
    EXPECT_EQ(NormaliseLine("out (0) , a"), "OUT (0),A");
}

TEST(AssemblerText, Converter) {
    EXPECT_EQ(ConvertDecimal("255").hex, "FF");
    EXPECT_EQ(ConvertDecimal("10").hex, "A");
    // Reading stops at the first character that is no digit, and the decimal text is cut to match:
    // 12 gives C. Without any digit the value is 0.
    EXPECT_EQ(ConvertDecimal("12abc").dec, "12");
    EXPECT_EQ(ConvertDecimal("12abc").hex, "C");
    EXPECT_EQ(ConvertDecimal("x").hex, "0");
    EXPECT_EQ(ConvertHex("FF"), "255");
    EXPECT_EQ(ConvertHex("c000"), "49152");
    EXPECT_EQ(ConvertHex("zz"), "0");
}

TEST(AssemblerText, SourceFiles) {
    // Files hold CR LF and the editor holds LF alone, so each direction converts the line ends.
    EXPECT_EQ(SourceForFile("org 1\nnop\n"), "org 1\r\nnop\r\n");
    EXPECT_EQ(SourceForEditor("org 1\r\nnop"), "org 1\nnop");
    EXPECT_EQ(SourceForEditor("' Egyenl\xC5\x91re"), "' Egyenl\u0151re");          // UTF-8 stays
    EXPECT_EQ(SourceForEditor("' Egyenl\xF5re \xE1"), "' Egyenl\u0151re \u00e1");  // code page 1250
    // Bytes that only look like UTF-8 (too long a form, a surrogate, past
    // U+10FFFF) are code page 1250 too, one character each.
    EXPECT_EQ(SourceForEditor("\xE0\x80\xBF"), "\u0155\u20AC\u017C");
    EXPECT_EQ(SourceForEditor("\xED\xA0\x80"), "\u00ED\u00A0\u20AC");
    // Code page 1250 has no character for 0x90, which comes out as the control character of the
    // same number.
    EXPECT_EQ(SourceForEditor("\xF4\x90\x80\x80"), "\u00F4\u0090\u20AC\u20AC");
    EXPECT_EQ(SourceForEditor("\xF0\x9F\x98\x80"), "\U0001F600");  // a real four-byte character stays
}

// lumidrax-headless --assemble in a folder of blank ROM images; the program
// lies far above the NOPs the one frame runs through.
struct HeadlessAssembly {
    TempDir dir;
    HeadlessAssembly() {
        for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
            dir.Write(name, std::vector<uint8_t>(8192));
    }
    ProgramResult Run(const std::string& source, std::vector<std::string> more = {}) {
        // Written as raw bytes, so the CR and LF of the source reach the program exactly as the
        // test spells them.
        dir.Write("prog.asm", std::vector<uint8_t>(source.begin(), source.end()));
        std::vector<std::string> args = {"--dir", dir.path().string(), "--frames",
                                         "1",     "--assemble",        (dir / "prog.asm").string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(LUMIDRAX_HEADLESS, args);
    }
};

TEST(HeadlessAssemble, AssemblesThenRunsAndLists) {
    HeadlessAssembly h;
    // 9C40 is 40000 in hexadecimal. The listing shows the *break pair as an unknown code, JR at
    // 9C47 leads back from 9C49 by 6 to 9C43, and the sixth line is the blank memory behind the
    // program.
    const auto r = h.Run("org 40000\r\n*break\r\ndi\r\nee:\r\nld a,r\r\nout (0),a\r\njr @ee\r\n",
                         {"--paging", "70", "--disassemble", "9C40", "6"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(
        r.out,
        " 9C40 Unknown!>FDF3\n 9C42 DI\n 9C43 LD A,R\n 9C45 OUT (00),A\n 9C47 JR (PC+$FA)\n 9C49 NOP\n");
}

TEST(HeadlessAssemble, FailingLineGivesItsNumber) {
    HeadlessAssembly h;
    auto r = h.Run("nop\nld a,256\nnop\n");
    EXPECT_EQ(r.exitStatus, 1);
    // The program numbers lines from 1, where failedLine counts from 0. The wording tells the
    // passes apart: "Precomp error" for pass 1, "cannot be assembled" for pass 2.
    EXPECT_NE(r.err.find("prog.asm:2: Precomp error: ld a,256"), std::string::npos) << r.err;
    r = h.Run("org 10000diee:ld a,rout (0),ajr @ee\r\n");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("prog.asm:1: Precomp error: org 10000diee:"), std::string::npos) << r.err;
    r = h.Run("org 100\r\njr @nowhere\r\n");
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("prog.asm:2: cannot be assembled: jr @nowhere"), std::string::npos) << r.err;
    // Lines that end in CR alone make one line of the whole source (its last CR ends
    // it): it is echoed cut.
    const std::string longLine = "nop\rld a,256\r" + std::string(1 << 20, 'x') + "\r";
    r = h.Run(longLine);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("prog.asm:1: Precomp error: nop ld a,256 xxx"), std::string::npos) << r.err;
    // The size leaves out the last CR, which ends the line: 4 + 9 + 1048576 = 1048589 bytes. The
    // CRs inside the line are echoed as blanks.
    const std::string cut = "xxx... (" + std::to_string(longLine.size() - 1) + " bytes)\n";
    EXPECT_NE(r.err.find(cut), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 300u);
    // An address with no count after it ends with status 2, distinct from the 1 of a source that
    // fails.
    r = RunProgram(LUMIDRAX_HEADLESS, {"--disassemble", "2710"});
    EXPECT_EQ(r.exitStatus, 2);
}

TEST_F(AssemblerTest, ALocationPastThirtyTwoBitsFailsThatLine) {
    // 21,475 lines of DS 99999 end at 2,147,478,525; one more would pass 2^31 - 1.
    std::string source;
    // With no ORG the count starts at 0, so the total is 21475 * 99999.
    for (int k = 0; k < 21475; ++k) source += "DS 99999\r\n";
    ASSERT_TRUE(a.Assemble(source).ok);
    EXPECT_EQ(a.Location, 2147478525);

    // A DW at the last location stores its second byte one further on.
    const std::pair<const char*, int> lastLines[] = {{"DS 99999\r\nNOP\r\n", 21475},
                                                     {"DS 5122\r\nDW 1\r\n", 21476}};
    for (const auto& [last, failedLine] : lastLines) {
        const auto result = a.Assemble(source + last);
        EXPECT_FALSE(result.ok) << last;
        EXPECT_EQ(result.pass, 1);
        EXPECT_EQ(result.failedLine, failedLine);
        EXPECT_EQ(result.message, kLocationTooLarge);
    }
}

TEST_F(AssemblerTest, ASourceOfSixteenMegabytesIsRefusedWhole) {
    // Long comment lines, so the source is large but quick to assemble.
    const std::string line = "'" + std::string(1021, 'x') + "\r\n";
    std::string source;
    while (source.size() + line.size() < kMaxSourceBytes) source += line;
    source += "NOP\r\n";
    // Padded with blanks to one byte below the limit, the largest source still accepted.
    source.resize(kMaxSourceBytes - 1, ' ');
    EXPECT_TRUE(a.Assemble(source).ok);

    // Now the size equals kMaxSourceBytes, which is already too much.
    source += ' ';
    const auto result = a.Assemble(source);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedLine, -1);  // no line of it is blamed
    EXPECT_EQ(result.message, kSourceTooLarge);
    EXPECT_NE(result.message.find("16 MB"), std::string::npos);
}

TEST_F(AssemblerTest, JumpsFindTheLaterOfTwoEqualLabelsByTheirFirstFortyCharacters) {
    // The three names differ in their 46th character alone, so the jump to the undefined "Z" name
    // matches both labels. It takes the second, at 1001, behind the one-byte NOP.
    const std::string longName(45, 'A');
    const auto result = a.Assemble("org 1000\r\n" + longName + "X:\r\nnop\r\n" + longName +
                                   "Y:\r\njp @" + longName + "Z\r\n");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(Bytes(1001, 3), (std::vector<int>{0xC3, 1001 % 256, 1001 / 256}));
}

}  // namespace
}  // namespace lumidrax

// Symbols: pasmo's symbol files and the assembler's labels as names in the
// listings and the monitor's address boxes.
#include "tools/symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/text.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"
#include "tools/debugger.h"
#include "tools/disassembler.h"
#include "tools/monitor.h"

namespace lumidrax {
namespace {

SymbolTable Symbols(std::string_view text) {
    SymbolFile read = ReadSymbolText(text);
    EXPECT_EQ(read.error, "") << text;
    return std::move(read.symbols);
}

TEST(SymbolFile, ReadsPasmoLinesAndSkipsWhatNamesNothing) {
    const auto symbols = Symbols(
        "00000000\tEQU 0C2EBH\r\n"  // pasmo's numeric local label: left out
        "Start\t\tEQU 0C28EH\r\n"
        "\r\n"
        "   \t\n"
        "; a comment\n"
        "MainLoop EQU 0C2CAH ; the frame loop\n"
        "Texts:  equ 50379\n"  // decimal, as a source writes it
        "low equ 0ffh\n"
        "Start\tEQU 0C28EH\n"  // the same name and value again: one name
        "VIDEO\tEQU 08000H\n"
        "STACK_TOP\tEQU 08000H");  // no line end at the end
    EXPECT_EQ(symbols.size(), 6u);
    EXPECT_EQ(symbols.AddressOf("Start"), 0xC28E);
    EXPECT_EQ(symbols.AddressOf("MainLoop"), 0xC2CA);
    EXPECT_EQ(symbols.AddressOf("Texts"), 50379);
    EXPECT_EQ(symbols.AddressOf("low"), 0xFF);
    EXPECT_EQ(symbols.NameAt(0xC2EB), nullptr);
    EXPECT_EQ(*symbols.NameAt(0x8000), "VIDEO");  // the first name read for an address
}

TEST(SymbolFile, RefusesAWrongLineNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Loop EQU 0C000H\nLoop EQU 0C001H", "line 2: \"Loop\" is C000h already, here C001h"},
        {"A EQU 1\n\nBIG EQU 10000H", "line 3: the value \"10000H\" is above FFFFh"},
        {"BIG EQU 123456789012345678901234567890",
         "line 1: the value \"123456789012345678901234567890\" is above FFFFh"},
        {"X EQU C000H", "line 1: the value \"C000H\" is no number"},  // pasmo writes a leading 0
        {"X EQU 0GH", "line 1: the value \"0GH\" is no number"},
        {"X EQU -1", "line 1: the value \"-1\" is no number"},
        {"X EQU 1\x1b[2J", "line 1: the value \"1?[2J\" is no number"},
        {"X EQU", "line 1: not a symbol line \"NAME EQU VALUE\""},
        {"X = 5", "line 1: not a symbol line \"NAME EQU VALUE\""},
        {"X EQU 5 6", "line 1: not a symbol line \"NAME EQU VALUE\""},
        {"X(1) EQU 5", "line 1: not a symbol line \"NAME EQU VALUE\""},
        {"\x01\x02\x03", "line 1: not a symbol line \"NAME EQU VALUE\""},
    };
    for (const auto& [text, error] : cases) {
        const SymbolFile read = ReadSymbolText(text);
        EXPECT_EQ(read.error, error) << text;
        EXPECT_TRUE(read.symbols.empty()) << text;  // nothing of a refused file is taken
    }
    const std::string longValue = "X EQU " + std::string(100, '9');
    EXPECT_EQ(ReadSymbolText(longValue).error,
              "line 1: the value \"" + std::string(40, '9') + "...\" is above FFFFh");
    // A long value is cut before a character that would not fit whole.
    EXPECT_EQ(ReadSymbolText("X EQU " + std::string(39, 'x') + "\u00e9" + std::string(9, 'x')).error,
              "line 1: the value \"" + std::string(39, 'x') + "...\" is no number");
}

TEST(SymbolFile, MessagesNameTheFile) {
    TempDir dir;
    const std::string text = "Start EQU 0C28EH\nbad line\n";
    dir.Write("prog.sym", std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(ReadSymbolFile(dir / "prog.sym").error,
              (dir / "prog.sym").string() + " line 2: not a symbol line \"NAME EQU VALUE\"");
    EXPECT_EQ(ReadSymbolFile(dir / "none.sym").error, (dir / "none.sym").string() + ": cannot be read");
    EXPECT_EQ(ReadSymbolFile(dir.path()).error, dir.path().string() + ": cannot be read");
}

TEST(SymbolTable, LaterNamesOverEarlierAndTypedNames) {
    SymbolTable table = Symbols("Main EQU 1000H\nLoop EQU 1010H\nEnd EQU 1020H");
    table.SetAll(Symbols("Main EQU 2000H\nloop EQU 2010H"));  // a second program's names
    EXPECT_EQ(table.AddressOf("Main"), 0x2000);
    EXPECT_EQ(table.NameAt(0x1000), nullptr);
    EXPECT_EQ(*table.NameAt(0x2000), "Main");
    // Typed in a box: the exact name, else the one that differs in case only.
    EXPECT_EQ(table.AddressOfTyped("end"), 0x1020);
    EXPECT_EQ(table.AddressOfTyped("loop"), 0x2010);
    EXPECT_EQ(table.AddressOfTyped("LOOP"), std::nullopt);  // Loop or loop: neither is meant more
    EXPECT_EQ(SymbolAddress(&table, "  Main "), 0x2000);
    EXPECT_EQ(SymbolAddress(nullptr, "Main"), std::nullopt);
}

TEST(SymbolTable, LabelsOfAnAssembly) {
    RamMachine r;
    Assembler a(r.m);
    ASSERT_TRUE(a.Assemble("org 100\r\nstart:\r\nnop\r\nloop:\r\nnop\r\nloop:\r\njr @loop\r\n"
                           "org 65535\r\nnop\r\nbeyond:\r\n")
                    .ok);
    const SymbolTable labels = AssemblyLabels(a.Labels);
    EXPECT_EQ(labels.AddressOf("START"), 100);
    EXPECT_EQ(labels.AddressOf("LOOP"), 102);             // the later one, as the jump takes it
    EXPECT_EQ(labels.AddressOf("BEYOND"), std::nullopt);  // at 10000h: no address of the Z80
    EXPECT_EQ(labels.AddressOfTyped("start"), 100);
}

class SymbolListing : public ::testing::Test {
   protected:
    static constexpr int kAt = 0x2710;
    RamMachine r;
    SymbolTable symbols = Symbols(
        "Start EQU 2710H\nLoop EQU 2713H\nPrint EQU 3000H\nCounter EQU 4000H\nTexts EQU 4100H\nFar EQU "
        "0FFF0H");
    void SetUp() override {
        r.Load(kAt, {0x00,                    // 2710 NOP
                     0x00, 0x00,              // 2711, 2712
                     0xCD, 0x00, 0x30,        // 2713 CALL 3000
                     0x32, 0x00, 0x40,        // 2716 LD (4000),A
                     0x21, 0x00, 0x41,        // 2719 LD HL,4100
                     0xC2, 0x10, 0x27,        // 271C JP NZ,2710
                     0x10, 0xF3,              // 271F DJNZ 2714 (no name there)
                     0x20, 0xF0,              // 2721 JR NZ,2713
                     0xDD, 0x2A, 0xF0, 0xFF,  // 2723 LD IX,(FFF0)
                     0x18, 0xEB});            // 2727 JR 2714
    }
};

TEST_F(SymbolListing, NamesStandForTheirAddresses) {
    const std::vector<std::string> want = {
        "Start:",
        " 2710 NOP",
        " 2711 NOP",
        " 2712 NOP",
        "Loop:",
        " 2713 CALL Print",
        " 2716 LD (Counter),A",
        " 2719 LD HL,4100",  // an immediate may be a count or a constant: its number stays
        " 271C JP NZ,Start",
        " 271F DJNZ (PC+$F3)",
        " 2721 JR NZ,Loop",
        " 2723 LD IX,(Far)",
        " 2727 JR (PC+$EB)",
    };
    EXPECT_EQ(Listing(r.m, kAt, 11, &symbols), want);
    EXPECT_EQ(Disassemble(r.m, 0x2713, &symbols), "CALL Print");
    // A relative jump at the bottom of memory reaches its name at the top.
    r.Load(0x0000, {0x18, 0xEE});
    EXPECT_EQ(Disassemble(r.m, 0x0000, &symbols), "JR Far");
}

TEST_F(SymbolListing, WithoutSymbolsTheListingIsAsItWas) {
    const SymbolTable none;
    int address = kAt;
    std::vector<std::string> plain;
    for (int n = 0; n < 11; ++n) plain.push_back(DisassemblyLine(r.m, address));
    EXPECT_EQ(plain[4], " 2716 LD (4000),A");
    EXPECT_EQ(plain[8], " 2721 JR NZ,(PC+$F0)");
    EXPECT_EQ(Listing(r.m, kAt, 11), plain);
    EXPECT_EQ(Listing(r.m, kAt, 11, &none), plain);
    const auto shown = ShowDisassembly(r.m, kAt, &none);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), plain.begin()));
}

TEST_F(SymbolListing, MonitorShowsNamesAndTakesThem) {
    r.m.CpuState.PC = kAt;
    MonitorView view;
    BuildMonitorView(r.m, 0, 0, view, &symbols);
    EXPECT_EQ(view.listing[0], " 2710 Start: NOP");  // one line: the name after the address
    EXPECT_EQ(view.listing[1], " 2711 NOP");
    EXPECT_EQ(view.listing[3], "Loop:");
    EXPECT_EQ(view.listing[9], " 2721 JR NZ,Loop");
    EXPECT_EQ(view.listing[10], " 2723 LD IX,(Far)");  // ten lines, the name line among them

    EnterBox(r.m, kRegister16Boxes[3], "loop", &symbols);  // PC: go to a name
    EXPECT_EQ(r.m.CpuState.PC, 0x2713);
    EnterBox(r.m, kRegister8Boxes[0], "Start", &symbols);  // an 8-bit box takes no address
    EXPECT_EQ(r.m.CpuState.A, 0);
    EXPECT_EQ(Poke(r.m, "Counter", "7", &symbols), "");
    EXPECT_EQ(r.m.ReadMemory(0x4000), 7);
    EXPECT_EQ(AddressBoxEnter("Print", &symbols), "12288");
    EXPECT_EQ(AddressBoxEnter("C000", &symbols), "49152");
    EXPECT_EQ(BreakpointAddress("Print", &symbols), 0x3000);
    EXPECT_EQ(BreakpointAddress("Print"), 0);  // no symbols: not a number, so 0
}

TEST_F(SymbolListing, BreakpointSetByName) {
    Debugger debugger(r.m);
    r.Load(0x2713, {0x18, 0xFE});  // Loop: JR Loop
    r.m.CpuState.PC = kAt;
    debugger.SetDebugChecks(true);
    debugger.AddressBreakOn = true;
    debugger.AddressBreak = BreakpointAddress("Loop", &symbols);
    r.m.RunState = 1;
    r.m.RunLoop();
    EXPECT_EQ(r.m.CpuState.PC, 0x2713);
    EXPECT_EQ(r.m.InstCount, 3);  // stopped before Loop's first instruction ran
}

TEST(HeadlessSymbols, FirmwareListingShowsItsLabels) {
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(LUMIDRAX_FIRMWARE_DIR))
        if (entry.path().extension() == ".rom")
            std::filesystem::copy(entry.path(), dir / entry.path().filename().string());
    const std::string lower = std::string(LUMIDRAX_FIRMWARE_DIR) + "/lower.sym";
    const std::vector<std::string> listing = {
        "--dir", dir.path().string(), "--frames", "1", "--disassemble", "C000", "1500"};
    auto args = listing;
    args.insert(args.end(), {"--symbols", lower});
    const auto named = RunProgram(LUMIDRAX_HEADLESS, args);
    ASSERT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_EQ(named.out.rfind("SYSTEM_ROM:\n C000 DI\n", 0), 0u) << named.out.substr(0, 100);
    EXPECT_NE(named.out.find(" C014 JP Start\n"), std::string::npos);
    EXPECT_NE(named.out.find("\nStart:\n C28E "), std::string::npos);
    EXPECT_NE(named.out.find("\nMainLoop:\n C2CA CALL WaitFrame\n"), std::string::npos);
    EXPECT_NE(named.out.find(" JR MainLoop\n"), std::string::npos);

    const auto plain = RunProgram(LUMIDRAX_HEADLESS, listing);
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    EXPECT_NE(plain.out.find(" C014 JP C28E\n"), std::string::npos);
    EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 1500);  // COUNT instructions either way
    EXPECT_EQ(std::count(named.out.begin(), named.out.end(), '\n') -
                  std::count(named.out.begin(), named.out.end(), ':'),
              1500);
}

TEST(HeadlessSymbols, RefusedFileStopsTheRun) {
    TempDir dir;
    const std::string text = "Start EQU 0C28EH\nStart EQU 0C28FH\n";
    dir.Write("bad.sym", std::vector<uint8_t>(text.begin(), text.end()));
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--disassemble", "C000", "1",
                                                  "--symbols", (dir / "bad.sym").string()});
    EXPECT_EQ(r.exitStatus, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lumidrax-headless: --symbols " + (dir / "bad.sym").string() +
                         " line 2: \"Start\" is C28Eh already, here C28Fh\n");
}

}  // namespace
}  // namespace lumidrax

// The self-test firmware run in the machine: the banner it draws with its own
// font, the frame counter it keeps with the 50 Hz interrupt, the names of the
// keys held, the echo of the characters typed, and the working folder the run
// script prepares with it.
//
// The screen is read back as text through the firmware's font, so a check
// says what the user would read; pasmo's symbol table of the lower ROM gives
// the places of the font and of the firmware's variables.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/screenshot.h"
#include "machine/typist.h"
#include "tools/assembler.h"
#include "tools/debugger.h"
#include "tests/RunProgram.h"
#include "tests/PngFile.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

const std::filesystem::path kFirmwareDir = LUMIDRAX_FIRMWARE_DIR;
constexpr int kBootFrames = 30;  // the firmware draws its screen in fewer
// A pass of the firmware's loop names the keys held and echoes the keys
// pressed; with all 71 keys at once that takes more than a frame.
constexpr int kKeyPassFrames = 3;

// A file that cannot be opened gives an empty vector rather than an error, so two missing files
// would compare equal; a caller that compares contents needs one side known to be there.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// pasmo's symbol table: lines "Name EQU 01234H".
int Symbol(const std::string& name) {
    // The table is parsed once, on the first call. If lower.sym cannot be opened the map stays
    // empty, and each lookup then reports its own failure.
    static const std::map<std::string, int> symbols = [] {
        std::map<std::string, int> s;
        std::ifstream in(kFirmwareDir / "lower.sym");
        // The three reads split at white space, and std::stoi in base 16 stops at the closing H,
        // so "01234H" is stored as 0x1234.
        std::string label, equ, value;
        while (in >> label >> equ >> value) s[label] = std::stoi(value, nullptr, 16);
        return s;
    }();
    const auto it = symbols.find(name);
    // The failure is not fatal: the test is marked as failed but runs on with address 0, so later
    // mismatches may only follow from this one.
    if (it == symbols.end()) {
        ADD_FAILURE() << "no symbol " << name << " in lower.sym";
        return 0;
    }
    return it->second;
}

// The font's glyphs by their 64 pixels, row by row, bit 63 the top left.
const std::map<uint64_t, char>& Glyphs() {
    static const std::map<uint64_t, char> glyphs = [] {
        const auto rom = ReadFile(kFirmwareDir / "TVC12_D4.rom");
        std::map<uint64_t, char> g;
        for (int code = Symbol("FONT_FIRST"); code <= Symbol("CH_uue"); ++code) {
            uint64_t pattern = 0;
            for (int r = 0; r < 8; ++r)
                pattern = pattern << 8 | rom.at(Symbol("Font") - Symbol("SYSTEM_ROM") + (code - 0x20) * 8 + r);
            g.emplace(pattern, static_cast<char>(code));
        }
        return g;
    }();
    return glyphs;
}

// Character row `row` (0-29) of a 256-pixel-wide picture, read through the
// font; lit(x, y) tells a pixel of the text from the paper.  Unknown cells
// read as '#', and trailing blanks are dropped.
std::string ReadRow(int row, const std::function<bool(int, int)>& lit) {
    std::string text;
    for (int column = 0; column < 32; ++column) {
        // The pixels must be shifted in by the order Glyphs() uses, rows from the top and each
        // from the left, or no cell would match its glyph.
        uint64_t pattern = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) pattern = pattern << 1 | (lit(column * 8 + x, row * 8 + y) ? 1 : 0);
        const auto it = Glyphs().find(pattern);
        text += it == Glyphs().end() ? '#' : it->second;
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // the empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Colour index 0-3 of pixel x of TVC line y on video page 0 in 4-colour mode.
int PixelColour(const Machine& m, int x, int y) {
    const int b = m.MemoryImage[kVideoPageBase[0] + y * 64 + x / 4];
    const int n = x % 4;
    // Pixel n has the low bit of its colour at bit 7 - n and the high bit at bit 3 - n. For n = 1
    // a byte of 0x40 gives colour 1, 0x04 gives 2 and 0x44 gives 3.
    return ((b >> (7 - n)) & 1) | (((b >> (3 - n)) & 1) << 1);
}

// Every colour other than the paper counts as ink, so this checks the shapes but not the ink's
// colour. An empty result means that the whole row is filled with the paper colour.
std::string ScreenRow(const Machine& m, int row, int paper = 0) {
    return ReadRow(row, [&](int x, int y) { return PixelColour(m, x, y) != paper; });
}

// "{II}", "{ii}" and the like stand for the font's accented letters.
std::string WithAccents(std::string text) {
    for (const char* name : {"AA", "EE", "II", "OO", "OE", "OOE", "UU", "UE", "UUE", "aa", "ee", "ii", "oo",
                             "oe", "ooe", "uu", "ue", "uue"}) {
        const std::string mark = std::string("{") + name + "}";
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), 1, static_cast<char>(Symbol(std::string("CH_") + name)));
    }
    return text;
}

class FramesHost : public TestHost {
   public:
    void DoEvents() override {
        TestHost::DoEvents();
        typist.FrameEnd(machine->KeyMatrix);
        if (eventRuns >= stopAfter) machine->RunState = 0;
    }
    Machine* machine = nullptr;
    int stopAfter = 0;
    Typist typist;
};

// A machine powered on with the firmware's ROM images, at "Fast".
struct FirmwareMachine {
    // The host is declared before the machine because the machine is built with a reference to it,
    // and it is destroyed after it. The two then point at each other, so an object of this type
    // must stay where it was made.
    FramesHost host;
    Machine m{host};
    bool loaded = false;

    explicit FirmwareMachine(bool basic22 = false, const std::filesystem::path& dir = kFirmwareDir) {
        host.machine = &m;
        m.options.SpeedMode = Speed::Fast;
        StartOptions start = TestStart(dir, true);
        start.basic22 = basic22;
        loaded = m.StartUp(start) == StartFailure::None;
    }
    void RunFrames(int n) {
        host.stopAfter = host.eventRuns + n;
        m.RunState = 1;
        m.RunLoop();
    }
    int FrameCount() {
        return m.ReadMemory(Symbol("FrameCount")) + 256 * m.ReadMemory(Symbol("FrameCount") + 1);
    }
    void SetFrameCount(int v) {
        m.WriteMemory(Symbol("FrameCount"), v & 0xFF);
        m.WriteMemory(Symbol("FrameCount") + 1, v >> 8);
    }
    std::vector<std::string> KeyLines() {
        std::vector<std::string> lines;
        for (int k = 0; k < 4; ++k) lines.push_back(ScreenRow(m, Symbol("KEYS_ROW") + k));
        return lines;
    }
};

// Leading zeros fill five places, so a count of 37 gives " Frames 00037", the form ReadRow returns
// for the counter's row.
std::string CounterRow(int count) {
    char text[32];
    std::snprintf(text, sizeof text, " Frames %05d", count);
    return text;
}

// The four colours of the firmware's palette, as 0xRRGGBB.
constexpr uint32_t kBlue = 0x00007F, kYellow = 0xF8E000, kCyan = 0x00E0FE, kWhite = 0xF8E0FE;

std::string FirstMessage(const TestHost& host) { return host.messages.empty() ? "" : host.messages[0].text; }

TEST(FirmwareImages, AreEightKilobytesEachUnderTheNamesOfBothSets) {
    // Each pair names the same image in the two sets. The D numbers do not run in parallel:
    // TVC12_D4.rom goes with TVC22_D6.rom, and TVC22_D4.rom with TVC12_D3.rom.
    const std::pair<const char*, const char*> sets[] = {
        {"TVC12_D4.rom", "TVC22_D6.rom"}, {"TVC12_D3.rom", "TVC22_D4.rom"}, {"TVC12_D7.rom", "TVC22_D7.rom"}};
    for (const auto& [basic12, basic22] : sets) {
        const auto image = ReadFile(kFirmwareDir / basic12);
        // Besides the length, this shows that the file was found; without it the comparison below
        // could pass on two empty vectors.
        EXPECT_EQ(image.size(), 8192u) << basic12;
        EXPECT_EQ(ReadFile(kFirmwareDir / basic22), image) << basic22;
    }
}

// The parameter is the basic22 start option, and both values must lead to the same ports and the
// same screen.
class FirmwareBoot : public ::testing::TestWithParam<bool> {};

TEST_P(FirmwareBoot, SetsUpTheMachineAndDrawsItsScreen) {
    FirmwareMachine f(GetParam());
    ASSERT_TRUE(f.loaded) << FirstMessage(f.host);
    f.RunFrames(kBootFrames);
    EXPECT_TRUE(f.host.messages.empty()) << FirstMessage(f.host);
    EXPECT_EQ(f.host.eventRuns, kBootFrames);

    const auto& m = f.m;
    EXPECT_EQ(m.IoPorts[0x02], 0x50);  // U0, U1, video page 0, the system ROM
    EXPECT_EQ(m.IoPorts[0x06] & 3, 1);
    EXPECT_EQ(m.IoPorts[0x60], 0x01);
    EXPECT_EQ(m.IoPorts[0x61], 0x54);
    EXPECT_EQ(m.IoPorts[0x62], 0x51);
    EXPECT_EQ(m.IoPorts[0x63], 0x55);
    EXPECT_EQ(m.CrtcRegs[6], 60);
    EXPECT_EQ(m.CrtcRegs[12], 0);
    EXPECT_EQ(m.CrtcRegs[13], 0);
    EXPECT_EQ(m.CpuState.IM, 1);

    EXPECT_EQ(ScreenRow(m, 0), "");
    EXPECT_EQ(ScreenRow(m, 1, 2), "");
    EXPECT_EQ(ScreenRow(m, 2, 1), "  LUMIDRAX  SELF-TEST FIRMWARE");
    EXPECT_EQ(ScreenRow(m, 3, 2), "");
    EXPECT_EQ(ScreenRow(m, 5), " This is not the TVC's own ROM.");
    EXPECT_EQ(ScreenRow(m, 6), " Put your own TVC ROM images in");
    EXPECT_EQ(ScreenRow(m, 7), " the emulator's working folder");
    EXPECT_EQ(ScreenRow(m, 8), " in place of these files:");
    EXPECT_EQ(ScreenRow(m, 9), "  TVC12_D4.rom TVC12_D3.rom");
    EXPECT_EQ(ScreenRow(m, 10), "  TVC12_D7.rom   (BASIC 1.2)");
    EXPECT_EQ(ScreenRow(m, 11), "  TVC22_D6.rom TVC22_D4.rom");
    EXPECT_EQ(ScreenRow(m, 12), "  TVC22_D7.rom   (BASIC 2.2)");
    EXPECT_EQ(ScreenRow(m, 14), " Upper ROM OK   Ext. ROM  OK");
    EXPECT_EQ(ScreenRow(m, 18), " Keys held:");
    EXPECT_EQ(ScreenRow(m, 23), " Typed:");
    EXPECT_EQ(ScreenRow(m, 25), " The count follows the 50 Hz");
    EXPECT_EQ(ScreenRow(m, 26), " interrupt (mode 1, port 07h).");
}

// The names make the two runs appear as Basic12 and Basic22 in the test list instead of as
// numbers.
INSTANTIATE_TEST_SUITE_P(BothSets, FirmwareBoot, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Basic22" : "Basic12"; });

TEST(Firmware, ReportsAnUpperOrExtensionImageThatIsNotOurs) {
    TempDir dir;
    for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom"}) dir.Write(name, ReadFile(kFirmwareDir / name));
    // The replacement has the full 8192 bytes, so the machine still starts and it is the
    // firmware's own check that must find the wrong contents. The other two images are the real
    // ones, so the upper ROM still reads OK.
    dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192, 0xFF));
    FirmwareMachine f(false, dir.path());
    ASSERT_TRUE(f.loaded) << FirstMessage(f.host);
    f.RunFrames(kBootFrames);
    EXPECT_EQ(ScreenRow(f.m, 14), " Upper ROM OK   Ext. ROM  BAD");
}

TEST(Firmware, CountsEachFrameInterruptAndAcknowledgesIt) {
    FirmwareMachine f;
    f.RunFrames(kBootFrames);
    const int boot = f.FrameCount();
    // The count reached here depends on when the firmware begins to count, so only its being above
    // 0 is required, and the later checks are relative to it.
    EXPECT_GT(boot, 0);
    // Unacknowledged, the request would be taken again after every instruction.
    EXPECT_EQ(f.m.InterruptCount, boot);
    EXPECT_EQ(ScreenRow(f.m, Symbol("COUNTER_ROW")), CounterRow(boot));

    f.RunFrames(7);
    EXPECT_EQ(f.FrameCount(), boot + 7);
    EXPECT_EQ(f.m.InterruptCount, boot + 7);
    EXPECT_EQ(ScreenRow(f.m, Symbol("COUNTER_ROW")), CounterRow(boot + 7));
    EXPECT_TRUE(f.host.messages.empty()) << FirstMessage(f.host);
}

TEST(Firmware, ShowsTheCountInFiveDigitsAndWrapsAfter65535) {
    // Each case gives the count before one frame and the digits shown after it. They cover no
    // carry (8 to 9), a carry through three digits (999 to 1000) and the wrap from 65535 to 0.
    const std::pair<int, const char*> cases[] = {
        {8, "00009"}, {98, "00099"}, {999, "01000"}, {9999, "10000"}, {65534, "65535"}, {65535, "00000"},
    };
    FirmwareMachine f;
    f.RunFrames(kBootFrames);
    for (const auto& [before, shown] : cases) {
        f.SetFrameCount(before);
        f.RunFrames(1);
        // The mask gives the 16-bit wrap: 65535 + 1 = 65536, which becomes 0.
        EXPECT_EQ(f.FrameCount(), (before + 1) & 0xFFFF);
        EXPECT_EQ(ScreenRow(f.m, Symbol("COUNTER_ROW")), std::string(" Frames ") + shown) << before;
    }
}

TEST(Firmware, NamesTheKeysHeldInMatrixOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> held;  // row, bit
        std::vector<std::string> lines;
    };
    std::vector<std::pair<int, int>> everyKey;
    for (int row = 0; row < 9; ++row)
        for (int bit = 7; bit >= 0; --bit) everyKey.push_back({row, bit});
    const Case cases[] = {
        {"one key", {{4, 6}}, {" A", "", "", ""}},
        {"three rows", {{5, 4}, {0, 5}, {4, 6}}, {WithAccents(" {II}     A     ENTER"), "", "", ""}},
        {"the matrix place without a key", {{8, 7}}, {"", "", "", ""}},
        {"a full list",
         everyKey,
         {WithAccents(" 4     1     {II}     6     0"), WithAccents(" 2     3     5     7     {OE}"),
          WithAccents(" {OO}     KP*   {UE}     9     8"), " KP-   R     Q     F6    Z"}},
        {"the last row and an accent",
         {{8, 0}, {8, 6}, {5, 3}, {3, 3}},
         {WithAccents(" {OOE}     {AA}     LEFT  INS"), "", "", ""}},
    };
    FirmwareMachine f;
    f.RunFrames(kBootFrames);
    for (const auto& c : cases) {
        for (const auto& [row, bit] : c.held) f.m.KeyMatrix[row] |= 1 << bit;
        f.RunFrames(kKeyPassFrames);
        EXPECT_EQ(f.KeyLines(), c.lines) << c.what;
        f.m.KeyMatrix.fill(0);
        f.RunFrames(kKeyPassFrames);
        EXPECT_EQ(f.KeyLines(), std::vector<std::string>(4, "")) << c.what << ", released";
    }
    EXPECT_TRUE(f.host.messages.empty()) << FirstMessage(f.host);
}

// Text typed on the Hungarian layout's keys comes back on the echo line
// through the firmware's own tables: small and capital letters, digits and
// their shifted symbols, the Hungarian letters, space; Enter and the keys
// without a character add nothing, and a full line moves left.
TEST(Firmware, EchoesTheCharactersTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"", " Typed:"},
        {"PRINT \"\u00c1rv\u00edzt\u0171r\u0151\"", " Typed: PRINT \"{AA}rv{ii}zt{uue}r{ooe}\""},
        {"\u00e1\u00e9\u00ed\u00f3\u00f6\u0151\u00fa\u00fc\u0171 "
         "\u00c9\u00cd\u00d3\u00d6\u0150\u00da\u00dc\u0170",
         " Typed: {aa}{ee}{ii}{oo}{oe}{ooe}{uu}{ue}{uue} {EE}{II}{OO}{OE}{OOE}{UU}{UE}{UUE}"},
        {"0123456789 '+!%/=()", " Typed: 0123456789 '+!%/=()"},
        {"aa\nb,.-?:_*", " Typed: aab,.-?:_*"},
        {"abcdefghijklmnopqrstuvwxyz", " Typed: defghijklmnopqrstuvwxyz"},
    };
    for (const auto& [text, line] : cases) {
        FirmwareMachine f;
        f.RunFrames(kBootFrames);
        TypingPlan plan = PlanTyping(text);
        f.host.typist.Start(f.m.KeyMatrix, std::move(plan.strokes));
        while (f.host.typist.Typing()) f.RunFrames(1);
        f.RunFrames(kKeyPassFrames);
        EXPECT_EQ(ScreenRow(f.m, Symbol("ECHO_ROW")), WithAccents(line)) << text;
        EXPECT_TRUE(f.host.messages.empty()) << FirstMessage(f.host);
    }
}

TEST(Firmware, StartsAgainAfterEitherResetCommand) {
    for (const bool withPorts : {false, true}) {
        FirmwareMachine f;
        f.RunFrames(kBootFrames + 20);
        const int before = f.FrameCount();
        if (withPorts)
            f.m.Reset2();
        else
            f.m.Reset();
        f.RunFrames(kBootFrames);
        EXPECT_LT(f.FrameCount(), before) << "counting from 0 again, Reset2: " << withPorts;
        EXPECT_EQ(ScreenRow(f.m, Symbol("COUNTER_ROW")), CounterRow(f.FrameCount()));
        EXPECT_EQ(ScreenRow(f.m, 2, 1), "  LUMIDRAX  SELF-TEST FIRMWARE");
        EXPECT_TRUE(f.host.messages.empty()) << FirstMessage(f.host);
    }
}

TEST(Firmware, NeverRunsTheTwoBytesTheLoaderPatches) {
    const int patch = Symbol("LOADER_PATCH"), inSlot0 = patch - Symbol("SYSTEM_ROM");
    for (const int address : {patch, patch + 1, inSlot0, inSlot0 + 1}) {
        FirmwareMachine f;
        Debugger debugger(f.m);
        debugger.SetDebugChecks(true);
        debugger.AddressBreakOn = true;
        debugger.AddressBreak = address;
        f.m.KeyMatrix[4] = 0x40;
        f.RunFrames(kBootFrames);
        EXPECT_EQ(f.host.eventRuns, kBootFrames) << "stopped at " << std::hex << address;
    }
}

// The assembler's own help sample, assembled at 10000 while the firmware
// runs and started with "RUN": it stops on its *BREAK, and when run on it
// loops in RAM, setting the border from R, with the interrupt off.
TEST(Firmware, LeavesRamInSlot0ForTheAssemblersSample) {
    const std::string help = kAssemblerHelp;
    // The sample is cut from the help text at its "org 10000" line. If that text is gone, find
    // gives npos and substr throws, which fails the test.
    const std::string sample = help.substr(help.find("org 10000"));
    FirmwareMachine f;
    f.RunFrames(kBootFrames);
    Assembler a(f.m);
    ASSERT_TRUE(a.Assemble(sample).ok);
    a.RunFromOrigin();
    f.RunFrames(1);
    EXPECT_EQ(f.m.CpuState.PC, 10002) << "stopped by *BREAK";
    // Fewer event runs than asked for show that the sample stopped the machine, not the frame
    // limit.
    EXPECT_LT(f.host.eventRuns, f.host.stopAfter);

    const int frames = f.FrameCount();
    f.RunFrames(5);
    EXPECT_EQ(f.host.eventRuns, f.host.stopAfter);
    // The loop covers 10003 to 10008: LD A,R at 10003, OUT (0),A at 10005 and JR at 10007, whose
    // offset 0xFA is -6 and leads from 10009 back to 10003.
    EXPECT_GE(f.m.CpuState.PC, 10003);
    EXPECT_LT(f.m.CpuState.PC, 10009);
    EXPECT_EQ(f.m.CpuState.IFF1, 0);
    // With interrupts off the firmware's counter must stand still although five more frames have
    // passed.
    EXPECT_EQ(f.FrameCount(), frames);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(f.m.ReadMemory(10000 + k), (std::array<int, 9>{0xFD, 0xF3, 0xF3, 0xED, 0x5F, 0xD3, 0x00, 0x18, 0xFA}[k]));
    EXPECT_TRUE(f.host.messages.empty()) << FirstMessage(f.host);
}

TEST(Firmware, RendersTheBannerInItsColours) {
    FirmwareMachine f;
    f.RunFrames(kBootFrames);
    f.m.RenderScreen();
    EXPECT_EQ(f.m.video.PictureHeight, 480);
    // The colours in the cells of a character row, from ScreenBits (each TVC
    // line shown twice, 8 frame-buffer pixels to a cell).
    auto colours = [&](int row, int firstColumn = 0, int lastColumn = 31) {
        std::set<uint32_t> seen;
        for (int y = row * 16; y < row * 16 + 16; ++y)
            for (int x = firstColumn * 16; x < lastColumn * 16 + 16; ++x) {
                const uint8_t* p = &f.m.video.ScreenBits[static_cast<size_t>(y) * 2048 + x * 4];
                seen.insert(uint32_t{p[2]} << 16 | p[1] << 8 | p[0]);
            }
        return seen;
    };
    using Colours = std::set<uint32_t>;
    EXPECT_EQ(colours(0), Colours{kBlue});
    EXPECT_EQ(colours(1), Colours{kCyan});
    EXPECT_EQ(colours(2), (Colours{kBlue, kYellow}));
    EXPECT_EQ(colours(3), Colours{kCyan});
    EXPECT_EQ(colours(5), (Colours{kBlue, kWhite}));
    EXPECT_EQ(colours(9), (Colours{kBlue, kCyan}));
    EXPECT_EQ(colours(Symbol("COUNTER_ROW"), 8, 12), (Colours{kBlue, kYellow}));
}

// lumidrax-headless with the firmware in its working folder (a copy: the
// run makes its tape file there); returns the screenshot.
DecodedPng HeadlessScreenshot(const TempDir& out, int frames, const std::string& keys) {
    for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        out.Write(name, ReadFile(kFirmwareDir / name));
    // The frame count in the name keeps the pictures of two runs in one folder apart.
    const auto shot = out / ("frame" + std::to_string(frames) + ".png");
    const auto r =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", out.path().string(), "--frames", std::to_string(frames),
                                       "--keys", keys, "--screenshot", shot.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return ReadPng(out.Read(shot.filename().string()));
}

TEST(FirmwareHeadless, ScreenshotShowsTheBannerTheCountAndAKeyPressedThroughKeys) {
    TempDir out;
    const DecodedPng early = HeadlessScreenshot(out, 40, "35:+65");  // A
    // The second run differs from the first in its frame count alone, so any change in the counter
    // comes from the five extra frames.
    const DecodedPng later = HeadlessScreenshot(out, 45, "35:+65");
    ASSERT_EQ(early.width, kWindowImageWidth);
    ASSERT_EQ(later.width, kWindowImageWidth);

    // The picture starts at (32, 32); a 4-colour pixel is 2 x 2 window pixels.
    auto row = [](const DecodedPng& png, int r, uint32_t paper) {
        return ReadRow(
            r, [&](int x, int y) { return png.Rgb(kPictureLeft + 2 * x, kPictureTop + 2 * y) != paper; });
    };
    auto count = [&](const DecodedPng& png) {
        const std::string text = row(png, Symbol("COUNTER_ROW"), kBlue);
        EXPECT_EQ(text.substr(0, 8), " Frames ");
        // The five digits are read in base 10, so leading zeros do no harm: "00037" gives 37.
        // Without a digit there std::stoi throws.
        return std::stoi(text.substr(8));
    };
    // The colours of the window pixels of a character row's picture.
    auto colours = [](const DecodedPng& png, int r) {
        std::set<uint32_t> seen;
        for (int y = kPictureTop + r * 16; y < kPictureTop + r * 16 + 16; ++y)
            for (int x = kPictureLeft; x < kPictureLeft + 512; ++x) seen.insert(png.Rgb(x, y));
        return seen;
    };
    for (const DecodedPng* png : {&early, &later}) {
        // The border's blue is one step away from kBlue, 0x00007F, so the two constants cannot be
        // exchanged in these checks.
        EXPECT_EQ(png->Rgb(0, 0), 0x000080u) << "the border";
        EXPECT_EQ(colours(*png, 1), std::set<uint32_t>{kCyan});
        EXPECT_EQ(colours(*png, 2), (std::set<uint32_t>{kBlue, kYellow}));
        EXPECT_EQ(row(*png, 2, kYellow), "  LUMIDRAX  SELF-TEST FIRMWARE");
        EXPECT_EQ(row(*png, 5, kBlue), " This is not the TVC's own ROM.");
        EXPECT_EQ(row(*png, Symbol("KEYS_ROW"), kBlue), " A");
    }
    EXPECT_GT(count(early), 0);
    // The counts come from two separate runs, so an exact difference of 5 also needs the start-up
    // to take the same time in both.
    EXPECT_EQ(count(later), count(early) + 5);
}

// What a user runs: the text typed through the runner shows on the echo line.
TEST(FirmwareHeadless, TextTypedThroughTheRunnerShowsOnTheEchoLine) {
    TempDir out;
    for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        out.Write(name, ReadFile(kFirmwareDir / name));
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", out.path().string(), "--type",
                                                  "PRINT \"\u00c1rv\u00edzt\u0171r\u0151\"", "--frames", "200",
                                                  "--screenshot", (out / "s.png").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const DecodedPng png = ReadPng(out.Read("s.png"));
    const std::string echo = ReadRow(Symbol("ECHO_ROW"), [&](int x, int y) {
        return png.Rgb(kPictureLeft + 2 * x, kPictureTop + 2 * y) != kBlue;
    });
    EXPECT_EQ(echo, WithAccents(" Typed: PRINT \"{AA}rv{ii}zt{uue}r{ooe}\""));
}

TEST(PrepareWorkdir, CopiesWholeFirmwareSetsAndKeepsTheUsersRomImages) {
    const std::string script = std::string(LUMIDRAX_SOURCE_DIR) + "/scripts/prepare-workdir.sh";
    // The script is given the build folder, which is the parent of the firmware folder, followed
    // by the working folder.
    const std::string build = kFirmwareDir.parent_path().string();
    const char* const basic12[] = {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"};
    const char* const basic22[] = {"TVC22_D6.rom", "TVC22_D4.rom", "TVC22_D7.rom"};

    TempDir fresh;
    const auto work = fresh / "work";
    // The folder "work" does not exist yet, so the script has to create it.
    EXPECT_EQ(RunProgram("/bin/bash", {script, build, work.string()}).exitStatus, 0);
    for (const auto* set : {basic12, basic22})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ReadFile(work / set[k]), ReadFile(kFirmwareDir / set[k])) << set[k];

    // A set the user has begun is neither overwritten nor filled up with ours.
    TempDir user;
    // Four bytes cannot be mistaken for one of the 8192-byte images, so an overwritten file would
    // be noticed at once.
    const std::vector<uint8_t> mine = {0xF3, 0xC3, 0x00, 0x10};
    user.Write("TVC12_D4.rom", mine);
    const auto r = RunProgram("/bin/bash", {script, build, user.path().string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // An incomplete set is reported on the error output by the name of a missing file, but the
    // exit status stays 0.
    EXPECT_NE(r.err.find("TVC12_D3.rom"), std::string::npos) << r.err;
    EXPECT_EQ(user.Read("TVC12_D4.rom"), mine);
    EXPECT_FALSE(std::filesystem::exists(user / "TVC12_D3.rom"));
    EXPECT_FALSE(std::filesystem::exists(user / "TVC12_D7.rom"));
    // The two sets are judged separately: the user's BASIC 1.2 file does not keep the untouched
    // BASIC 2.2 set from being copied whole.
    for (const char* name : basic22) EXPECT_EQ(user.Read(name), ReadFile(kFirmwareDir / name)) << name;

    const auto missing =
        RunProgram("/bin/bash", {script, (fresh / "nobuild").string(), (fresh / "w2").string()});
    EXPECT_NE(missing.exitStatus, 0);
    EXPECT_NE(missing.err.find("build the project first"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace lumidrax

// Typing text into the machine: characters to the Hungarian layout's keys,
// the pace at frame ends, text files, and lumidrax-headless --type and
// --type-file into a program of ours that logs every change of the matrix.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <ostream>
#include <string>
#include <vector>

#include "machine/key_holders.h"
#include "machine/keyboard.h"
#include "machine/typist.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tools/assembler.h"

namespace lumidrax {

void PrintTo(const KeyStroke& s, std::ostream* os) { *os << (s.shift ? "Shift+" : "") << s.virtualKey; }

namespace {

using Matrix = std::array<uint8_t, 16>;
constexpr int kVkShift = 16, kVkEnter = 13;

// row * 8 + bit of a key, as the key map places it.
int Position(int virtualKey) {
    Matrix m{};
    PressPcKey(m, virtualKey);
    for (int row = 0; row < 9; ++row)
        for (int bit = 0; bit < 8; ++bit)
            if (m[row] & (1 << bit)) return row * 8 + bit;
    return -1;
}

TEST(Typing, CharactersBecomeTheirKeysOnTheHungarianLayout) {
    // clang-format off
    const std::pair<const char*, std::vector<KeyStroke>> cases[] = {
        {"az", {{'A', false}, {'Z', false}}},
        {"AZ", {{'A', true}, {'Z', true}}},
        {"0 9", {{'0', false}, {32, false}, {'9', false}}},
        {"\"+/()=?:_'!%\u00a7", {{'2', true}, {'3', true}, {'6', true}, {'8', true}, {'9', true}, {'7', true},
                                {188, true}, {190, true}, {189, true}, {'1', true}, {'4', true}, {'5', true},
                                {'0', true}}},
        {",.-*", {{188, false}, {190, false}, {189, false}, {106, false}}},
        {"\u00e1\u00e9\u00ed\u00f3\u00f6\u0151\u00fa\u00fc\u0171",
         {{222, false}, {186, false}, {226, false}, {187, false}, {192, false}, {219, false}, {221, false},
          {191, false}, {220, false}}},
        {"\u00c1\u00c9\u00cd\u00d3\u00d6\u0150\u00da\u00dc\u0170",
         {{222, true}, {186, true}, {226, true}, {187, true}, {192, true}, {219, true}, {221, true},
          {191, true}, {220, true}}},
        {"a\nb\r\nc\rd\n\r", {{'A', false}, {kVkEnter, false}, {'B', false}, {kVkEnter, false}, {'C', false},
                              {kVkEnter, false}, {'D', false}, {kVkEnter, false}, {kVkEnter, false}}},
    };
    // clang-format on
    for (const auto& [text, strokes] : cases) {
        const TypingPlan plan = PlanTyping(text);
        EXPECT_EQ(plan.strokes, strokes) << text;
        EXPECT_EQ(plan.leftOut, 0u) << text;
    }
    // AltGr only, not on the layout at all, a control character, bytes that are not UTF-8.
    const std::pair<const char*, size_t> leftOut[] = {
        {"a;b", 1},      {"@#$&<>[]{}\\|~^`", 15}, {"\u00e4\u20ac\U0001F600", 3}, {"\t", 1},     {"\xC3", 1},
        {"\xE2\x82", 2}, {"\xC0\xAF", 2},          {"\xED\xA0\x80", 3},           {"x\xFFy", 1},
    };
    for (const auto& [text, count] : leftOut) EXPECT_EQ(PlanTyping(text).leftOut, count) << text;
    EXPECT_EQ(PlanTyping("a;b").strokes, (std::vector<KeyStroke>{{'A', false}, {'B', false}}));
}

// The matrix after each frame end, for "aAa": a key held 3 frames and
// released 3; Shift a frame before its key and up with it; the repeated
// "a" gets its release; nothing held after the last.
TEST(Typing, KeysGoDownAndUpOnFrameEndsAtThePace) {
    const int a = Position('A'), shift = Position(kVkShift);
    auto held = [](const Matrix& m, int at) { return (m[at >> 3] >> (at & 7)) & 1; };
    // Per frame end: A held, Shift held.
    const char* expected[] = {"10", "10", "10", "00", "00", "00",         // a
                              "01", "11", "11", "11", "00", "00", "00",   // A
                              "10", "10", "10", "00", "00", "00", "00"};  // a, then done
    Matrix m{};
    Typist typist;
    typist.Start(m, PlanTyping("aAa").strokes);
    EXPECT_EQ(typist.ProgressText(), "Typing 0 / 3");
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        typist.FrameEnd(m);
        const std::string now = {static_cast<char>('0' + held(m, a)),
                                 static_cast<char>('0' + held(m, shift))};
        EXPECT_EQ(now, expected[frame]) << "frame end " << frame;
    }
    EXPECT_FALSE(typist.Typing());
    EXPECT_EQ(m, Matrix{});
    EXPECT_EQ(typist.ProgressText(), "Typing 3 / 3");

    // A slower pace holds longer.
    Typist slow({5, 4});
    slow.Start(m, PlanTyping("bb").strokes);
    int frames = 0;
    while (slow.Typing()) {
        slow.FrameEnd(m);
        ++frames;
    }
    EXPECT_EQ(frames, 18);
}

TEST(Typing, StoppingReleasesWhatTheTypistHoldsAndNothingElse) {
    const int space = Position(32);
    for (int frameEnds = 0; frameEnds < 5; ++frameEnds) {
        Matrix m{};
        PressPcKey(m, 32);  // a real key held meanwhile
        Typist typist;
        typist.Start(m, PlanTyping("Q").strokes);
        for (int k = 0; k < frameEnds; ++k) typist.FrameEnd(m);
        typist.Stop(m);
        EXPECT_FALSE(typist.Typing());
        Matrix onlySpace{};
        onlySpace[space >> 3] = static_cast<uint8_t>(1 << (space & 7));
        EXPECT_EQ(m, onlySpace) << frameEnds;
    }
    // A new text drops the old one's keys first.
    Matrix m{};
    Typist typist;
    typist.Start(m, PlanTyping("W").strokes);
    typist.FrameEnd(m);
    typist.FrameEnd(m);
    typist.Start(m, PlanTyping("e").strokes);
    EXPECT_EQ(m, Matrix{});
    EXPECT_EQ(Typist().ProgressText(), "Typing 0 / 0");
    Typist big;
    big.Start(m, std::vector<KeyStroke>(2400, {'A', false}));
    for (int k = 0; k < 120 * 6; ++k) big.FrameEnd(m);
    EXPECT_EQ(big.ProgressText(), "Typing 120 / 2,400");
}

// Shared with the keyboard's holds, a typed key the keyboard also holds
// stays down when the typist lets go, and the typist's Shift leaves the
// keyboard's Shift alone.
TEST(Typing, AKeyAlsoHeldOnTheKeyboardStaysDown) {
    Matrix m{};
    KeyHolders holders;
    Typist typist;
    typist.ShareHolders(holders);
    holders.Press(m, KeySource::Keyboard, 'A');
    holders.Press(m, KeySource::Keyboard, kVkShift);
    const Matrix held = m;
    typist.Start(m, PlanTyping("aA").strokes);
    while (typist.Typing()) typist.FrameEnd(m);
    EXPECT_EQ(m, held);
    holders.ReleaseAll(m, KeySource::Keyboard);
    EXPECT_EQ(m, Matrix{});
}

TEST(Typing, TextFilesAreUtf8OrCodePage1250) {
    EXPECT_EQ(TextFileText("\xC3\x81rv\xC3\xADz\r\n"), "\u00c1rv\u00edz\r\n");
    EXPECT_EQ(TextFileText("\xC1rv\xEDzt\xFBr\xF5\r"), "\u00c1rv\u00edzt\u0171r\u0151\r");
    for (const char* bad : {"\x81", "a\xC1\x83", "\x88", "\x90", "\x98"})
        EXPECT_EQ(TextFileText(bad), std::nullopt);
}

// lumidrax-headless running tests/z80/key_log.asm, which logs each change
// of the matrix its 50 Hz interrupt reads; blank ROM images.
class HeadlessTyping : public ::testing::Test {
   protected:
    TempDir dir;
    void SetUp() override {
        for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
            dir.Write(rom, std::vector<uint8_t>(8192));
    }
    ProgramResult Run(std::vector<std::string> more) {
        std::vector<std::string> args = {"--dir",     dir.path().string(),
                                         "--load",    LUMIDRAX_TEST_Z80_DIR "/key_log.com@1000",
                                         "--paging",  "B0",
                                         "--pc",      "1000",
                                         "--dump-ram"};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(LUMIDRAX_HEADLESS, args);
    }
    // The keys the program saw go down, with Shift held or not; fails when
    // two keys besides Shift are down at once.
    std::vector<KeyStroke> SeenStrokes(Matrix& last) {
        const auto ram = dir.Read("ramdump.bin");
        EXPECT_EQ(ram.size(), 65536u);
        const int end = ram[0x0FF0] | ram[0x0FF1] << 8;
        std::vector<int> vkAt(72, 0);
        for (int vk = 1; vk < 256; ++vk)
            if (const int at = Position(vk); at >= 0) vkAt[at] = vk;
        const int shift = Position(kVkShift);
        std::vector<KeyStroke> seen;
        last = {};
        for (int at = 0x8000; at + 1 < end; at += 2) {
            const int row = ram[at], now = ram[at + 1];
            const int pressed = now & ~last[row];
            last[row] = static_cast<uint8_t>(now);
            int down = 0;
            for (int x : last) down += std::popcount(static_cast<unsigned>(x));
            const bool shiftDown = (last[shift >> 3] >> (shift & 7)) & 1;
            EXPECT_LE(down, shiftDown ? 2 : 1) << "log entry at " << std::hex << at;
            for (int bit = 0; bit < 8; ++bit)
                if ((pressed & (1 << bit)) && row * 8 + bit != shift)
                    seen.push_back({vkAt[row * 8 + bit], shiftDown});
        }
        return seen;
    }
};

// A listing of 2,000 characters pasted: every character reaches the
// program once, in order, and nothing stays held.
TEST_F(HeadlessTyping, ALongTextArrivesWholeAndInOrder) {
    std::string text;
    const char* lines[] = {
        "10 PRINT \"\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91 "
        "t\xC3\xBCk\xC3\xB6rf\xC3\xBAr\xC3\xB3g\xC3\xA9p\"\r\n",
        "20 LET A=A+1: GOTO 10\n", "30 REM aabbcc, x-y/z*2 (\xC3\x89\xC3\x8D\xC3\x93\xC3\x96)\r",
        "40 IF B>1 THEN END;\n"};
    for (int k = 0; text.size() < 3000; ++k) text += lines[k % 4];
    size_t cut = 0;  // after the first 2,000 characters
    for (int k = 0; k < 2000; ++k) do
            ++cut;
        while ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80);
    text.resize(cut);
    dir.Write("listing.txt", std::vector<uint8_t>(text.begin(), text.end()));
    const TypingPlan plan = PlanTyping(text);
    ASSERT_GT(plan.leftOut, 0u);  // ">" and ";" want AltGr
    ASSERT_GT(plan.strokes.size(), 1900u);
    int frames = 5 + 10;  // from --type-at, and the last key's release seen
    for (const KeyStroke& s : plan.strokes) frames += s.shift ? 7 : 6;

    const auto r = Run({"--type-file", (dir / "listing.txt").string(), "--type-at", "5", "--frames",
                        std::to_string(frames)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "lumidrax-headless: --type-file: " + std::to_string(plan.leftOut) +
                         " characters left out (typed only with AltGr, or not at all)\n");
    Matrix last;
    const auto seen = SeenStrokes(last);
    EXPECT_EQ(seen.size(), plan.strokes.size());
    EXPECT_TRUE(seen == plan.strokes);
    EXPECT_EQ(last, Matrix{}) << "a key left held";
}

TEST_F(HeadlessTyping, TypeStartsAtItsFrameAndFilesMustBeText) {
    auto r = Run({"--type", "Hi", "--type-at", "20", "--frames", "23"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    Matrix last;
    EXPECT_EQ(SeenStrokes(last), (std::vector<KeyStroke>{{'H', true}})) << "i comes after the last frame";

    dir.Write("cp1250.txt", {0xC1, 'b', 0x0D});
    r = Run({"--type-file", (dir / "cp1250.txt").string(), "--type-at", "2", "--frames", "30"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(SeenStrokes(last), (std::vector<KeyStroke>{{222, true}, {'B', false}, {kVkEnter, false}}));

    dir.Write("binary.bin", {'a', 0x81, 'b'});
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--type-file", (dir / "binary.bin").string()}, "binary.bin is neither UTF-8 nor code page 1250"},
        {{"--type-file", (dir / "none.txt").string()}, "cannot read " + (dir / "none.txt").string()},
        {{"--type", ""}, "--type wants a text"},
        {{"--type", "a", "--type-file", (dir / "cp1250.txt").string()}, "--type and --type-file"},
        {{"--type-at", "x"}, "--type-at wants a frame"},
    };
    for (const auto& [args, said] : bad) {
        r = Run(args);
        EXPECT_EQ(r.exitStatus, 2) << said;
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lumidrax

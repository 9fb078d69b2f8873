// The keys' holders, the gamepad map and its text form, the pads' hold on
// the keys, and lumidrax-headless --pad and --pad-map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/HeadlessHost.h"
#include "machine/key_holders.h"
#include "machine/key_names.h"
#include "machine/pad_keys.h"
#include "machine/pad_map.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace lumidrax {
namespace {

// Windows virtual-key codes, the same numbers that the --keys option takes: "0:+38" presses Up at
// frame 0.
constexpr int kVkEnter = 13, kVkSpace = 32, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int kVkF1 = 112, kVkF5 = 116;

// The result is dereferenced without a check, so the name must be one that PadInputByName knows.
int Input(const char* name) { return *PadInputByName(name); }

// Up is row 8 bit 1 of the matrix.
bool UpDown(const std::array<uint8_t, 16>& matrix) { return (matrix[8] & 0x02) != 0; }

// A key's bit in the matrix stays set as long as one source holds the key. The steps press Up from
// both sources and let go one at a time.
TEST(KeyHolders, AKeyHeldByTwoGoesUpWhenBothLetGo) {
    std::array<uint8_t, 16> matrix{};
    KeyHolders holders;
    holders.Press(matrix, KeySource::Pad, kVkUp);
    holders.Press(matrix, KeySource::Keyboard, kVkUp);
    // The keyboard still holds Up, so the bit stays.
    holders.Release(matrix, KeySource::Pad, kVkUp);
    EXPECT_TRUE(UpDown(matrix));
    holders.Release(matrix, KeySource::Keyboard, kVkUp);
    EXPECT_FALSE(UpDown(matrix));

    // Focus lost: the keyboard's keys go up, the pad's stay.
    holders.Press(matrix, KeySource::Keyboard, 'A');
    holders.Press(matrix, KeySource::Keyboard, kVkUp);
    holders.Press(matrix, KeySource::Pad, kVkUp);
    // Drops what the keyboard holds: A goes up, while Up stays down because the pad holds it too.
    holders.ReleaseAll(matrix, KeySource::Keyboard);
    EXPECT_EQ(matrix[4], 0);  // A
    EXPECT_TRUE(UpDown(matrix));
    // The keyboard has already lost its hold, so this second release must not take away the pad's.
    holders.Release(matrix, KeySource::Keyboard, kVkUp);  // not the keyboard's any more
    EXPECT_TRUE(UpDown(matrix));
    holders.ReleaseAll(matrix, KeySource::Pad);
    EXPECT_EQ(matrix, decltype(matrix){});

    // F1 is a command: Press reports it to the caller and records no holder, so there is nothing
    // to release later.
    EXPECT_EQ(holders.Press(matrix, KeySource::Keyboard, kVkF1), KeyCommand::Reset);
    EXPECT_FALSE(holders.Holds(KeySource::Keyboard, kVkF1));
    holders.Release(matrix, KeySource::Pad, 999);  // outside the codes: nothing
    EXPECT_EQ(matrix, decltype(matrix){});
}

// Fixture for PadKeys, which turns pad inputs into key presses. The holders remember which source
// has a key down and the matrix carries the bits, so each call gets the same pair of them.
class Pads : public ::testing::Test {
   protected:
    std::array<uint8_t, 16> matrix{};
    KeyHolders holders;
    PadKeys pads;

    void Set(int pad, const char* input, bool down) {
        pads.SetInput(holders, matrix, pad, Input(input), down);
    }
    void Axis(int pad, int axis, int value) { pads.SetAxis(holders, matrix, pad, axis, value); }
    // Asks the holders and not the matrix, so a key held by another source does not count.
    bool Held(int virtualKey) const { return holders.Holds(KeySource::Pad, virtualKey); }
};

TEST_F(Pads, TheDefaultMapIsTheCursorKeysSpaceAndEnter) {
    // Each half of a stick axis is an input with its own name, so "lefty-" can be mapped like a
    // button.
    const std::pair<const char*, int> cases[] = {
        {"dpup", kVkUp},   {"dpdown", kVkDown}, {"dpleft", kVkLeft}, {"dpright", kVkRight},
        {"lefty-", kVkUp}, {"lefty+", kVkDown}, {"leftx-", kVkLeft}, {"leftx+", kVkRight},
        {"a", kVkSpace},   {"b", kVkEnter},
    };
    for (const auto& [input, key] : cases) {
        SCOPED_TRACE(input);
        Set(0, input, true);
        EXPECT_TRUE(Held(key));
        Set(0, input, false);
        // Comparing the whole matrix shows that the release left no other key down either.
        EXPECT_EQ(matrix, decltype(matrix){});
    }
    // Inputs without a key in the default map: pressing them leaves the matrix empty.
    for (const char* unmapped : {"x", "y", "start", "rightx+", "lefttrigger"}) {
        Set(0, unmapped, true);
        EXPECT_EQ(matrix, decltype(matrix){}) << unmapped;
    }
}

// The d-pad and the stick both press Up, on one pad or two: Up goes when the last lets go.
TEST_F(Pads, TwoInputsOnOneKeyAndAPadPulledOut) {
    Set(0, "dpup", true);
    // Axis 1 is the vertical one of the left stick, with negative values for up; -32768 is its
    // end.
    Axis(0, 1, -32768);  // left stick up
    Set(0, "dpup", false);
    EXPECT_TRUE(UpDown(matrix));
    Axis(0, 1, 0);
    EXPECT_FALSE(UpDown(matrix));

    Set(0, "dpup", true);
    Set(7, "dpup", true);
    Set(7, "a", true);
    // Pulling out a pad releases what it held. Space goes up, but Up stays because pad 0 still
    // presses it.
    pads.RemovePad(holders, matrix, 7);
    EXPECT_TRUE(UpDown(matrix));
    EXPECT_FALSE(Held(kVkSpace));
    pads.RemovePad(holders, matrix, 0);
    EXPECT_EQ(matrix, decltype(matrix){});
}

// Past half way a direction is down; it is up again only inside a quarter.
TEST_F(Pads, AxesHaveAThresholdWithHysteresis) {
    // Down from 16384 on, up again below 8192: -9000 is less than half way but more than a
    // quarter, so it keeps the state left by -16384, and -8000 releases it.
    const std::pair<int, bool> steps[] = {
        {-16000, false}, {-16384, true}, {-9000, true}, {-8000, false}, {32767, false},
    };
    for (const auto& [value, up] : steps) {
        Axis(0, 1, value);
        EXPECT_EQ(UpDown(matrix), up) << value;
    }
    EXPECT_TRUE(Held(kVkDown));  // 32767 pushed the stick down
    // Centred first, so no input is held when the map changes.
    Axis(0, 1, 0);
    // A map that starts empty and gives a key to the right trigger alone; the default entries are
    // gone.
    pads.SetMap(holders, matrix, [] {
        PadMap map{};
        map[static_cast<size_t>(Input("righttrigger"))] = kVkF5;
        return map;
    }());
    // Axis 5 is the right trigger, and 20000 is past the threshold of 16384.
    Axis(0, 5, 20000);
    EXPECT_TRUE(Held(kVkF5));
    Axis(0, 9, 20000);  // no such axis
    // The new map has no key for this button, so Space stays up.
    Set(0, "a", true);
    EXPECT_FALSE(Held(kVkSpace));
}

TEST_F(Pads, ANewMapActsOnInputsHeldNow) {
    Set(0, "a", true);
    PadMap map = DefaultPadMap();
    map[static_cast<size_t>(Input("a"))] = kVkF5;
    // The button is still down: SetMap itself has to release Space and press F5, with no new event
    // from the pad.
    pads.SetMap(holders, matrix, map);
    EXPECT_FALSE(Held(kVkSpace));
    EXPECT_TRUE(Held(kVkF5));
    Set(0, "a", false);
    EXPECT_EQ(matrix, decltype(matrix){});
}

TEST(PadMapText, ReadsWhatItWritesAndNamesABadLine) {
    // Writing the default map and reading it back gives the same map.
    EXPECT_EQ(ParsePadMap(PadMapText(DefaultPadMap())).map, DefaultPadMap());
    // The two lines are ten characters each, hence the 20.
    EXPECT_EQ(PadMapText(DefaultPadMap()).substr(0, 20), "a = Space\nb = Enter\n");

    // Covers a comment, an empty line, both line endings, spaces around the parts or none, names
    // in another case and a key outside ASCII.
    const PadMapParse read = ParsePadMap("# mine\r\n\n  A = space\r\nx=F5\nLEFTY- = Ö\n");
    ASSERT_EQ(read.error, "");
    // Starts empty, not from the default map: an input the text does not mention has no key.
    PadMap expected{};
    expected[static_cast<size_t>(Input("a"))] = kVkSpace;
    expected[static_cast<size_t>(Input("x"))] = kVkF5;
    expected[static_cast<size_t>(Input("lefty-"))] = *VirtualKeyByName("Ö");
    EXPECT_EQ(read.map, expected);

    // Lines count from 1, and the message quotes the button or key as it was written. A missing
    // name is reported as an empty one.
    const std::pair<const char*, const char*> bad[] = {
        {"a = Space\nq = Enter", "line 2: unknown button \"q\""},
        {"a Space", "line 1: not BUTTON = KEY: \"a Space\""},
        {"a = Spacebar", "line 1: \"Spacebar\" is not a key of the TVC's keyboard"},
        {"a = F1", "line 1: \"F1\" is not a key of the TVC's keyboard"},  // a reset, not a key
        {"a =", "line 1: \"\" is not a key of the TVC's keyboard"},
        {"= Space", "line 1: unknown button \"\""},
    };
    for (const auto& [text, error] : bad) EXPECT_EQ(ParsePadMap(text).error, error) << text;
}

TEST(PadScript, ItemsAndTheFirstBadOne) {
    std::vector<PadEvent> events;
    EXPECT_EQ(ParsePadScript("0:+dpup,12:-DPUP,3:+leftx-", events), std::nullopt);
    // Events keep the order of the text: frame 3 stays behind frame 12.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].frame, 12);
    EXPECT_FALSE(events[1].press);
    EXPECT_EQ(events[2].input, Input("leftx-"));
    // The second string is the item returned as the first bad one. The comma at the end of "1:+a,"
    // starts another item, which is empty.
    const std::pair<const char*, const char*> bad[] = {
        {"1:+a,2:+q", "2:+q"}, {"1:+a,", ""},  {"1+a", "1+a"}, {"1:*a", "1:*a"},
        {"x:+a", "x:+a"},      {":+a", ":+a"}, {"1:", "1:"},   {"-1:+a", "-1:+a"},
    };
    for (const auto& [text, item] : bad) {
        std::vector<PadEvent> none;
        EXPECT_EQ(ParsePadScript(text, none), std::optional<std::string>(item)) << text;
        // A script with an error adds no events, not even for the good items before the bad one.
        EXPECT_TRUE(none.empty()) << text;
    }
}

// lumidrax-headless --pad, with a lower ROM that scans row 8 (the cursor
// keys) into B, row 7 (Space) into D and row 2 (F5) into E for ever.
class HeadlessPad : public ::testing::Test {
   protected:
    TempDir dir;
    void SetUp() override {
        std::vector<uint8_t> rom(8192, 0);
        // The matrix reads inverted: a row with no key down gives 255 and a pressed key clears its
        // bit. The loop is 23 bytes long, and the JR's E9h is -23, back to address 0.
        const uint8_t program[] = {
            0x3E, 0x08, 0xD3, 0x03, 0xDB, 0x58, 0x47,  // LD A,8 / OUT (03h),A / IN A,(58h) / LD B,A
            0x3E, 0x07, 0xD3, 0x03, 0xDB, 0x58, 0x57,  // row 7 into D
            0x3E, 0x02, 0xD3, 0x03, 0xDB, 0x58, 0x5F,  // row 2 into E
            0x18, 0xE9,                                // JR 0000h
        };
        std::copy(std::begin(program), std::end(program), rom.begin());
        // The program runs from the D4 ROM; the other two are present but blank.
        dir.Write("TVC12_D4.rom", rom);
        dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192));
        dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192));
    }
    void WriteText(const char* name, std::string_view text) const {
        dir.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Runs three frames, 0 to 2, and prints the registers at the end, so the result shows the keys
    // held last.
    ProgramResult Run(const std::vector<std::string>& options) {
        std::vector<std::string> args = {"--dir", dir.path().string(), "--frames", "3", "--regs"};
        args.insert(args.end(), options.begin(), options.end());
        return RunProgram(LUMIDRAX_HEADLESS, args);
    }
};

TEST_F(HeadlessPad, ButtonsPressTheirKeysThroughTheMap) {
    WriteText("mine.pad", "x = F5\na = Up\n");
    // Up is bit 1 of row 8: 255 - 2 = 253. Space is bit 5 of row 7: 255 - 32 = 223. F5 is bit 3 of
    // row 2: 255 - 8 = 247. In the last case A presses Up instead of Space, so D stays at 255.
    const std::pair<std::vector<std::string>, std::vector<const char*>> cases[] = {
        {{}, {"\"B\":255", "\"D\":255"}},
        {{"--pad", "1:+dpup"}, {"\"B\":253"}},
        {{"--pad", "0:+dpleft,1:+a,2:-dpleft"}, {"\"B\":255", "\"D\":223"}},
        // Up held on the keyboard and on the pad goes up when both let go.
        {{"--keys", "0:+38,2:-38", "--pad", "1:+dpup"}, {"\"B\":253"}},
        {{"--keys", "0:+38,1:-38", "--pad", "0:+dpup,2:-dpup"}, {"\"B\":255"}},
        {{"--pad-map", (dir.path() / "mine.pad").string(), "--pad", "0:+x,0:+a,1:+dpup"},
         {"\"E\":247", "\"B\":253", "\"D\":255"}},
    };
    for (const auto& [options, expected] : cases) {
        const auto r = Run(options);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        for (const char* e : expected) EXPECT_NE(r.out.find(e), std::string::npos) << e << ": " << r.out;
    }
}

TEST_F(HeadlessPad, ABadItemOrMapIsNamed) {
    WriteText("bad.pad", "a = Space\n\nstick = Up\n");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--pad", "1:+a,2:+jump"},
         "--pad wants FRAME:+BUTTON or FRAME:-BUTTON items with the pad's button names: \"2:+jump\""},
        {{"--pad-map", (dir.path() / "bad.pad").string()}, "bad.pad: line 3: unknown button \"stick\""},
        {{"--pad-map", (dir.path() / "none.pad").string()}, "--pad-map: cannot read"},
    };
    for (const auto& [options, message] : cases) {
        const auto r = Run(options);
        EXPECT_EQ(r.exitStatus, 2) << message;
        // Looks for a part of the output, so the directory in front of the file name does not
        // matter.
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lumidrax

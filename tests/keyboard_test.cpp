// The keyboard matrix, the TVC key map, the physical-key table of the
// Hungarian layout, and lumidrax-headless --keys.
#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>

#include "headless/HeadlessHost.h"
#include "machine/key_names.h"
#include "machine/keyboard.h"
#include "machine/keymap.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

constexpr int kVkShift = 16, kVkF1 = 112, kVkF2 = 113;

class Keyboard : public ::testing::Test {
   protected:
    RamMachine r;
    Machine& m = r.m;

    int Row(int row) {
        m.WritePort(0x03, row);
        return m.ReadPort(0x58);
    }
    int HeldKeys() const {
        int n = 0;
        for (uint8_t row : m.KeyMatrix) n += std::popcount(row);
        return n;
    }
};

TEST_F(Keyboard, PressAndRelease) {
    PressPcKey(m.KeyMatrix, 'A');
    EXPECT_EQ(Row(4), 0xBF);
    PressPcKey(m.KeyMatrix, 'A');  // auto-repeat changes nothing
    EXPECT_EQ(Row(4), 0xBF);
    ReleasePcKey(m.KeyMatrix, 'A');
    EXPECT_EQ(Row(4), 0xFF);

    PressPcKey(m.KeyMatrix, kVkShift);
    PressPcKey(m.KeyMatrix, '2');
    EXPECT_EQ(Row(6), 0xF7);
    EXPECT_EQ(Row(0), 0xFB);
    EXPECT_EQ(Row(9), 0xFF);
    m.ResetIoState();  // releases every key
    EXPECT_EQ(HeldKeys(), 0);
}

TEST_F(Keyboard, KeyPositions) {
    struct Case {
        const char* what;
        int virtualKey, row, bit;
    };
    const Case cases[] = {
        {"F5", 116, 2, 3},    {"F6", 117, 2, 5},      {"F7", 118, 3, 4},    {"F8", 119, 3, 0},
        {"F9", 120, 8, 3},    {"F10", 121, 8, 4},     {"0", '0', 0, 3},     {"Z", 'Z', 2, 4},
        {"Y", 'Y', 6, 6},     {"OEM_102", 226, 0, 5}, {"OEM_3", 192, 1, 6}, {"keypad -", 109, 1, 0},
        {"Enter", 13, 5, 4},  {"Backspace", 8, 5, 0}, {"Alt", 18, 7, 0},    {"End", 35, 7, 3},
        {"Insert", 45, 8, 0}, {"Left", 37, 8, 6},     {"Space", 32, 7, 5},  {"OEM_MINUS", 189, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressPcKey(m.KeyMatrix, c.virtualKey);
        EXPECT_EQ(m.KeyMatrix[c.row], 1 << c.bit);
        EXPECT_EQ(HeldKeys(), 1);
        ReleasePcKey(m.KeyMatrix, c.virtualKey);
        EXPECT_EQ(HeldKeys(), 0);
    }
}

TEST_F(Keyboard, EveryMappedKeyHasItsOwnBit) {
    int mapped = 0;
    for (int vk = 0; vk < 256; ++vk) {
        if (vk == kVkF1 || vk == kVkF2) continue;
        const int before = HeldKeys();
        PressPcKey(m.KeyMatrix, vk);
        mapped += HeldKeys() - before;
        ASSERT_LE(HeldKeys() - before, 1) << vk;
    }
    EXPECT_EQ(mapped, 71);  // 9 rows of 8, row 8 bit 7 empty
    for (int row = 0; row < 9; ++row) EXPECT_EQ(Row(row), row == 8 ? 0x80 : 0x00) << row;
    for (int row = 9; row < 16; ++row) EXPECT_EQ(Row(row), 0xFF) << row;
}

TEST_F(Keyboard, ResetKeysAndKeysOutsideTheMap) {
    EXPECT_EQ(PressPcKey(m.KeyMatrix, kVkF1), KeyCommand::Reset);
    EXPECT_EQ(PressPcKey(m.KeyMatrix, kVkF2), KeyCommand::Reset2);
    EXPECT_EQ(PressPcKey(m.KeyMatrix, 'A'), KeyCommand::None);
    ReleasePcKey(m.KeyMatrix, 'A');
    for (int vk : {27, 0, -1, 256, 100000}) EXPECT_EQ(PressPcKey(m.KeyMatrix, vk), KeyCommand::None) << vk;
    ReleasePcKey(m.KeyMatrix, kVkF1);
    ReleasePcKey(m.KeyMatrix, -5);
    EXPECT_EQ(HeldKeys(), 0);
}

// The key positions where the Hungarian layout differs from the US one.
TEST(HungarianLayout, PhysicalKeysGiveTheLayoutsCodes) {
    const std::pair<int, int> cases[] = {
        {41, '0'},  // left of 1
        {11, 192},  // US 0: Ö
        {12, 191},  // Ü
        {13, 187},  // Ó
        {21, 'Z'},  // US Y
        {44, 'Y'},  // US Z
        {26, 219},  // Ő
        {27, 221},  // Ú
        {39, 186},  // É
        {40, 222},  // Á
        {43, 220},  // Ű
        {86, 226},  // Í, between left Shift and Y
        {53, 189},  // US /: -
        {30, 'A'}, {2, '1'},  {28, 13},  {96, 13},  {42, 16},  {54, 16},  {100, 18},
        {59, 112}, {68, 121}, {74, 109}, {98, 111}, {110, 45}, {107, 35}, {1, 27},
    };
    for (const auto& [evdev, vk] : cases) EXPECT_EQ(HungarianVirtualKey(evdev), vk) << evdev;
    for (int outside : {-1, 0, 128, 1000}) EXPECT_EQ(HungarianVirtualKey(outside), 0) << outside;
}

TEST(HungarianLayout, EveryTvcKeyIsOnThePhysicalKeyboard) {
    RamMachine r;
    for (int evdev = 0; evdev < 128; ++evdev) PressPcKey(r.m.KeyMatrix, HungarianVirtualKey(evdev));
    int held = 0;
    for (uint8_t row : r.m.KeyMatrix) held += std::popcount(row);
    EXPECT_EQ(held, 71);
}

// lumidrax-headless --keys, with a lower ROM that counts its starts in RAM
// (into C) and then scans row 4 into B for ever.
// Each name reaches one key of the matrix (F1 and F2 their resets), no two
// names share a key, and names match without regard to ASCII case.
TEST_F(Keyboard, NamedKeysEachPressOneMatrixKey) {
    std::set<int> codes;
    for (const NamedKey& key : NamedKeys()) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_TRUE(codes.insert(key.virtualKey).second);
        EXPECT_EQ(VirtualKeyByName(key.name), key.virtualKey);
        EXPECT_EQ(VirtualKeyName(key.virtualKey), key.name);
        const KeyCommand command = PressPcKey(m.KeyMatrix, key.virtualKey);
        if (key.virtualKey == kVkF1 || key.virtualKey == kVkF2)
            EXPECT_NE(command, KeyCommand::None);
        else
            EXPECT_EQ(HeldKeys(), 1);
        ReleasePcKey(m.KeyMatrix, key.virtualKey);
        EXPECT_EQ(HeldKeys(), 0);
    }
    EXPECT_EQ(codes.size(), 9u * 8 - 1 + 2);  // the matrix's 71 keys, F1, F2
    EXPECT_EQ(VirtualKeyByName("kp+"), 107);
    EXPECT_EQ(VirtualKeyByName("enter"), 13);
    EXPECT_EQ(VirtualKeyByName("Ent"), std::nullopt);
    EXPECT_EQ(VirtualKeyByName("65"), std::nullopt);
    EXPECT_EQ(VirtualKeyName(0), "");
}

class HeadlessKeys : public ::testing::Test {
   protected:
    TempDir dir;
    void SetUp() override {
        std::vector<uint8_t> rom(8192, 0);
        const uint8_t program[] = {
            0x21, 0x00, 0x40, 0x34, 0x4E,  // LD HL,4000h / INC (HL) / LD C,(HL)
            0x3E, 0x04, 0xD3, 0x03,        // 0005: LD A,4 / OUT (03h),A
            0xDB, 0x58, 0x47,              // IN A,(58h) / LD B,A
            0x18, 0xF7,                    // JR 0005h
        };
        std::copy(std::begin(program), std::end(program), rom.begin());
        dir.Write("TVC12_D4.rom", rom);
        dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192));
        dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192));
    }
    ProgramResult Run(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"--dir", dir.path().string(), "--frames", "3", "--regs"};
        for (const auto& k : keys) args.insert(args.end(), {"--keys", k});
        return RunProgram(LUMIDRAX_HEADLESS, args);
    }
};

TEST_F(HeadlessKeys, PressesAndReleasesAtFrameEnds) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "\"B\":255"},
        {{"2:+65"}, "\"B\":191"},                 // A held from the end of frame 2
        {{"0:+65,1:+72", "2:-65"}, "\"B\":239"},  // H still held
        {{"1:+65,3:+83"}, "\"B\":191"},           // the last frame's event comes too late to be seen
        {{"0:+65,0:-65"}, "\"B\":255"},
        {{"2:+A"}, "\"B\":191"},                  // by name
        {{"0:+a,1:+KP/", "2:-A"}, "\"B\":247"},   // keypad / still held
    };
    for (const auto& [keys, b] : cases) {
        const auto r = Run(keys);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.out.find(b), std::string::npos) << (keys.empty() ? "" : keys[0]) << ": " << r.out;
    }
}

TEST_F(HeadlessKeys, F1AndF2RestartTheProgram) {
    for (const char* keys : {"1:+112", "1:+113,2:-113"}) {
        const auto r = Run({keys});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.out.find("\"C\":2"), std::string::npos) << keys << ": " << r.out;
        EXPECT_NE(r.out.find("\"B\":255"), std::string::npos) << keys << ": no key held";
    }
    const auto none = Run({});
    EXPECT_NE(none.out.find("\"C\":1"), std::string::npos) << none.out;
}

// Every name gives its code; a bare number stays a code; the item that
// fails is the one said.
TEST(KeyScript, NamesStandForTheirCodes) {
    for (const NamedKey& key : NamedKeys()) {
        std::vector<KeyEvent> events;
        std::string bad;
        const std::string name(key.name);
        ASSERT_TRUE(ParseKeyScript("7:+" + name + ",8:-" + name, events, bad)) << name;
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].virtualKey, key.virtualKey) << name;
        EXPECT_EQ(events[1].virtualKey, key.virtualKey) << name;
        EXPECT_TRUE(events[0].press && !events[1].press);
    }
    std::vector<KeyEvent> events;
    std::string bad;
    ASSERT_TRUE(ParseKeyScript("1:+65,1:+d1,1:+1,1:+shift", events, bad));
    EXPECT_EQ(events[0].virtualKey, 65);
    EXPECT_EQ(events[1].virtualKey, 49);
    EXPECT_EQ(events[2].virtualKey, 1);
    EXPECT_EQ(events[3].virtualKey, 16);
    events.clear();
    EXPECT_FALSE(ParseKeyScript("1:+A,2:+Nope,3:-A", events, bad));
    EXPECT_EQ(bad, "2:+Nope");
    EXPECT_TRUE(events.empty());
}

TEST_F(HeadlessKeys, BadScripts) {
    for (const char* keys :
         {"", "5:65", "x:+65", "1:+0", "1:+256", "1:*65", "1:+65,", ":+65", "1:+", "-1:+65", "1:+6x",
          "1:+Ent", "1:+F3"}) {
        const auto r = Run({keys});
        EXPECT_EQ(r.exitStatus, 2) << keys;
        EXPECT_NE(r.err.find("--keys"), std::string::npos) << keys << ": " << r.err;
    }
    const auto r = Run({"1:+A,2:+Nope"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("\"2:+Nope\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lumidrax

/*
 * Checks the text helpers with fixed inputs and results: hexadecimal and decimal conversion,
 * signed values and replacement. The tests share no state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/text.h"

namespace lumidrax {
namespace {

// The widths are minimums: 256 needs three digits and is not cut to two.
TEST(Text, HexFormatting) {
    EXPECT_EQ(HexByte(10), "0A");
    EXPECT_EQ(HexByte(0xFF), "FF");
    EXPECT_EQ(HexByte(256), "100");
    EXPECT_EQ(HexWord(0x1F), "001F");
    EXPECT_EQ(HexWord(0x12345), "12345");
    EXPECT_EQ(ToSigned8(0x80), -128);
    EXPECT_EQ(ToSigned8(0x7F), 127);
    EXPECT_EQ(ToSigned16(0xFFFF), -1);
}

// Eight digits fill 32 bits, so FFFFFFFF is -1, while a ninth digit gives 0. One bad character
// spoils the whole text, unlike in LenientDecimal, which keeps the 12 of 12abc.
TEST(Text, ParseHexGivesZeroForAnythingElse) {
    const std::pair<const char*, int32_t> cases[] = {
        {"1FF", 0x1FF}, {"c000", 0xC000}, {"FFFFFFFF", -1}, {"", 0}, {"xyz", 0}, {"12G", 0},
        {"123456789", 0}, {"-1", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseHex(text), value) << text;
}

TEST(Text, LenientDecimal) {
    EXPECT_EQ(LenientDecimal("49152"), 49152);
    EXPECT_EQ(LenientDecimal("-1"), -1);
    EXPECT_EQ(LenientDecimal("C000"), 0);
    EXPECT_EQ(LenientDecimal("12abc"), 12);
    EXPECT_EQ(LenientDecimal(""), 0);
}

TEST(Text, ReplaceText) {
    EXPECT_EQ(ReplaceText("a,b,,c", ",", ";"), "a;b;;c");
    EXPECT_EQ(ReplaceText("aaaa", "a", "b", 1, 2), "bbaa");
    // The result begins at the start position, so the three characters before position 4 are
    // dropped.
    EXPECT_EQ(ReplaceText("LD A,(IX+d)", "d", "05", 4), "A,(IX+05)");
    EXPECT_EQ(ReplaceText("ld HL", "hl", "IX", 1, -1, CompareMode::Text), "ld IX");
    EXPECT_EQ(ReplaceText("xx", "x", "xx"), "xxxx");  // searching goes on after the insert
    EXPECT_EQ(ReplaceText("abc", "b", "", 0), "ac");  // start below 1 counts as 1
    EXPECT_THROW(ReplaceText("abc", "", "x"), std::invalid_argument);
}

}  // namespace
}  // namespace lumidrax

// The printer: the character translation and the collected text.
#include <gtest/gtest.h>

#include "core/printer.h"
#include "machine/oem_text.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// A new Printer for each pair keeps Text to one character. The pairs sit around the edges of the
// ranges: 126 still passes unchanged, 127 to 159 go through the translation, and from 160 on a
// full stop (46) is printed.
TEST(Printer, TranslatesToTheOemCodePage) {
    const std::pair<int, int> cases[] = {
        {65, 65}, {0, 0}, {13, 13}, {126, 126}, {127, 219}, {128, 181}, {143, 198}, {144, 160},
        {148, 148}, {152, 251}, {159, 230}, {160, 46}, {200, 46}, {255, 46},
    };
    for (const auto& [machine, oem] : cases) {
        Printer printer;
        EXPECT_EQ(printer.Strobe(machine), oem) << machine;
        EXPECT_EQ(printer.Text, std::string(1, static_cast<char>(oem))) << machine;
    }
}

// Bit 7 alone decides, so 7Fh on port 06h strobes just as 00h does. 128 comes out as B5h and 200
// as a full stop.
TEST(Printer, OnlyAStrobeOnPort06PrintsTheLatchedByte) {
    RamMachine r;
    auto out = [&](int port, int value) { r.m.WritePort(port, value); };
    out(0x01, 'H');
    out(0x06, 0x80);  // bit 7 set: no strobe
    EXPECT_EQ(r.m.printer.Text, "");
    out(0x06, 0x00);
    out(0x01, 128);
    out(0x06, 0x7F);
    out(0x01, 200);
    out(0x06, 0x00);
    EXPECT_EQ(r.m.printer.Text, "H\xB5.");
    EXPECT_EQ(r.m.IoPorts[0x01], 200);  // the latch keeps the machine's code
    // With no new byte on port 01h, another strobe prints the latched 200 again.
    r.m.printer.Text.clear();
    out(0x06, 0x00);
    EXPECT_EQ(r.m.printer.Text, ".");
}

// Runs both conversions in turn: 128 becomes 181 in the OEM code page, then Á.
TEST(Printer, OemTextShowsAsUnicode) {
    const std::pair<int, const char*> cases[] = {
        {'A', "A"}, {127, "\u2588"}, {128, "Á"}, {129, "É"}, {131, "Ó"}, {133, "Ő"}, {148, "ö"}, {152, "ű"},
        {159, "Š"}, {200, "."},
    };
    for (const auto& [machine, shown] : cases)
        EXPECT_EQ(OemToUtf8(std::string(1, static_cast<char>(PrinterCharacter(machine)))), shown) << machine;
    EXPECT_EQ(OemToUtf8("A\r\n\tb"), "A\r\n\tb");  // control characters pass
    EXPECT_EQ(OemToUtf8(""), "");
}

}  // namespace
}  // namespace lumidrax

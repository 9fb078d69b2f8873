// The memory-bank tool: picked slot labels give the value for port 0x02.
#include "tools/bank_tools.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lumidrax {
namespace {

struct ClickCase {
    std::vector<std::pair<int, int>> clicks;  // column, label
    int value;
};

TEST(BankTool, ClicksBuildThePortValue) {
    const ClickCase cases[] = {
        {{}, 0},
        {{{0, 2}, {2, 1}, {3, 3}}, 240},  // "U0", "U2", "EXT"
        {{{3, 3}, {0, 2}, {2, 1}}, 240},
        {{{2, 1}, {3, 3}, {0, 2}}, 240},
        {{{0, 3}, {0, 1}}, 8},                            // "U3**", then "CART": the slot's old bits go
        {{{1, 1}, {1, 0}}, 0},                            // "VID*", then "U1"
        {{{3, 2}, {0, 2}, {1, 0}, {2, 1}}, 0xB0},         // U0 U1 U2 U3: all RAM
        {{{0, 4}, {1, 2}, {4, 0}, {-1, 0}, {0, -1}}, 0},  // outside the columns: ignored
    };
    for (const auto& c : cases) {
        BankTool tool;
        for (auto [column, label] : c.clicks) tool.Click(column, label);
        EXPECT_EQ(tool.Value(), c.value) << "after " << c.clicks.size() << " clicks";
    }
}

TEST(BankTool, TheClickedLabelIsTheChosenOneOfItsColumn) {
    BankTool tool;
    for (int column = 0; column < 4; ++column) EXPECT_EQ(tool.Chosen(column), 0);
    tool.Click(3, 1);
    tool.Click(3, 2);
    EXPECT_EQ(tool.Chosen(3), 2);
    EXPECT_EQ(tool.Chosen(0), 0);
}

// The monitor reads the labels back from the port: picking exactly those
// labels gives every paging bit of the value again.
TEST(BankTool, LabelsReadFromAPortValueRebuildIt) {
    for (int p2 = 0; p2 < 256; ++p2) {
        BankTool tool;
        for (int column = 0; column < 4; ++column)
            tool.Click(column, BankLabelFor(kBankColumns[static_cast<std::size_t>(column)], p2));
        ASSERT_EQ(tool.Value(), p2 & 0xFC) << p2;
    }
}

}  // namespace
}  // namespace lumidrax

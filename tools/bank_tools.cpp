/*
 * Holds the slot columns of the paging port and translates both ways between a port value and the
 * labels picked.
 */
#include "tools/bank_tools.h"

namespace lumidrax {

const std::array<BankColumn, 4> kBankColumns = {{
    {0x18, 4, {"SYS", "CART", "U0", "U3**"}, {0x00, 0x08, 0x10, 0x18}},
    {0x04, 2, {"U1", "VID*", nullptr, nullptr}, {0x00, 0x04, 0, 0}},
    {0x20, 2, {"VID", "U2", nullptr, nullptr}, {0x00, 0x20, 0, 0}},
    {0xC0, 4, {"CART", "SYS", "U3", "EXT"}, {0x00, 0x40, 0x80, 0xC0}},
}};

int BankLabelFor(const BankColumn& column, int portValue) {
    for (int k = 0; k < column.count; ++k)
        if ((portValue & column.mask) == column.bits[static_cast<std::size_t>(k)]) return k;
    // Not reached with the columns above, whose bits cover each combination under their mask.
    return 0;
}

void BankTool::Click(int column, int label) {
    if (column < 0 || column >= static_cast<int>(kBankColumns.size())) return;
    const BankColumn& c = kBankColumns[static_cast<std::size_t>(column)];
    if (label < 0 || label >= c.count) return;
    chosen_[static_cast<std::size_t>(column)] = label;
    // Clearing the mask first keeps the other slots: 0x10 with "SYS" picked in slot 3 becomes
    // 0x50.
    value_ = (value_ & ~c.mask) | c.bits[static_cast<std::size_t>(label)];
}

}  // namespace lumidrax

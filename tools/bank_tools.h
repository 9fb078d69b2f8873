// The paging port 0x02 as four slot columns: which labels a slot can show and
// which bits of the port choose between them.  The memory-bank tool builds a
// port value from picked labels; the hardware monitor reads the same columns
// back from the port.
//
// How to use:
//   BankTool tool;
//   tool.Click(0, 2);    // slot 0: "U0"
//   tool.Value();        // 0x10, the value to write to port 0x02
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumidrax {

struct BankColumn {
    uint8_t mask;                       // the bits of port 0x02 this slot owns
    int count;                          // labels in use, 2 or 4
    std::array<const char*, 4> labels;  // top to bottom
    std::array<uint8_t, 4> bits;        // the slot's bits for each label
};

// Slots 0 to 3 (0000h, 4000h, 8000h, C000h).
extern const std::array<BankColumn, 4> kBankColumns;

// The label of a column that a port 0x02 value chooses.
int BankLabelFor(const BankColumn& column, int portValue);

class BankTool {
   public:
    // A label of a slot column picked: it replaces the slot's bits in the value.
    // Columns and labels out of range are ignored.
    void Click(int column, int label);
    int Value() const { return value_; }
    int Chosen(int column) const { return chosen_[static_cast<std::size_t>(column)]; }

   private:
    int value_ = 0;
    std::array<int, 4> chosen_{};  // the top label of every column
};

}  // namespace lumidrax

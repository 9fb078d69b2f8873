/*
 * A newly built RamMachine must already hold its bit-value and parity tables.
 */
#include <gtest/gtest.h>

#include "tests/TestHost.h"

namespace lumidrax {
TEST(Smoke, PowerOnBuildsTables) {
    RamMachine r;
    EXPECT_EQ(r.m.BitValue[15], 32768);
    // 3 has two bits set, an even number, which the table marks with 1.
    EXPECT_EQ(r.m.ParityTable[3], 1);
}
}  // namespace lumidrax

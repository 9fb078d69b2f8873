// The status bar's words: speed, pause, tape motor and disk activity.
#include "tools/status_line.h"

#include <gtest/gtest.h>

#include "cards/floppy.h"
#include "core/Machine.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

struct StatusLineTest : ::testing::Test {
    TestHost host;
    Machine m{host};
    StatusLineTest() { EquipLikeTheProgram(m); }
};

TEST_F(StatusLineTest, SpeedInPerCentOfTheRealMachine) {
    const struct {
        int64_t tStates;
        double ms;
        const char* speed;
    } cases[] = {
        {62500, 20, "100 %"},          // one frame in its 20 ms
        {31250, 20, "50 %"},           // "Slow" on a busy host
        {62500 * 300, 20, "30000 %"},  // "Fast"
        {0, 500, "0 %"},               // stopped by the monitor
        {62500, 0, ""},                // no time passed yet
    };
    for (const auto& c : cases) EXPECT_EQ(MakeStatusLine(m, c.tStates, c.ms).speed, c.speed) << c.tStates;
    m.options.SpeedItems.Pause = true;
    EXPECT_EQ(MakeStatusLine(m, 0, 500).speed, "Paused");
}

TEST_F(StatusLineTest, TapeMotorAndDiskActivity) {
    EXPECT_FALSE(MakeStatusLine(m, 0, 1).tapeMotor);
    m.IoPorts[0x05] = 0x40;  // the tape motor bit
    EXPECT_TRUE(MakeStatusLine(m, 0, 1).tapeMotor);

    m.Floppy().DriveMotor[2] = 1;  // a drive motor with no floppy card in the slot
    EXPECT_FALSE(MakeStatusLine(m, 0, 1).diskActive);
    m.options.IoCards[0] = true;
    EXPECT_TRUE(MakeStatusLine(m, 0, 1).diskActive);
    m.Floppy().DriveMotor[2] = 0;
    EXPECT_FALSE(MakeStatusLine(m, 0, 1).diskActive);
}

}  // namespace
}  // namespace lumidrax

#include <gtest/gtest.h>

#include "machine/fullscreen_geometry.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

TEST(LightPen, MousePositionsGiveTheControllerAddress) {
    struct Case {
        double x, y;
        int high, low;
    } const cases[] = {
        {100, 45, 0, 140},                      // row 2, column 12
        {511, 479, 5, 255},                     // the picture's last pixel: 23 * 64 + 63 = 1535
        {0, 0, 0, 0},       {7.4, 19.4, 0, 0},  // taken to the nearest pixel first
        {7.6, 19.6, 0, 65},                     // (8, 20): row 1, column 1
    };
    for (const auto& c : cases) {
        LightPen pen;
        pen.Move(c.x, c.y);
        EXPECT_EQ(pen.High, c.high) << c.x << "," << c.y;
        EXPECT_EQ(pen.Low, c.low) << c.x << "," << c.y;
    }
}

TEST(LightPen, TheAddressReachesTheControllerOnlyAtTheFrameEnd) {
    RamMachine r;
    r.m.lightPen.Move(511, 479);
    r.m.lightPen.Move(-3, 40);  // off the picture: ignored
    EXPECT_EQ(r.m.CrtcRegs[16], 0);
    EXPECT_EQ(r.m.CrtcRegs[17], 0);
    r.m.TStates = kFrameTStates;  // the next NOP ends the frame
    r.Step();
    EXPECT_EQ(r.m.CrtcRegs[16], 5);
    EXPECT_EQ(r.m.CrtcRegs[17], 255);
    r.m.ResetIoState();  // a reset clears the registers, the next frame end restores them
    EXPECT_EQ(r.m.CrtcRegs[17], 0);
    r.m.lightPen.LatchInto(r.m.CrtcRegs);
    EXPECT_EQ(r.m.CrtcRegs[17], 255);
}

TEST(FullScreenGeometry, PictureIsEightyPercentHighScaledAndCentred) {
    const auto r = FullScreenPicture(1024, 768, 575, 574);
    EXPECT_EQ(r.height, 608);  // 614.4 -> 614 -> 608
    EXPECT_EQ(r.width, 768);   // 575 * 768 / 574 = 769.3 -> 769 -> 768
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.left, 128);
    const auto hd = FullScreenPicture(1920, 1080, 575, 574);
    EXPECT_EQ(hd.height, 864);
    EXPECT_EQ(hd.width, 1080);  // 1081.9 -> 1082 -> 1080
    EXPECT_EQ(hd.left, 420);
    EXPECT_EQ(hd.top, 108);
}

TEST(FullScreenGeometry, PositionsScaleBackToTheMainPicture) {
    const auto p = ToMainPicture(384, 304, 512, 480, 768, 608);
    EXPECT_DOUBLE_EQ(p.x, 256);
    EXPECT_NEAR(p.y, 240, 1e-9);
    const auto none = ToMainPicture(10, 10, 512, 480, 0, 0);
    EXPECT_LT(none.x, 0);  // a picture of no size gives a position the pen ignores
}

}  // namespace
}  // namespace lumidrax

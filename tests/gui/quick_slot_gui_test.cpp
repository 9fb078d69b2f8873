// The main window's quick save slots (F3, F4, the "Slot" menu) and its
// screenshots (F12).
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "machine/keyboard.h"
#include "tests/PngFile.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

TEST_F(GuiTest, F3SavesTheSlotAndF4LoadsItBackOnKeysTheMachineLeavesFree) {
    for (int virtualKey : {114, 115, 123}) {  // F3, F4, F12
        EXPECT_EQ(PressPcKey(m.KeyMatrix, virtualKey), KeyCommand::None);
        ReleasePcKey(m.KeyMatrix, virtualKey);
    }
    for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);
    EXPECT_EQ(Action("xQuickSave")->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(Action("xQuickLoad")->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(Action("xScreenshot")->shortcut(), QKeySequence(Qt::Key_F12));

    m.RunState = 0;  // saved paused: the load runs nothing
    m.CpuState.A = 0x42, m.CpuState.PC = 0x1234;
    m.IoPorts[0x02] = 0xB0;
    m.MemoryImage[0x4100] = 0x55;
    QTest::keyClick(Picture(), Qt::Key_F3);
    ASSERT_TRUE(std::filesystem::exists(dir / "quick1.tvs"));
    EXPECT_EQ(ReadPng(dir.Read("quick1.png")).width, 144);
    EXPECT_EQ(screen->statusBar()->currentMessage(), "Quick save: slot 1, quick1.tvs");

    m.CpuState.A = 0, m.CpuState.PC = 0, m.IoPorts[0x02] = 0, m.MemoryImage[0x4100] = 0;
    QTest::keyClick(Picture(), Qt::Key_F4);
    EXPECT_EQ(m.CpuState.A, 0x42);
    EXPECT_EQ(m.CpuState.PC, 0x1234);
    EXPECT_EQ(m.IoPorts[0x02], 0xB0);
    EXPECT_EQ(m.MemoryImage[0x4100], 0x55);
    EXPECT_EQ(m.RunState, 0);
    EXPECT_TRUE(host.messages.empty());

    // The "Slot" menu: each slot's picture and time, the empty ones grey.
    auto* slotMenu = Child<QMenu>("cSlot");
    ASSERT_NE(slotMenu, nullptr);
    QMetaObject::invokeMethod(slotMenu, "aboutToShow");
    EXPECT_TRUE(Action("xSlot1")->isChecked());
    EXPECT_TRUE(Action("xSlot1")->text().startsWith("1   " + QDate::currentDate().toString("yyyy-MM-dd")))
        << Action("xSlot1")->text().toStdString();
    EXPECT_FALSE(Action("xSlot1")->icon().isNull());
    EXPECT_EQ(Action("xSlot2")->text(), "2   empty");

    // An empty slot says so and changes nothing.
    Trigger("xSlot2");
    EXPECT_EQ(screen->QuickSlot(), 2);
    EXPECT_TRUE(Action("xSlot2")->isChecked());
    m.CpuState.A = 7;
    QTest::keyClick(Picture(), Qt::Key_F4);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Slot 2 is empty: there is no quick2.tvs in the working folder.");
    EXPECT_EQ(m.CpuState.A, 7);
    // Saving fills the chosen slot and keeps the other.
    Trigger("xQuickSave");
    EXPECT_TRUE(std::filesystem::exists(dir / "quick2.tvs"));
    EXPECT_EQ(Action("xSlot2")->text().left(4), "2   ");
    EXPECT_NE(Action("xSlot2")->text(), "2   empty");
    Trigger("xSlot1");
    Trigger("xQuickLoad");
    EXPECT_EQ(m.CpuState.A, 0x42);
}

TEST_F(GuiTest, F12WritesNumberedScreenshotsAtTheTvcsSizeOrAtTheWindowsZoom) {
    debugger.ScreenRender = false;  // keep our own pixels in ScreenBits
    for (size_t k = 0; k < 512 * 512 * 4; k += 4)  // blue, green, red, pad
        m.video.ScreenBits[k] = 0x30, m.video.ScreenBits[k + 1] = 0x20, m.video.ScreenBits[k + 2] = 0x10;
    m.video.BorderLines.fill(0x0000FF);  // red
    screen->Redraw();
    dir.Write("lumidrax-0001.png", {1});  // a screenshot of an earlier session stays

    QTest::keyClick(Picture(), Qt::Key_F12);
    EXPECT_EQ(screen->statusBar()->currentMessage(), "Screenshot: lumidrax-0002.png");
    const DecodedPng own = ReadPng(dir.Read("lumidrax-0002.png"));
    ASSERT_EQ(own.width, 576);
    ASSERT_EQ(own.height, 576);
    EXPECT_EQ(own.Rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(own.Rgb(32, 32), 0x102030u);
    EXPECT_EQ(dir.Read("lumidrax-0001.png"), std::vector<uint8_t>{1});

    screen->SetZoom(2);
    Trigger("xScreenshot");  // the TVC's own size until the setting says otherwise
    EXPECT_EQ(ReadPng(dir.Read("lumidrax-0003.png")).width, 576);
    Trigger("xScreenshotZoom");
    EXPECT_TRUE(screen->ScreenshotAtZoom());
    QTest::keyClick(Picture(), Qt::Key_F12);
    const DecodedPng zoomed = ReadPng(dir.Read("lumidrax-0004.png"));
    ASSERT_EQ(zoomed.width, 1152);
    ASSERT_EQ(zoomed.height, 1152);
    EXPECT_EQ(zoomed.Rgb(64, 64), 0x102030u);
    EXPECT_EQ(zoomed.Rgb(63, 64), 0xFF0000u);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace lumidrax

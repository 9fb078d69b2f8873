#include <QTimer>
#include <cstdlib>

#include "ipc/instance_lock.h"
#include "gui/LumidraxApp.h"
#include "gui/QtHost.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {


TEST_F(StartUpTest, ShowsTheWindowAndPowersTheMachineOn) {
    LumidraxApp app(host, dir.path());
    ASSERT_TRUE(app.StartUp());
    EXPECT_TRUE(app.screen().isVisible());
    EXPECT_TRUE(CaptionRunning("LUMIDRAX"));
    Machine& m = app.machine();
    EXPECT_EQ(m.MemoryImage[0x18000], kBasic12Byte);
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_TRUE(host.messages.empty());  // the offscreen display has 32 bits per pixel
}

TEST_F(StartUpTest, ASecondInstanceIsRefused) {
    InstanceLock first;
    ASSERT_EQ(first.Acquire("LUMIDRAX"), LockResult::Acquired);
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp());
    EXPECT_NE(app.ExitStatus(), 0);
    EXPECT_FALSE(app.screen().isVisible());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Application is already running!");
    EXPECT_EQ(host.messages[0].caption, "LUMIDRAX");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
}

TEST_F(StartUpTest, AMissingRomEndsTheProgram) {
    std::filesystem::remove(dir / "TVC12_D3.rom");
    LumidraxApp app(host, dir.path());
    EXPECT_FALSE(app.StartUp());
    EXPECT_NE(app.ExitStatus(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Rom File error: TVC12_D3.rom");
}

TEST_F(StartUpTest, OnlyDisplaysBelowTrueColourAreWarned) {
    EXPECT_FALSE(TrueColourDisplay(8));
    EXPECT_FALSE(TrueColourDisplay(16));
    EXPECT_TRUE(TrueColourDisplay(24));
    EXPECT_TRUE(TrueColourDisplay(32));
}

// The companion programs are not this test's: they "start" without running.
struct QtHostWithoutCompanions : QtHost {
    bool StartProgram(const std::string&) override { return true; }
};

TEST_F(StartUpTest, RunsUntilTheWindowIsClosed) {
    QtHostWithoutCompanions qtHost;
    LumidraxApp app(qtHost, dir.path());
    qtHost.controller = &app.controller();
    ASSERT_TRUE(app.StartUp());
    QTimer::singleShot(100, &app.screen(), [&app] { app.screen().close(); });
    EXPECT_EQ(app.RunToEnd(), 0);
    EXPECT_GT(app.machine().ClockCycles, 0);
    EXPECT_TRUE(app.machine().EndRequested);
}

}  // namespace
}  // namespace lumidrax

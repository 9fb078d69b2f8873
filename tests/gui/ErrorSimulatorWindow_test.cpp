// The error simulator window: its boxes set the faults that the main
// window's redraw applies.
#include "gui/ErrorSimulatorWindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <algorithm>

#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Ticks the boxes of the error simulator and looks at the damage in the machine's memory. A click
// only sets up the fault; the bytes change when the main window redraws, so each check of memory
// follows a Redraw. The fixture stops the main window's own timer, which leaves the tests to
// decide when that happens.
class ErrorSimWindowTest : public GuiTest {
   protected:
    QWidget* sim = nullptr;

    void SetUp() override {
        GuiTest::SetUp();
        CreateWindows(windows, debugger, controller);
        sim = windows.errorSim;
        ASSERT_NE(sim, nullptr);
        Trigger("xErrorSim");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sim));
    }
    template <class W = QCheckBox>
    W* Get(const char* name) const {
        auto* w = sim->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void FillVideo(uint8_t byte) {
        // kVidErrLast is itself part of the range, while the end given to std::fill is not, hence
        // the + 1.
        std::fill(m.MemoryImage.begin() + kVidErrFirst, m.MemoryImage.begin() + kVidErrLast + 1, byte);
    }
};

TEST_F(ErrorSimWindowTest, StuckBitsActAtTheNextRedraw) {
    EXPECT_EQ(sim->windowTitle(), "Error simulation");
    EXPECT_EQ(Get("Check7")->text(), "7 bit");
    EXPECT_TRUE(Get<QRadioButton>("Option1")->isChecked());  // "bit=0"
    // Bits 0 and 7 make the mask 0x81. Stuck at 0 they turn 0xFF into 0x7E, at the first and at
    // the last byte of the range.
    Get("Check0")->click();
    Get("Check7")->click();
    Get("Enabled")->click();
    FillVideo(0xFF);
    screen->Redraw();
    EXPECT_EQ(m.MemoryImage[kVidErrFirst], 0x7E);
    EXPECT_EQ(m.MemoryImage[kVidErrLast], 0x7E);

    // The boxes stay ticked, so the same mask is now set instead of cleared: 0x00 becomes 0x81.
    Get<QRadioButton>("Option2")->click();  // "bit=1"
    FillVideo(0x00);
    screen->Redraw();
    EXPECT_EQ(m.MemoryImage[kVidErrFirst + 1], 0x81);

    Get("Check7")->click();  // the mask follows all eight boxes
    EXPECT_EQ(static_cast<ErrorSimulatorWindow*>(sim)->Simulation().FaultMask, 0x01);
    Get<QRadioButton>("Option3")->click();
    EXPECT_EQ(static_cast<ErrorSimulatorWindow*>(sim)->Simulation().Kind, VidFault::Random);
}

TEST_F(ErrorSimWindowTest, BankWipeNeedsTheMonitorsScreenBox) {
    Get("U3")->click();
    // One byte stands for the bank; the wipe shows as 0.
    m.MemoryImage[0xC000] = 0x55;
    debugger.ScreenRender = false;  // the Z80 monitor's "Screen" unticked: no refresh, no damage
    screen->Redraw();
    EXPECT_EQ(m.MemoryImage[0xC000], 0x55);
    debugger.ScreenRender = true;
    screen->Redraw();
    EXPECT_EQ(m.MemoryImage[0xC000], 0);
    Get("U3")->click();
    // Written again because the last redraw wiped it.
    m.MemoryImage[0xC000] = 0x55;
    screen->Redraw();
    EXPECT_EQ(m.MemoryImage[0xC000], 0x55);  // unticked: no more damage, nothing repaired
}

}  // namespace
}  // namespace lumidrax

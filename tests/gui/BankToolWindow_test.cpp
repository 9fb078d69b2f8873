// The memory-bank tool window: clicked slot labels show the port 0x02 value.
#include "gui/BankToolWindow.h"

#include <QLabel>

#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Clicks the slot labels of the bank tool and reads the sum it shows and the colours of the
// labels. The window is made with all the others by CreateWindows and shown through its menu
// action, and setup stops unless it is really on screen. It keeps a choice for each slot by
// itself, apart from the machine's port.
class BankToolWindowTest : public GuiTest {
   protected:
    QWidget* tools = nullptr;

    void SetUp() override {
        GuiTest::SetUp();
        CreateWindows(windows, debugger, controller);
        tools = windows.tools;
        ASSERT_NE(tools, nullptr);
        Trigger("xTools");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tools));
    }
    QLabel* Label(const char* name) const {
        auto* l = tools->findChild<QLabel*>(name);
        EXPECT_NE(l, nullptr) << name;
        return l;
    }
    void Click(const char* name) const { QTest::mouseClick(Label(name), Qt::LeftButton); }
    QString Value() const { return Label("Text1")->text(); }
};

TEST_F(BankToolWindowTest, ClickedLabelsTurnGreenAndGiveTheValue) {
    // Not 0, so the "0" shown at first cannot have come from the port.
    m.IoPorts[0x02] = 0x70;
    EXPECT_EQ(tools->windowTitle(), "Tools");
    EXPECT_EQ(Value(), "0");
    EXPECT_EQ(Label("slot0_SYS")->styleSheet(), "color: #00c000;");
    EXPECT_EQ(Label("slot0_U0")->styleSheet(), "color: #000000;");
    Click("slot3_EXT");
    Click("slot0_U0");
    Click("slot2_U2");
    // 0x10 + 0x20 + 0xC0 = 240.
    EXPECT_EQ(Value(), "240");
    EXPECT_EQ(Label("slot0_U0")->styleSheet(), "color: #00c000;");
    EXPECT_EQ(Label("slot0_SYS")->styleSheet(), "color: #000000;");
    Click("slot0_U3**");
    // The second click in slot 0 replaces the first; they do not add up.
    Click("slot0_CART");
    EXPECT_EQ(Value(), "232");         // 0x08 + 0x20 + 0xC0
    EXPECT_EQ(m.IoPorts[0x02], 0x70);  // the machine is not touched
}

}  // namespace
}  // namespace lumidrax

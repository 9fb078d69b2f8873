// The assembler window: editing, assembling, its files and its converter.
#include "gui/AssemblerWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Drives the assembler window as a user would, typing into its editor and clicking buttons found
// by object name. What comes of it is read back from the machine's memory and CPU state, the files
// in the test's folder, and the messages and redraws the scripted host has noted. The base fixture
// must be set up first, because the window is built over its controller and main window. The new
// window is then entered in the shared window table before the menu action that is expected to
// show it is triggered.
class AssemblerWindowTest : public GuiTest {
   protected:
    std::unique_ptr<AssemblerWindow> window;

    void SetUp() override {
        GuiTest::SetUp();
        window = std::make_unique<AssemblerWindow>(controller, screen.get());
        windows.assembler = window.get();
        Trigger("xAsse");
    }
    template <class W>
    W* Get(const char* name) const {
        // EXPECT rather than ASSERT, since ASSERT can only return from a void function. The name
        // in the message tells which widget was missing.
        auto* w = window->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* button) { QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton); }
    QPlainTextEdit* Editor() const { return Get<QPlainTextEdit>("Text1"); }
};

TEST_F(AssemblerWindowTest, AssemblesTheHelpSample) {
    EXPECT_EQ(window->windowTitle(), "Assembler");
    EXPECT_TRUE(window->isVisible());
    const QString help = QString::fromUtf8(kAssemblerHelp).remove('\r');
    // Everything from "org 10000" to the end of the help is assembled, so the sample has to stay
    // the last thing in that text.
    Editor()->setPlainText(help.mid(help.indexOf("org 10000")));
    // The port is checked again after assembling: it must still hold 0 although the code has been
    // written to memory.
    m.IoPorts[0x02] = 0x00;
    Click("Assemble");
    // The label gives the address after the last byte, not a length: 10000 + 9 bytes = 10009.
    EXPECT_EQ(Get<QLabel>("Size")->text(), "10009");
    const uint8_t expected[] = {0xFD, 0xF3, 0xF3, 0xED, 0x5F, 0xD3, 0x00, 0x18, 0xFA};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(m.MemoryImage[10000 + k], expected[k]) << k;
    EXPECT_EQ(m.IoPorts[0x02], 0x00);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.redraws, 1);
    Click("RUN");
    EXPECT_EQ(m.CpuState.PC, 10000);
    m.CpuState.PC = 0x1234;
    Click("RESET");
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_EQ(m.MemoryImage[0x0B22], 255);
}

TEST_F(AssemblerWindowTest, AFailingLineIsSelected) {
    Editor()->setPlainText("org 20000\nnop\nld a,256\nnop");
    // A marker text, so that the check below can tell that a failed run leaves the label alone.
    Get<QLabel>("Size")->setText("old");
    Click("Assemble");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Precomp error");
    EXPECT_EQ(Editor()->textCursor().selectedText(), "ld a,256");
    EXPECT_EQ(window->focusWidget(), Editor());
    EXPECT_EQ(Get<QLabel>("Size")->text(), "old");

    // A pass-2 failure selects its line without a message.
    Editor()->setPlainText("org 20000\njp @nowhere");
    Click("Assemble");
    // The count is still the one from the first failure, which shows that this one was silent.
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Editor()->textCursor().selectedText(), "jp @nowhere");
}

TEST_F(AssemblerWindowTest, SaveListAndOpen) {
    EXPECT_EQ(Get<QLineEdit>("FileName")->text(), "temp.asm");
    // Old contents under the same name, which the save must replace without asking.
    dir.Write("prog.asm", {'o', 'l', 'd'});
    Editor()->setPlainText("org 100\nld a,b");
    Get<QLineEdit>("FileName")->setText("prog.asm");
    Click("Save");
    const auto saved = dir.Read("prog.asm");
    // Lines are joined by CR LF in the file and nothing follows the last one. Opening the file
    // below turns them back into plain line feeds.
    EXPECT_EQ(std::string(saved.begin(), saved.end()), "org 100\r\nld a,b");
    auto* list = Get<QListWidget>("File1");
    // The folder also holds the ROM images and the tone table, so a count of one shows that the
    // list leaves them out.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "prog.asm");

    // A save that cannot be made says so; nothing else changes.
    Get<QLineEdit>("FileName")->setText("no-such-folder/x.asm");
    Click("Save");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(dir.Read("prog.asm"), saved);

    // Text and name are both changed first, so that only OpenFile can bring them back.
    Editor()->clear();
    Get<QLineEdit>("FileName")->setText("temp.asm");
    window->OpenFile("prog.asm");
    EXPECT_EQ(Editor()->toPlainText(), "org 100\nld a,b");
    EXPECT_EQ(Get<QLineEdit>("FileName")->text(), "prog.asm");
}

TEST_F(AssemblerWindowTest, EditingButtonsConverterAndHelp) {
    Editor()->setPlainText("Ld A,b");
    Click("Ucase");
    EXPECT_EQ(Editor()->toPlainText(), "LD A,B");
    Click("Lcase");
    EXPECT_EQ(Editor()->toPlainText(), "ld a,b");
    Click("Clear");
    EXPECT_EQ(Editor()->toPlainText(), "");

    auto* dec = Get<QLineEdit>("dec");
    auto* hex = Get<QLineEdit>("hex");
    // Reading stops at the first character that is no digit: "49152abc" becomes 49152, which is 12
    // * 4096 or C000.
    dec->setText("49152abc");
    QTest::keyClick(dec, Qt::Key_Return);
    EXPECT_EQ(dec->text(), "49152");
    EXPECT_EQ(hex->text(), "C000");
    hex->setText("ff");
    QTest::keyClick(hex, Qt::Key_Return);
    EXPECT_EQ(dec->text(), "255");

    auto* help = Get<QLabel>("HelpText");
    EXPECT_FALSE(help->isVisible());
    window->findChild<QAction*>("Help")->trigger();
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->text().startsWith("Z80 Assembler parancsok:\n\nORG n\nCímke:"));
    window->findChild<QAction*>("Help")->trigger();
    EXPECT_FALSE(help->isVisible());
}

}  // namespace
}  // namespace lumidrax

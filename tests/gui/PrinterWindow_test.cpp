// The printer window: the collected text, "Clear" and printing to a PDF.
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>

#include "gui/PrinterWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Each test gets a fresh window over the fixture's machine. Printed bytes go into the machine's
// printer first and reach the editor only when the window collects them, so tests look at the text
// through Shown() rather than straight after Print().
class PrinterWindowTest : public GuiTest {
protected:
    std::unique_ptr<PrinterWindow> print;
    void SetUp() override {
        GuiTest::SetUp();
        print = std::make_unique<PrinterWindow>(controller);
    }
    // The machine prints the bytes through its port: latch at 01h, strobe at 06h.
    void Print(std::initializer_list<int> bytes) {
        for (int b : bytes) {
            m.WritePort(0x01, b);
            m.WritePort(0x06, 0x00);
        }
    }
    QString Shown() {
        print->Collect();
        return print->Text()->toPlainText();
    }
};

TEST_F(PrinterWindowTest, CollectsWhatIsPrintedWhileHidden) {
    EXPECT_EQ(print->windowTitle(), "Printer");
    EXPECT_FALSE(print->isVisible());
    // Seven bytes give seven characters: 128 becomes Á, 148 becomes ö, and 200 is shown as a full
    // stop.
    Print({'T', 'V', 'C', ' ', 128, 148, 200});
    EXPECT_EQ(Shown(), QString::fromUtf8("TVC Áö."));
    // A second collection must append to what is already shown. The text is then eight characters
    // long, which is the caret position checked below.
    Print({'!'});
    EXPECT_EQ(Shown(), QString::fromUtf8("TVC Áö.!"));
    EXPECT_EQ(print->Text()->textCursor().position(), 8);  // the caret at the end
}

TEST_F(PrinterWindowTest, ClearStartsANewText) {
    Print({'o', 'l', 'd'});
    // Collects "old" into the editor first; otherwise the editor would be empty before the click
    // and the check after it would prove nothing.
    Shown();
    QTest::mouseClick(print->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    EXPECT_EQ(print->Text()->toPlainText(), "");
    // The machine's own text must be emptied along with the editor, or "old" could come back in
    // front of "new" at the next collection.
    EXPECT_EQ(m.printer.Text, "");
    Print({'n', 'e', 'w'});
    EXPECT_EQ(Shown(), "new");
}

TEST_F(PrinterWindowTest, PrintsTheEditedTextToAPdf) {
    Print({'T', 'V', 'C', 128, 13, 10});
    Shown();
    print->Text()->moveCursor(QTextCursor::End);
    // This line never went through the printer port, so finding it in the PDF shows that printing
    // takes the editor's present content.
    print->Text()->insertPlainText("edited line");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = (dir / "printed.pdf").string();
    printer.setOutputFileName(QString::fromStdString(pdf));
    print->PrintTo(printer);
    QProcess pdftotext;  // from poppler-utils
    pdftotext.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    // False when the tool cannot be started or runs past 30 seconds; the exit code means nothing
    // in either case.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    ASSERT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("TVCÁ"))) << text.toStdString();
    EXPECT_TRUE(text.contains("edited line")) << text.toStdString();
}

TEST_F(PrinterWindowTest, PrintWithoutADefaultPrinterSaysSo) {
    // The message depends on the computer running the test, so the check is skipped where a
    // default printer is set up.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    QTest::mouseClick(print->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "There is no default printer.");
}

TEST_F(PrinterWindowTest, TextIsInANinePointFixedPitchFont) {
    const QFont font = print->Text()->font();
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_TRUE(font.bold());
    // QFont holds what was requested, while QFontInfo describes the font actually matched, so a
    // proportional substitute would be caught here.
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
}

}  // namespace
}  // namespace lumidrax

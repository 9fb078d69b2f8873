// Typing text into the machine from the main window: "Paste text", "Type
// file…", a text dropped onto the window, "Stop typing", the progress on the
// status bar, and the typist's keys at the frame ends QtHost lets through.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

#include "gui/QtHost.h"
#include "machine/keyboard.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

using Matrix = std::array<uint8_t, 16>;

class TypingGuiTest : public GuiTest {
   protected:
    // The frame ends until the text is typed: the matrix goes as a typist
    // of its own typing `text` has it, and nothing stays held.
    void ExpectTyped(const std::string& text) {
        Typist reference;
        Matrix expected{};
        reference.Start(expected, PlanTyping(text).strokes);
        ASSERT_TRUE(controller.typist().Typing()) << text;
        EXPECT_EQ(controller.typist().Total(), reference.Total());
        while (reference.Typing()) {
            controller.FrameEnd();
            reference.FrameEnd(expected);
            ASSERT_EQ(m.KeyMatrix, expected) << text << ", " << reference.Typed() << " typed";
        }
        EXPECT_FALSE(controller.typist().Typing());
        EXPECT_EQ(m.KeyMatrix, Matrix{});
    }
    QLabel* Progress() const { return Child<QLabel>("StatusTyping"); }
};

TEST_F(TypingGuiTest, PasteTextTypesTheClipboardAndShowsTheProgress) {
    const std::string text = "PRINT \"\u00c1rv\u00edzt\u0171r\u0151\";A\r\n";
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    Trigger("xPasteText");
    screen->RefreshStatusBar();
    EXPECT_TRUE(Progress()->isVisibleTo(screen.get()));
    EXPECT_EQ(Progress()->text(), "Typing 0 / 19");
    ASSERT_EQ(host.statusTexts.size(), 1u);  // ";" wants AltGr
    EXPECT_EQ(host.statusTexts[0], "Typing: 1 character left out (typed only with AltGr, or not at all)");
    EXPECT_EQ(QApplication::focusWidget(), Picture());
    ExpectTyped(text);
    screen->RefreshStatusBar();
    EXPECT_FALSE(Progress()->isVisibleTo(screen.get()));
}

TEST_F(TypingGuiTest, ADroppedTextIsTyped) {
    QMimeData data;
    data.setText("10 GOTO 10\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen.get(), &drop);
    ExpectTyped("10 GOTO 10\n");
    EXPECT_TRUE(host.statusTexts.empty());
}

// The file chosen in the dialog, UTF-8 or code page 1250; one that is
// neither, or missing, gets a message and types nothing.
TEST_F(TypingGuiTest, TypeFileTypesTheChosenTextFile) {
    auto choose = [](const std::filesystem::path& file) {
        QTimer::singleShot(0, [file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
    };
    dir.Write("utf8.txt", {0xC3, 0x81, 'b', '\r', '\n'});
    choose(dir / "utf8.txt");
    Trigger("xTypeFile");
    ExpectTyped("\u00c1b\n");
    dir.Write("cp1250.txt", {0xC1, 'b', '\r'});
    choose(dir / "cp1250.txt");
    Trigger("xTypeFile");
    ExpectTyped("\u00c1b\r");

    dir.Write("binary.txt", {'a', 0x81});
    EXPECT_FALSE(controller.TypeFile(dir / "binary.txt"));
    EXPECT_FALSE(controller.TypeFile(dir / "none.txt"));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "binary.txt is neither UTF-8 nor code page 1250 text.");
    EXPECT_EQ(host.messages[1].text, "none.txt could not be read.");
    EXPECT_FALSE(controller.typist().Typing());
}

// A real key held meanwhile reaches the machine and stays held; "Stop
// typing" lets go of the typist's keys only.
TEST_F(TypingGuiTest, RealKeysGoOnAndStopTypingReleasesTheTypistsKeys) {
    QGuiApplication::clipboard()->setText("Qq");
    Trigger("xPasteText");
    screen->KeyDown(32);
    controller.FrameEnd();
    controller.FrameEnd();  // Shift and Q held
    Matrix spaceAndQ{};
    PressPcKey(spaceAndQ, 32);
    PressPcKey(spaceAndQ, 16);
    PressPcKey(spaceAndQ, 'Q');
    EXPECT_EQ(m.KeyMatrix, spaceAndQ);
    Trigger("xStopTyping");
    Matrix space{};
    PressPcKey(space, 32);
    EXPECT_EQ(m.KeyMatrix, space);
    EXPECT_FALSE(controller.typist().Typing());
    controller.FrameEnd();
    EXPECT_EQ(m.KeyMatrix, space);
}

// The running LUMIDRAX: QtHost's frame end plays the typist's keys.
TEST(TypingQtHostTest, TheFrameEndPlaysTheTypistsKeys) {
    QtHost host;
    Machine m(host);
    MachineController controller(m);
    host.controller = &controller;
    controller.TypeText("a");
    host.DoEvents();
    Matrix a{};
    PressPcKey(a, 'A');
    EXPECT_EQ(m.KeyMatrix, a);
}

}  // namespace
}  // namespace lumidrax

/*
 * Drives the main window's file panel with menu commands, mouse clicks and typed text, as a user
 * would. A menu command comes first, since it sets the panel's mode, pattern and file list; a
 * click in the list then fills the name field, and the action button or a double click carries the
 * command out. The results are read from the widgets, the machine's memory, the test's folder and
 * the messages the host has collected. The fixture writes a small set of files before each test,
 * so every list has known contents.
 */
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

class FilePanelGuiTest : public GuiTest {
   protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The names are what counts here, so 200 zero bytes will do as contents. ".cas" is an
        // extension with nothing before it, the edge case for taking a name from a file.
        for (const char* name : {"game.cas", ".cas", "other.tvs", "cart.crt"})
            dir.Write(name, std::vector<uint8_t>(200, 0));
    }
    QWidget* Panel() const { return Child<QWidget>("FilePanel"); }
    QListWidget* Files() const { return Child<QListWidget>("File1"); }
    QLineEdit* Field(const char* name) const { return Child<QLineEdit>(name); }
    // Returns the names in the order shown, so comparing them checks the sorting too.
    QStringList Listed() const {
        QStringList names;
        for (int k = 0; k < Files()->count(); ++k) names << Files()->item(k)->text();
        return names;
    }
    // Clicks the middle of the file's row. The event goes to the viewport because that is where a
    // list receives its mouse input and what the row's rectangle is measured in. A failed ASSERT
    // leaves only this helper, and the test goes on.
    void Click(const QString& file) const {
        const auto found = Files()->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        const QRect r = Files()->visualItemRect(found[0]);
        QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, r.center());
    }
    void DoubleClick(const QString& file) const {
        const auto found = Files()->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        const QPoint at = Files()->visualItemRect(found[0]).center();
        // A real double click begins with a plain click, so that is sent first.
        QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Files()->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(FilePanelGuiTest, EachCommandOpensItsModeAndPattern) {
    struct Case {
        const char* item;
        const char* pattern;
        const char* caption;
        bool save, location;
        QStringList files;
    } const cases[] = {
        {"xLoadCAS", "*.cas", "Open", false, false, {".cas", "game.cas"}},
        {"xSaveCAS", "*.cas", "Save", true, true, {".cas", "game.cas"}},
        {"xLoadSnap", "*.tvs", "Open", false, false, {"other.tvs"}},
        {"xSaveSnap", "*.tvs", "Save", true, false, {"other.tvs"}},
        {"xLoadCRT", "*.crt", "Open", false, false, {"cart.crt"}},
    };
    // The panel is not hidden between cases, so each command also has to switch it over from the
    // mode before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Trigger(c.item);
        EXPECT_TRUE(Panel()->isVisible());
        EXPECT_EQ(Child<QLineEdit>("PanelPattern")->text(), c.pattern);
        EXPECT_EQ(Child<QLabel>("PanelCaption")->text(), c.caption);
        EXPECT_EQ(Child<QPushButton>("Command2")->text(), c.caption);
        EXPECT_EQ(Field("Text3")->isReadOnly(), !c.save);
        EXPECT_EQ(Child<QGroupBox>("Location")->isVisible(), c.location);
        EXPECT_EQ(Listed(), c.files);
        // A Save panel keeps the keyboard for the name; an Open one gives it back to the picture.
        QWidget* keys = c.save ? static_cast<QWidget*>(Field("Text3")) : Picture();
        // Without an active window no widget can hold the focus, and the check then passes
        // unexamined.
        EXPECT_TRUE(keys->hasFocus() || !QApplication::activeWindow());
    }
}

// The Save panel opens with the last name selected: typing replaces it.
TEST_F(FilePanelGuiTest, TheSavePanelOpensWithTheLastNameSelected) {
    // Focus can be checked strictly below only because the window is known to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    for (const char* save : {"xSaveCAS", "xSaveSnap"}) {
        SCOPED_TRACE(save);
        // Loading first is what leaves "game" behind as the last name.
        Trigger("xLoadCAS");
        Click("game.cas");
        Panel()->hide();
        Trigger(save);
        QLineEdit* name = Field("Text3");
        EXPECT_TRUE(name->hasFocus());
        EXPECT_EQ(name->text(), "game");
        EXPECT_EQ(name->selectedText(), "game");
        QTest::keyClicks(name, "level2");
        EXPECT_EQ(name->text(), "level2");
        for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);  // the typing went to the name, not the machine
        Panel()->hide();
    }
}

TEST_F(FilePanelGuiTest, AClickedFileGivesTheNameFieldItsName) {
    Trigger("xLoadCAS");
    Click("game.cas");
    // The last four characters are cut off: "game.cas" has eight and leaves "game".
    EXPECT_EQ(Field("Text3")->text(), "game");
    Click(".cas");  // four characters: nothing is left
    EXPECT_EQ(Field("Text3")->text(), "");
    EXPECT_TRUE(Panel()->isVisible());
}

TEST_F(FilePanelGuiTest, SaveCasShowsTheProgramWordsAndSavesTheLimitedRange) {
    m.IoPorts[0x02] = 0xB0;  // RAM in every slot
    const std::pair<int, int> words[] = {{0x1720, 7000}, {0x1722, 0x19EF}, {0x1726, 0x1B1B}};
    for (auto [address, value] : words) {
        // Words are stored low byte first: 7000 is 1B58h, so 58h goes to 1720h and 1Bh to 1721h.
        m.MemoryImage[static_cast<size_t>(address)] = static_cast<uint8_t>(value & 0xFF);
        m.MemoryImage[static_cast<size_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
    }
    Trigger("xSaveCAS");
    EXPECT_EQ(Field("Text6")->text(), "6639");
    EXPECT_TRUE(Field("Text6")->isReadOnly());
    EXPECT_EQ(Field("Text7")->text(), "6939");
    EXPECT_EQ(Field("Text8")->text(), "7000");
    Field("Text3")->setText("prog");
    // Above the highest address, so the save must limit it to 65535 and show that in the field.
    Field("Text7")->setText("70000");
    QTest::mouseClick(Child<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(Field("Text7")->text(), "65535");
    // 144 bytes precede the program, and the end address itself is not saved: 144 + 65535 - 6639
    // gives 59040 bytes.
    EXPECT_EQ(dir.Read("prog.cas").size(), size_t{144 + 65535 - 0x19EF});
}

TEST_F(FilePanelGuiTest, AnEmptySaveNameIsRefusedAndThePanelStays) {
    Trigger("xSaveSnap");
    Field("Text3")->clear();
    QTest::mouseClick(Child<QPushButton>("Command2"), Qt::LeftButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(Panel()->isVisible());
    // The same panel is used again without a new menu command, so the refusal must have left it in
    // Save mode.
    Field("Text3")->setText("keep");
    QTest::mouseClick(Child<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(dir.Read("keep.tvs").size(), 246360u);
    EXPECT_FALSE(Panel()->isVisible());
}

TEST_F(FilePanelGuiTest, DoubleClickLoadsACartridgeAndRenamesUnload) {
    // Replaces the fixture's 200-byte file with a full 16 KB of one value that can be recognised
    // in memory.
    dir.Write("cart.crt", std::vector<uint8_t>(16384, 0x5C));
    Trigger("xLoadCRT");
    DoubleClick("cart.crt");
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_EQ(m.CartridgeName, "cart.crt");
    EXPECT_EQ(m.MemoryImage[0x14000], 0x5C);
    EXPECT_EQ(Action("xUnloadCRT")->text(), "Unload: cart.crt");
    Trigger("xUnloadCRT");
    EXPECT_EQ(m.CartridgeName, "");
    EXPECT_EQ(Action("xUnloadCRT")->text(), "Unload");
}

TEST_F(FilePanelGuiTest, AClickOnThePanelsFrameHidesIt) {
    Trigger("xLoadSnap");
    // A point this close to the corner is meant to miss the controls and reach the panel itself.
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(Panel()->isVisible());
}

}  // namespace
}  // namespace lumidrax

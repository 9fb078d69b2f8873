/*
 * Drives the main window through menu commands, keys, the mouse and closing, then reads the result
 * from the machine, the widgets or a grabbed image. The tests work on the fixture's shared state:
 * `m` is the machine, `debugger` holds its breakpoints, `host.messages` collects the messages
 * shown, and `windows` reaches the full-screen view. Many tests first plant marker values in
 * memory, ports or PC, so that a reset or a power cycle shows by what it wiped. Where a command
 * sets the machine running, an instruction-count breakpoint has to be armed beforehand to make it
 * stop.
 */
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <string>

#include "gui/FullScreenWindow.h"
#include "machine/keyboard.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

TEST_F(GuiTest, WindowLayout) {
    EXPECT_EQ(screen->windowTitle(), "LUMIDRAX");
    EXPECT_EQ(screen->centralWidget()->size(), QSize(575, 574));
    EXPECT_EQ(Picture()->objectName(), "Picture1");
    // The border takes 32 pixels on the left and at the top, 575 - 32 - 512 = 31 on the right and
    // 574 - 32 - 480 = 62 below.
    EXPECT_EQ(Picture()->geometry(), QRect(32, 32, 512, 480));
    EXPECT_FALSE(Child<QListWidget>("List1")->isVisible());
    EXPECT_FALSE(Child<QWidget>("FilePanel")->isVisible());
    EXPECT_FALSE(Child<QWidget>("About")->isVisible());
    EXPECT_TRUE(timer2Started);
    EXPECT_EQ(timer2->interval(), 18);
}

// Caption, control name, check item, checked, enabled.
struct Item {
    const char* caption;
    const char* name;
    // The defaults describe a plain command, so a row of the table below gives flags only up to
    // the last one that differs: "Sound" with true, true is checkable and ticked, and still
    // enabled.
    bool checkable = false, checked = false, enabled = true;
};
struct MenuSpec {
    const char* caption;  // a menu, or a command on the bar itself when items is empty
    std::vector<Item> items;
};

TEST_F(GuiTest, MenuBarCaptionsMarksAndDefaults) {
    // Order counts, since entries are compared by position. An empty name means that the item must
    // have no object name.
    const MenuSpec bar[] = {
        {"File",
         {{"Load cas", "xLoadCAS"},
          {"Save cas", "xSaveCAS"},
          {"Load Snap", "xLoadSnap"},
          {"Save Snap", "xSaveSnap"},
          {"Quick save", "xQuickSave"},
          {"Quick load", "xQuickLoad"},
          {"Slot", ""},
          {"Screenshot", "xScreenshot"},
          {"Screenshot at window zoom", "xScreenshotZoom", true},
          {"Load CRT", "xLoadCRT"},
          {"Unload", "xUnloadCRT"},
          {"Save MEX4MB", "xSvaMEX4"},
          {"I/O card 0: Floppy", "xio0", true},
          {"I/O card 1: RS232", "xio1", true},
          {"I/O card 2: SAA1190", "xio2", true},
          {"I/O card 3: ", "xio3", true},
          {"Memory dump", "xMemDump"},
          {"Quit", "xQuit"}}},
        {"Edit",
         {{"Paste text", "xPasteText"}, {"Type file\u2026", "xTypeFile"}, {"Stop typing", "xStopTyping"}}},
        {"Reset", {}},
        {"Reset2", {}},
        {"Media", {{"Disk Load", "xdiskload"}, {"Tape Load", "xTapeLoad"}}},
        {"Options",
         {{"FullScreen", "xFullsc"},
          {"Screen BW", "xScrBW", true},
          {"Screen noise", "xNoise", true},
          {"Sound", "xSound", true, true},
          {"Ignore CPU error", "xIgnore", true},
          {"32K", "x32K", true},
          {"Undocumented", "xUnDoc", true},
          {"Basic 2.2", "xBasic", true}}},
        {"Speed",
         {{"Pause", "xS1", true},
          {"Slow", "xS2", true},
          {"Normal", "xS3", true, true},
          {"Fast", "xS4", true}}},
        {"View",
         {{"TVC monitor", "xTVCmon"},
          {"Z80 monitor", "xZ80mon"},
          {"Assembler", "xAsse"},
          {"Debugger", "xDebugger", false, false, false},
          {"Printer", "xPrinter"},
          {"Serial", "xSerial"},
          {"SAA1099", "xSAA"},
          {"ErrorSim", "xErrorSim"},
          {"Tools", "xTools"},
          {"Gamepad", "xGamepad"},
          {"Zoom 1\u00D7", "xZoom1", true, true},
          {"Zoom 2\u00D7", "xZoom2", true},
          {"Zoom 3\u00D7", "xZoom3", true},
          {"Status bar", "xStatusBar", true, true}}},
        {"Help", {}},
    };
    const auto top = screen->menuBar()->actions();
    // The sizes have to agree before the loop, which indexes both lists with one k; a fatal
    // assertion leaves the test here instead of reading past the end.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(std::size(bar)));
    for (size_t k = 0; k < std::size(bar); ++k) {
        const auto& wantedMenu = bar[k];
        SCOPED_TRACE(wantedMenu.caption);
        EXPECT_EQ(top[static_cast<qsizetype>(k)]->text(), wantedMenu.caption);
        QMenu* menu = top[static_cast<qsizetype>(k)]->menu();
        // Fails both ways: for a menu where a plain command is wanted, and for a missing menu
        // where items are wanted.
        ASSERT_EQ(menu != nullptr, !wantedMenu.items.empty());
        if (!menu) continue;
        std::vector<QAction*> items;
        // Separators are left out, so they can move without a change to the table.
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) items.push_back(a);
        ASSERT_EQ(items.size(), wantedMenu.items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& want = wantedMenu.items[i];
            EXPECT_EQ(items[i]->text(), want.caption);
            EXPECT_EQ(items[i]->objectName(), want.name);
            EXPECT_EQ(items[i]->isCheckable(), want.checkable) << want.caption;
            EXPECT_EQ(items[i]->isChecked(), want.checked) << want.caption;
            EXPECT_EQ(items[i]->isEnabled(), want.enabled) << want.caption;
        }
    }
}

TEST_F(GuiTest, OptionMarksToggleTheirMachineFieldOnly) {
    // Pointers to members let one loop check each mark against its own field of Options.
    const std::pair<const char*, bool Options::*> marks[] = {
        {"xScrBW", &Options::ScreenBW}, {"xNoise", &Options::ScreenNoise},
        {"xSound", &Options::SoundOn},  {"xIgnore", &Options::IgnoreCpuError},
        {"x32K", &Options::Option32K},  {"xUnDoc", &Options::UndocumentedMode},
    };
    // Two markers: the reset command zeroes port 2 and a power cycle wipes 0x5000, as the tests
    // below show.
    m.IoPorts[0x02] = 0xB0;
    m.MemoryImage[0x5000] = 0x42;
    for (const auto& [name, field] : marks) {
        SCOPED_TRACE(name);
        // The sound mark starts ticked and the others do not, so the loop compares with the value
        // before rather than with a fixed one.
        const bool before = m.options.*field;
        Trigger(name);
        EXPECT_NE(m.options.*field, before);
        EXPECT_EQ(Action(name)->isChecked(), m.options.*field);
        Trigger(name);
        EXPECT_EQ(m.options.*field, before);
        EXPECT_EQ(Action(name)->isChecked(), before);
    }
    // None of them resets or power-cycles the machine.
    EXPECT_EQ(m.MemoryImage[0x5000], 0x42);
    EXPECT_EQ(m.IoPorts[0x02], 0xB0);
}

// A power cycle is recognised by the byte at 0x5000, set to 0x42 beforehand and 0 afterwards, so
// the marker has to be planted again before the next command checked this way.
TEST_F(GuiTest, PowerCyclesOfBasicAndTheIoCards) {
    m.MemoryImage[0x5000] = 0x42;
    Trigger("xBasic");
    EXPECT_TRUE(m.options.Basic22);
    EXPECT_TRUE(Action("xBasic")->isChecked());
    // Changing the flag is not enough: the memory at 0x1A000 has to hold the matching byte as
    // well.
    EXPECT_EQ(m.MemoryImage[0x1A000], kBasic22Byte);
    EXPECT_EQ(m.MemoryImage[0x5000], 0);

    m.MemoryImage[0x5000] = 0x42;
    m.CpuState.PC = 0x1234;
    Trigger("xio0");
    EXPECT_TRUE(m.options.IoCards[0]);
    EXPECT_TRUE(Action("xio0")->isChecked());
    EXPECT_EQ(m.MemoryImage[0x38000], kFloppyRomByte);
    EXPECT_EQ(m.MemoryImage[0x5000], 0);
    EXPECT_EQ(m.CpuState.PC, 0);

    // These three are checked for their marks and flags only, but they must not raise a message
    // either, which the last line of the test covers.
    for (const char* card : {"xio1", "xio2", "xio3"}) {
        Trigger(card);
        EXPECT_TRUE(Action(card)->isChecked()) << card;
    }
    EXPECT_TRUE(m.options.IoCards[1] && m.options.IoCards[2] && m.options.IoCards[3]);

    // "Unload" with no cartridge power-cycles all the same.
    m.MemoryImage[0x5000] = 0x42;
    Trigger("xUnloadCRT");
    EXPECT_EQ(m.MemoryImage[0x5000], 0);
    // With no cartridge the caption stays bare; with one in, the item reads "Unload: " and the
    // file's path.
    EXPECT_EQ(Action("xUnloadCRT")->text(), "Unload");
    EXPECT_TRUE(host.messages.empty());
}

// Without "hbf.rom" the floppy card does not go in: its message, the mark
// unticked, and the window and the machine go on.
TEST_F(GuiTest, ACardWhoseRomIsMissingStaysOut) {
    // The ROM is looked for when the card is put in, so removing it here, with the window already
    // up, is soon enough.
    std::filesystem::remove(dir / "hbf.rom");
    m.MemoryImage[0x5000] = 0x42;
    Trigger("xio0");
    EXPECT_FALSE(m.options.IoCards[0]);
    EXPECT_FALSE(Action("xio0")->isChecked());
    EXPECT_FALSE(m.EndRequested);
    EXPECT_TRUE(screen->isVisible());
    // A refused card must not power-cycle the machine either, so the marker survives.
    EXPECT_EQ(m.MemoryImage[0x5000], 0x42);
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind with position 0 tests for a prefix, which leaves the folders named after it open.
    EXPECT_EQ(host.messages[0].text.rfind("Rom File error: hbf.rom (looked in ", 0), 0u) << host.messages[0].text;
}

// Reset zeroes port 2 and raises ResetRequest but leaves the marker in memory alone. Reset2 sets
// PC and port 0x60 to 0 and writes 0xFF to 0x0B22. F1 and F2, sent to the picture, must do the
// same as the menu items.
TEST_F(GuiTest, ResetCommandsFromTheMenuAndFromF1AndF2) {
    m.IoPorts[0x02] = 0xB0;
    m.MemoryImage[0x5000] = 0x42;
    Trigger("xReset");
    EXPECT_EQ(m.IoPorts[0x02], 0);
    EXPECT_TRUE(m.ResetRequest);
    EXPECT_EQ(m.MemoryImage[0x5000], 0x42);

    // The menu command has just changed both, so they are put back; otherwise the F1 checks would
    // pass without F1 doing anything.
    m.ResetRequest = false;
    m.IoPorts[0x02] = 0xB0;
    QTest::keyClick(Picture(), Qt::Key_F1);
    EXPECT_EQ(m.IoPorts[0x02], 0);
    EXPECT_TRUE(m.ResetRequest);

    m.IoPorts[0x60] = 0x55;
    m.CpuState.PC = 0x1234;
    QTest::keyClick(Picture(), Qt::Key_F2);
    EXPECT_EQ(m.MemoryImage[0x0B22], 0xFF);
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_EQ(m.IoPorts[0x60], 0);
    for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);  // F1 and F2 are no matrix keys

    // Cleared so that the 0xFF checked next comes from the menu command, not from the F2 above.
    m.MemoryImage[0x0B22] = 0;
    Trigger("xReset2");
    EXPECT_EQ(m.MemoryImage[0x0B22], 0xFF);
}

// A key let go while another window had the focus never reaches the
// picture: losing the focus lets go of every key, in the window and in full screen.
TEST_F(GuiTest, KeysHeldWhenThePictureLosesTheFocusAreReleased) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "FPic1" : "Picture1");
        if (full) Trigger("xFullsc");
        // windows.fullScreen is read only in the round that has just opened the view.
        QWidget* picture = full ? windows.fullScreen->Picture() : Picture();
        // A widget has the focus only while its window is active. Without this the picture would
        // not gain it, clearFocus() would send no focus-out event, and there would be nothing to
        // test.
        QApplication::setActiveWindow(picture->window());
        picture->setFocus();
        ASSERT_TRUE(picture->hasFocus());
        QTest::keyPress(picture, Qt::Key_B);
        QTest::keyPress(picture, Qt::Key_Shift);
        // Compares with an all-zero matrix, so the test does not depend on which rows B and Shift
        // use.
        EXPECT_NE(m.KeyMatrix, decltype(m.KeyMatrix){});
        picture->clearFocus();
        EXPECT_EQ(m.KeyMatrix, decltype(m.KeyMatrix){});
    }
}

TEST_F(GuiTest, KeysOfPicture1ReachTheMatrix) {
    QTest::keyPress(Picture(), Qt::Key_A);
    // A held key is one bit in one row of the matrix: A is bit 0x40 of row 4, and the bit goes
    // when the key is released.
    EXPECT_EQ(m.KeyMatrix[4], 0x40);
    QTest::keyRelease(Picture(), Qt::Key_A);
    EXPECT_EQ(m.KeyMatrix[4], 0);

    QTest::keyPress(Picture(), Qt::Key_Shift);
    QTest::keyPress(Picture(), Qt::Key_2, Qt::ShiftModifier);
    // Two keys held together show as bits in two rows, and neither press may clear the other's.
    EXPECT_EQ(m.KeyMatrix[6], 0x08);
    EXPECT_EQ(m.KeyMatrix[0], 0x04);
    QTest::keyRelease(Picture(), Qt::Key_2, Qt::ShiftModifier);
    QTest::keyRelease(Picture(), Qt::Key_Shift);
    EXPECT_EQ(m.KeyMatrix[6], 0);

    QTest::keyPress(Picture(), Qt::Key_Odiaeresis);  // ö: the Hungarian key right of 9
    EXPECT_EQ(m.KeyMatrix[1], 0x40);
    QTest::keyRelease(Picture(), Qt::Key_Odiaeresis);

    // Alt and F10 are the machine's keys, not the menu bar's.
    QApplication::setActiveWindow(screen.get());
    // The focus is given explicitly so that the check after the Alt and F10 releases can tell
    // whether either key moved it to the menu bar.
    Picture()->setFocus();
    QTest::keyPress(Picture(), Qt::Key_Alt);
    QTest::keyPress(Picture(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(m.KeyMatrix[7], 0x01);
    EXPECT_EQ(m.KeyMatrix[8], 0x10);
    QTest::keyRelease(Picture(), Qt::Key_F10, Qt::AltModifier);
    QTest::keyRelease(Picture(), Qt::Key_Alt);
    EXPECT_TRUE(Picture()->hasFocus());

    QTest::keyClick(Picture(), Qt::Key_Escape);  // does nothing in the main window
    // Also covers the rows not checked one by one above: the earlier releases must have left
    // nothing pressed.
    for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(GuiTest, MenuCommandsGiveTheFocusBackToPicture1) {
    QApplication::setActiveWindow(screen.get());
    Trigger("xSaveCAS");
    auto* name = Child<QWidget>("Text3");
    name->setFocus();
    // Makes sure the field really holds the focus; otherwise the last check could pass without the
    // command giving anything back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
    Trigger("xScrBW");
    EXPECT_TRUE(Picture()->hasFocus());
}

TEST_F(GuiTest, SpeedItemsFollowTheirRules) {
    Trigger("xS4");
    EXPECT_TRUE(Action("xS4")->isChecked());
    EXPECT_FALSE(Action("xS3")->isChecked());
    EXPECT_EQ(m.options.SpeedMode, Speed::Fast);

    // Paused, "Slow" takes the mark from "Pause" but does not resume.
    m.RunState = 0;
    Trigger("xS1");
    EXPECT_TRUE(Action("xS1")->isChecked());
    // Pausing also drops the earlier speed: the mark moves from Fast to Normal, beside the one on
    // Pause.
    EXPECT_TRUE(Action("xS3")->isChecked());
    EXPECT_FALSE(Action("xS4")->isChecked());
    // An unchanged InstCount shows that the machine did not run, not even briefly.
    const int64_t before = m.InstCount;
    Trigger("xS2");
    EXPECT_FALSE(Action("xS1")->isChecked());
    EXPECT_TRUE(Action("xS2")->isChecked());
    EXPECT_EQ(m.InstCount, before);
    EXPECT_EQ(m.RunState, 0);

    // "Pause" twice: the first marks it, the second runs the machine until it stops.
    Trigger("xS1");
    EXPECT_EQ(m.InstCount, before);
    debugger.SetDebugChecks(true);
    debugger.CountBreakOn = true;
    // The second Pause returns only when the machine stops, so the breakpoint has to be armed
    // first. It ends the run after 25 instructions: from a count of 1000 it would stop at 1025.
    debugger.CountBreak = before + 25;
    Trigger("xS1");
    EXPECT_EQ(m.InstCount, before + 25);
    // The machine has stopped again at the breakpoint, yet Pause stays unticked: the mark follows
    // the command, not whether the machine is running.
    EXPECT_FALSE(Action("xS1")->isChecked());
    EXPECT_TRUE(Action("xS3")->isChecked());
}

TEST_F(GuiTest, RedrawShowsThePictureWithTheBorderAround) {
    debugger.ScreenRender = false;  // keep our own pixels in ScreenBits
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 512; ++x) {
            // Four bytes a pixel and 512 pixels a row make 2048 bytes a row: pixel (3, 2) starts
            // at 2 * 2048 + 3 * 4 = 4108.
            uint8_t* px = &m.video.ScreenBits[static_cast<size_t>(y * 2048 + x * 4)];
            px[0] = 0x30, px[1] = 0x20, px[2] = 0x10;  // blue, green, red
        }
    m.video.BorderLines.fill(0x0000FF);  // red
    // One entry colours two rows of the window, so rows 0 and 1 are green and row 2 is red again.
    // Red is the low byte of an entry, whereas a pixel in ScreenBits starts with blue.
    m.video.BorderLines[0] = 0x00FF00;   // green top line pair
    screen->Redraw();
    const QImage shot = screen->centralWidget()->grab().toImage();
    EXPECT_EQ(shot.pixel(300, 0), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(300, 1), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(300, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(5, 300), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(570, 560), qRgb(255, 0, 0));
    // The grab covers the whole central widget, so picture pixel (0, 0) lies at (32, 32), and
    // (511, 479) at (32 + 511, 32 + 479) = (543, 511).
    EXPECT_EQ(shot.pixel(32, 32), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(shot.pixel(543, 511), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(shot.pixel(300, 512), qRgb(255, 0, 0));  // below the 480 lines
}

TEST_F(GuiTest, UnmappedPortsAppearInTheHiddenList) {
    m.UnmappedPortLog = {"W34", "R200"};
    screen->Redraw();
    auto* list = Child<QListWidget>("List1");
    // Fatal, because item(1) would be null in a shorter list and is dereferenced next.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "R200");
    m.UnmappedPortLog.clear();
    // Redraw makes the list match the log, so entries have to go as well as come.
    screen->Redraw();
    EXPECT_EQ(list->count(), 0);
}

// Receives what the desktop's mail handler would be asked to open.
class MailCatcher : public QObject {
    Q_OBJECT
   public:
    // Stays empty until the slot is called, so a click that opens nothing fails the comparison.
    QUrl url;
   public slots:
    // Called by name through Qt's meta-object system, which is why it is a slot, the class has
    // Q_OBJECT and the moc output is included at the end of the file. Renaming it means changing
    // the string given to setUrlHandler too.
    void open(const QUrl& u) { url = u; }
};

TEST_F(GuiTest, HelpShowsTheAboutPanelWhoseContactOpensAMail) {
    auto* about = Child<QWidget>("About");
    Trigger("xHelp");
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->x(), 0);
    EXPECT_EQ(Child<QLabel>("AboutCaption")->text(), "LUMIDRAX  V.2.2");
    auto* contact = Child<QLabel>("AboutContact");
    EXPECT_EQ(contact->text(), "lumidrax@example.org");

    MailCatcher catcher;
    // Has to be in place before the click, or the desktop's own mail program would be asked. The
    // catcher is a local object, so the handler is unset before it goes out of scope.
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    QTest::mouseClick(contact, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("mailto");
    EXPECT_EQ(catcher.url.toString(), "mailto:lumidrax@example.org?subject=LUMIDRAX");

    // The command toggles: given again, it closes the panel. The OK button is the other way out.
    Trigger("xHelp");
    EXPECT_FALSE(about->isVisible());
    Trigger("xHelp");
    QTest::mouseClick(Child<QWidget>("AboutOK"), Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

TEST_F(GuiTest, TheContactAddressIsASetting) {
    QSettings("LUMIDRAX", "LUMIDRAX").setValue("About/ContactAddress", "keeper@example.net");
    // The setting is read when the function is called, so a change shows without a new panel.
    EXPECT_EQ(AboutPanel::ContactAddress(), "keeper@example.net");
    // Removing the key brings back the default and keeps the change from later tests in this
    // process, which share its settings.
    QSettings("LUMIDRAX", "LUMIDRAX").remove("About/ContactAddress");
    EXPECT_EQ(AboutPanel::ContactAddress(), "lumidrax@example.org");
}

TEST_F(GuiTest, LightPenFollowsTheMouseOverPicture1) {
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 45), Picture()->mapToGlobal(QPointF(100, 45)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Picture(), &move);
    EXPECT_EQ(m.lightPen.High, 0);
    // The pen address is y / 20 * 64 + x / 8 in whole numbers: (100, 45) gives 2 * 64 + 12 = 140,
    // which fits in the low byte.
    EXPECT_EQ(m.lightPen.Low, 140);
    QMouseEvent outside(QEvent::MouseMove, QPointF(600, 45), Picture()->mapToGlobal(QPointF(600, 45)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);  // a drag beyond the picture
    QApplication::sendEvent(Picture(), &outside);
    // Column 600 is beyond the picture's 512, so the pen keeps its last position instead of being
    // clamped to the edge.
    EXPECT_EQ(m.lightPen.Low, 140);
    // A stretched view's last column and row fall between pixels that round
    // past the picture: they are its last pixel, not outside it.
    const int lastRow = screen->PictureGeometry().height() - 1;
    screen->PenMove(511.75, lastRow + 0.75);
    // 511.75 has to count as column 511, which is cell 63. With 480 rows the address is 479 / 20 *
    // 64 + 63 = 23 * 64 + 63 = 1535, that is High 5 and Low 255.
    EXPECT_EQ(m.lightPen.High * 256 + m.lightPen.Low, lastRow / 20 * 64 + 511 / 8);
}

TEST_F(GuiTest, ClosingTheWindowEndsTheProgram) {
    // Set running first, so that the 0 expected below shows that closing stopped it.
    m.RunState = 1;
    screen->close();
    EXPECT_TRUE(m.EndRequested);
    EXPECT_EQ(m.RunState, 0);
    EXPECT_EQ(screen->ExitStatus(), 0);
}

TEST_F(GuiTest, QuitEndsTheProgramAsClosingDoes) {
    // Stays -1 if onEnd is not called, so the final 0 shows both the call and its exit status.
    int status = -1;
    screen->onEnd = [&status](int exitStatus) { status = exitStatus; };
    Trigger("xQuit");
    EXPECT_TRUE(m.EndRequested);
    EXPECT_EQ(status, 0);
}

// F11 and Pause are keys the machine never reads; the window takes them, a
// held key acts once, and the menu items show them.
TEST_F(GuiTest, F11TogglesFullScreenAndPausePausesOnKeysTheMachineLeavesFree) {
    // These are the Windows virtual-key codes of F11 and Pause. Neither may give a command or set
    // a matrix bit; if one did, the window would be taking a key from the machine.
    for (int virtualKey : {122, 19}) {
        EXPECT_EQ(PressPcKey(m.KeyMatrix, virtualKey), KeyCommand::None);
        ReleasePcKey(m.KeyMatrix, virtualKey);
    }
    for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);
    EXPECT_EQ(Action("xFullsc")->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(Action("xS1")->shortcut(), QKeySequence(Qt::Key_Pause));

    QTest::keyPress(Picture(), Qt::Key_F11);
    ASSERT_NE(windows.fullScreen, nullptr);
    EXPECT_TRUE(windows.fullScreen->isVisible());
    // The last argument marks the event as an auto-repeat, sent while a key is held. Taken for a
    // new press, it would close the view at once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(windows.fullScreen->Picture(), &repeat);
    EXPECT_TRUE(windows.fullScreen->isVisible());
    QTest::keyRelease(windows.fullScreen->Picture(), Qt::Key_F11);
    QTest::keyClick(windows.fullScreen->Picture(), Qt::Key_F11);
    EXPECT_FALSE(windows.fullScreen->isVisible());
    EXPECT_TRUE(screen->isVisible());

    QTest::keyClick(Picture(), Qt::Key_Pause);
    EXPECT_TRUE(Action("xS1")->isChecked());
    EXPECT_EQ(m.RunState, 0);
    const int64_t before = m.InstCount;
    // Resuming runs the machine inside the key event, so the breakpoint has to be armed before the
    // second Pause.
    debugger.SetDebugChecks(true);
    debugger.CountBreakOn = true;
    debugger.CountBreak = before + 25;
    QTest::keyClick(Picture(), Qt::Key_Pause);  // runs until the breakpoint stops it
    EXPECT_EQ(m.InstCount, before + 25);
    EXPECT_FALSE(Action("xS1")->isChecked());
    for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);
}

// A short tap's release often reaches no picture: F11 has just hidden the
// window it was pressed in, and the view it shows has no focus yet.  Each
// press acts all the same, running or paused.
TEST_F(GuiTest, EveryTapOfAWindowKeyActsWhereverItsReleaseWent) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        // Pauses in the second round only. The machine is still paused after the loop, which the
        // first Pause press below relies on.
        if (paused) Trigger("xS1");
        for (int tap = 0; tap < 3; ++tap) {
            // keyPress without keyRelease plays the lost release. A window that waited for the
            // release before taking the key again would fail within these taps.
            QTest::keyPress(Picture(), Qt::Key_F11);
            ASSERT_TRUE(windows.fullScreen->isVisible());
            QTest::keyPress(windows.fullScreen->Picture(), Qt::Key_F11);
            EXPECT_FALSE(windows.fullScreen->isVisible());
            EXPECT_TRUE(screen->isVisible());
        }
    }
    // Pause twice without a release between: it runs on, then pauses again.
    const int64_t before = m.InstCount;
    debugger.SetDebugChecks(true);
    debugger.CountBreakOn = true;
    debugger.CountBreak = before + 25;
    QTest::keyPress(Picture(), Qt::Key_Pause);  // runs until the breakpoint stops it
    EXPECT_EQ(m.InstCount, before + 25);
    EXPECT_FALSE(Action("xS1")->isChecked());
    // The press before had no release either, yet this one has to count as new, not as the same
    // key still held.
    QTest::keyPress(Picture(), Qt::Key_Pause);
    EXPECT_TRUE(Action("xS1")->isChecked());
}

}  // namespace
}  // namespace lumidrax

#include "main_window_test.moc"

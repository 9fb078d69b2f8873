// The floppy window: its drives, its list of disk images and loading one
// into drive A; start-up's "default.dsk".
#include "cards/floppy.h"
#include "gui/FloppyWindow.h"

#include <QLabel>
#include <QListWidget>
#include <cstdlib>

#include "gui/LumidraxApp.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Tests the floppy window over a folder with four files: a full image, one of a single byte, an
// empty one and a text file. The files are written before the window is built, so its first
// listing already has them. A double click on a name goes through the controller to the machine's
// floppy card, and the tests compare the drive's label with the bytes the card then holds. The
// start-up test stands apart from this and runs the whole application instead.
class FloppyWindowTest : public GuiTest {
   protected:
    std::unique_ptr<FloppyWindow> floppy;
    void SetUp() override {
        GuiTest::SetUp();
        dir.Write("Games.DSK", std::vector<uint8_t>(kDiskImageSize, 0x47));
        dir.Write("basic.dsk", {0x42});
        dir.Write("empty.dsk", {});
        dir.Write("notes.txt", {1});
        floppy = std::make_unique<FloppyWindow>(controller);
        floppy->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(floppy.get()));
    }
    QStringList Names() const {
        QStringList names;
        for (int k = 0; k < floppy->FileList()->count(); ++k) names << floppy->FileList()->item(k)->text();
        return names;
    }
    // Finds the row by its exact name and clicks in the middle of it. The rectangle of an item is
    // in the viewport's coordinates, so the events go to the viewport and not to the list itself.
    void DoubleClick(const QString& name) {
        QListWidget* list = floppy->FileList();
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(FloppyWindowTest, FixedWindowWithDriveAAndADisabledDriveB) {
    EXPECT_EQ(floppy->windowTitle(), "Floppy");
    const Qt::WindowFlags flags = floppy->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(floppy->minimumSize(), floppy->maximumSize());
    for (int drive : {0, 1}) EXPECT_EQ(floppy->DiskName(drive)->text(), "-") << drive;
    EXPECT_TRUE(floppy->Drive(0)->isEnabled());
    EXPECT_FALSE(floppy->Drive(1)->isEnabled());
    EXPECT_FALSE(floppy->Letter(1)->isEnabled());
    // The disabled drive is painted greyed.
    const QImage a = floppy->Drive(0)->grab().toImage(), b = floppy->Drive(1)->grab().toImage();
    // One pixel is compared, 8 from the right edge at half height, in a picture of each drive.
    EXPECT_NE(a.pixelColor(a.width() - 8, a.height() / 2), b.pixelColor(b.width() - 8, b.height() / 2));
}

TEST_F(FloppyWindowTest, ListsTheDiskImagesAndReadsTheFolderAgainWhenShown) {
    // The order ignores case: by character codes "Games.DSK" would come first, as capitals sort
    // before small letters. The ending is matched in either case too, and notes.txt is left out.
    EXPECT_EQ(Names(), (QStringList{"basic.dsk", "empty.dsk", "Games.DSK"}));
    floppy->hide();
    // Written while the window is hidden, so only a new reading at show can find it.
    dir.Write("new.dsk", {1});
    floppy->show();
    EXPECT_EQ(Names(), (QStringList{"basic.dsk", "empty.dsk", "Games.DSK", "new.dsk"}));
}

TEST_F(FloppyWindowTest, DoubleClickPutsTheDiskIntoDriveA) {
    DoubleClick("Games.DSK");
    EXPECT_EQ(floppy->DiskName(0)->text(), "Games.DSK");
    EXPECT_EQ(floppy->DiskName(1)->text(), "-");
    // The port gives the fill byte of Games.DSK straight after loading.
    EXPECT_EQ(m.ReadPort(0x13), 0x47);
    DoubleClick("basic.dsk");  // one byte: the rest of the image is empty
    EXPECT_EQ(floppy->DiskName(0)->text(), "basic.dsk");
    EXPECT_EQ(m.Floppy().DiskImages[0][0], 0x42);
    // This byte was 0x47 from the disk before, so the 0 shows that nothing of the old image is
    // left behind a shorter one.
    EXPECT_EQ(m.Floppy().DiskImages[0][1], 0);
    // An empty file is no disk: drive A keeps its disk and its name.
    DoubleClick("empty.dsk");
    EXPECT_EQ(floppy->DiskName(0)->text(), "basic.dsk");
    EXPECT_EQ(m.Floppy().DiskImages[0][0], 0x42);
    EXPECT_TRUE(host.messages.empty());
}

// Uses the plain fixture, as the window under test here is the one CreateWindows makes.
TEST_F(GuiTest, DiskLoadShowsTheFloppyWindow) {
    CreateWindows(windows, debugger, controller);
    ASSERT_NE(dynamic_cast<FloppyWindow*>(windows.floppy), nullptr);
    EXPECT_FALSE(windows.floppy->isVisible());
    Trigger("xdiskload");
    EXPECT_TRUE(windows.floppy->isVisible());
    EXPECT_EQ(windows.floppy->windowTitle(), "Floppy");
}

// Start-up puts "default.dsk" into drive A; without it the drive stays empty, silently.
TEST(FloppyStartUp, OpensDefaultDskAsDriveA) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present);
        TempDir dir, runtime;
        TestHost host;
        WriteTestRoms(dir);
        if (present) dir.Write("default.dsk", {0xD5, 0xAA});
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        {
            // The application has a scope of its own, so it is gone before the variable is unset
            // and the two folders are removed.
            LumidraxApp app(host, dir.path());
            ASSERT_TRUE(app.StartUp());
            const Machine& m = app.machine();
            EXPECT_EQ(m.Floppy().DiskImageLoads, present ? 1u : 0u);
            // Without the file the image has no bytes at all, rather than a disk full of zeros.
            // That is why byte 1 is read only when the file is present.
            EXPECT_EQ(m.Floppy().DiskImages[0].empty(), !present);
            if (present) {
                EXPECT_EQ(m.Floppy().DiskImages[0][1], 0xAA);
            }
            EXPECT_TRUE(host.messages.empty());
        }
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace lumidrax

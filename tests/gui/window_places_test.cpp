// Where windows come back: a position kept from the last run is brought
// wholly onto the screen it is shown on, and full screen gives the main
// window back its place.
#include <QSettings>
#include <initializer_list>

#include "gui/AppSettings.h"
#include "gui/FullScreenWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

class WindowPlacesTest : public GuiTest {
   protected:
    void SetUp() override {
        GuiTest::SetUp();
        QSettings("LUMIDRAX", "LUMIDRAX").clear();
        CreateWindows(windows, debugger, controller);
        screen->hide();
    }
    void TearDown() override { QSettings("LUMIDRAX", "LUMIDRAX").clear(); }

    // The settings as a run that left the window there, on that screen,
    // would have saved them.
    static void Keep(QWidget* window, QPoint at, const char* screenName) {
        window->winId();  // a window of its own, not on its parent's screen
        window->setScreen(ScreenNamed(screenName));
        window->move(at);
        QSettings("LUMIDRAX", "LUMIDRAX").setValue("Windows/" + window->objectName(), window->saveGeometry());
        window->move(0, 0);
    }
};

TEST_F(WindowPlacesTest, AKeptPositionOffTheScreenComesBackWhollyOnIt) {
    const QRect desk = ScreenNamed("Desk")->availableGeometry();
    const QRect laptop = ScreenNamed("Laptop")->availableGeometry();
    const struct {
        QPoint at;
        const char* screen;
    } cases[] = {
        {{-400, 100}, "Desk"},                             // most of it left of every screen
        {desk.bottomRight() - QPoint(25, 17), "Desk"},     // a 26 x 18 corner on the screen
        {laptop.topLeft() + QPoint(100, 750), "Laptop"},   // below the laptop's edge
        {laptop.topLeft() + QPoint(-30, -300), "Laptop"},  // above it, a little over the desk
    };
    for (QWidget* window :
         std::initializer_list<QWidget*>{screen.get(), windows.saa, windows.z80Monitor, windows.tools}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(window->objectName().toStdString() + " at " + std::to_string(c.at.x()) + ", " +
                         std::to_string(c.at.y()));
            Keep(window, c.at, c.screen);
            RestoreWindowPositions(windows);
            window->show();

            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->screen()->name() == c.screen; }))
                << window->screen()->name().toStdString();
            EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
                << window->frameGeometry().x() << ", " << window->frameGeometry().y() << " "
                << window->frameGeometry().width() << " x " << window->frameGeometry().height();
            window->hide();
        }
    }
}

// A zoom left on the desk is too large for the laptop: the window comes back
// at the largest zoom that fits there, and no larger than the screen.
TEST_F(WindowPlacesTest, AZoomKeptFromALargerScreenComesBackAsLargeAsFits) {
    const QScreen* laptop = ScreenNamed("Laptop");
    screen->SetZoom(3);
    Keep(screen.get(), laptop->availableGeometry().topLeft() + QPoint(40, 20), "Laptop");
    QSettings("LUMIDRAX", "LUMIDRAX").setValue("View/Zoom", 3);
    screen->SetZoom(1);
    RestoreWindowPositions(windows);
    EXPECT_EQ(screen->Zoom(), 1);
    EXPECT_TRUE(Action("xZoom1")->isChecked());
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen->screen() == laptop; }));
    EXPECT_TRUE(laptop->availableGeometry().contains(screen->frameGeometry()));
}

// Only what the menu offers is read back: a zoom of 1 to 3.
TEST_F(WindowPlacesTest, AKeptZoomOutsideTheMenuIsNotTaken) {
    for (const char* zoom : {"0", "4", "-2", "2x", ""}) {
        SCOPED_TRACE(zoom);
        screen->SetZoom(1);
        QSettings("LUMIDRAX", "LUMIDRAX").setValue("View/Zoom", zoom);
        RestoreWindowPositions(windows);
        EXPECT_EQ(screen->Zoom(), 1);
    }
    QSettings("LUMIDRAX", "LUMIDRAX").setValue("View/Zoom", "2");
    RestoreWindowPositions(windows);
    EXPECT_EQ(screen->Zoom(), 2);  // the desk has room for it
}

TEST_F(WindowPlacesTest, LeavingFullScreenPutsTheMainWindowBackWhereItWas) {
    const QPoint at = ScreenNamed("Laptop")->availableGeometry().topLeft() + QPoint(123, 45);
    screen->move(at);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    const QSize size = screen->size();
    Trigger("xFullsc");
    ASSERT_TRUE(windows.fullScreen->isVisible());
    EXPECT_EQ(windows.fullScreen->screen(), screen->screen());  // the view covers the window's own screen
    screen->move(0, 0);  // as a window manager may place a window shown again
    QTest::keyClick(windows.fullScreen->Picture(), Qt::Key_Escape);
    ASSERT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->pos(), at);
    EXPECT_EQ(screen->size(), size);
}

// Each window keeps its place under a name of its own; an older run's one
// nameless place is dropped.
TEST_F(WindowPlacesTest, EveryWindowIsKeptUnderItsOwnName) {
    QSettings("LUMIDRAX", "LUMIDRAX").setValue("Windows/", QByteArray("old"));
    SaveWindowPositions(windows);
    QSettings settings("LUMIDRAX", "LUMIDRAX");
    EXPECT_FALSE(settings.contains("Windows"));
    settings.beginGroup("Windows");
    const QStringList kept = settings.childKeys();
    for (const char* name : {"TScreen", "TTape", "TFloppy", "TPrint", "TSerial", "Fsaa", "CPUmon", "TVCmon", "asse",
                             "ErrorSim", "TTools", "Gamepad"})
        EXPECT_TRUE(kept.contains(name)) << name;
    EXPECT_FALSE(kept.contains(""));
}

}  // namespace
}  // namespace lumidrax

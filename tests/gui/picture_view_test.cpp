// The main window beyond the TVC's own: zoom and resizing, a sharp picture
// on HiDPI screens, the status bar, and tool windows that fit a small screen.
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <initializer_list>

#include "cards/floppy.h"
#include "gui/FullScreenWindow.h"
#include "gui/FloppyWindow.h"
#include "gui/TapeWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

void MoveMouse(QWidget* widget, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

int PenAddress(const Machine& m) { return m.lightPen.High * 256 + m.lightPen.Low; }

// A window system applies a window's new size in its own time.
template <class Done>
bool Eventually(Done done) {
    for (int k = 0; k < 250 && !done(); ++k) QTest::qWait(20);
    return done();
}

// Every TVC pixel of ScreenBits black or white, alternating like a chess board.
void ChessBoardPicture(Machine& m, Debugger& debugger) {
    debugger.ScreenRender = false;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const uint8_t v = (x + y) % 2 ? 0xFF : 0x00;
            uint8_t* px = &m.video.ScreenBits[static_cast<size_t>(y * 2048 + x * 4)];
            px[0] = px[1] = px[2] = v;
        }
}

TEST_F(GuiTest, ZoomScalesBorderPictureAndLightPen) {
    EXPECT_TRUE(Action("xZoom1")->isChecked());
    ChessBoardPicture(m, debugger);
    m.video.BorderLines.fill(0x0000FF);  // red
    screen->Redraw();
    for (int zoom : {2, 3, 1}) {
        SCOPED_TRACE(zoom);
        Trigger(("xZoom" + std::to_string(zoom)).c_str());
        EXPECT_EQ(screen->Zoom(), zoom);
        EXPECT_TRUE(Eventually([&] { return screen->centralWidget()->size() == QSize(575, 574) * zoom; }));
        for (int z = 1; z <= 3; ++z)
            EXPECT_EQ(Action(("xZoom" + std::to_string(z)).c_str())->isChecked(), z == zoom);
        EXPECT_EQ(screen->centralWidget()->size(), QSize(575, 574) * zoom);
        EXPECT_EQ(Picture()->geometry(), QRect(32 * zoom, 32 * zoom, 512 * zoom, 480 * zoom));

        // Nearest neighbour: each TVC pixel a zoom x zoom square, the border too.
        const QImage shot = screen->centralWidget()->grab().toImage();
        for (const QPoint tvc : {QPoint(0, 0), QPoint(1, 0), QPoint(37, 21), QPoint(511, 479)}) {
            const QRgb want = (tvc.x() + tvc.y()) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            for (int dy = 0; dy < zoom; ++dy)
                for (int dx = 0; dx < zoom; ++dx)
                    EXPECT_EQ(shot.pixel(32 * zoom + tvc.x() * zoom + dx, 32 * zoom + tvc.y() * zoom + dy), want);
        }
        EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(shot.pixel(575 * zoom - 1, 574 * zoom - 1), qRgb(255, 0, 0));

        // The pen reads the picture's own pixels: (100, 45) and (511, 479) at any zoom.
        MoveMouse(Picture(), QPointF(100 * zoom, 45 * zoom));
        EXPECT_EQ(PenAddress(m), 140);
        MoveMouse(Picture(), QPointF(511 * zoom, 479 * zoom));
        EXPECT_EQ(PenAddress(m), 1535);
    }
}

TEST_F(GuiTest, AResizedWindowKeepsThePicturesShape) {
    m.CrtcRegs[6] = 60;  // 480 lines
    screen->resize(screen->size() + QSize(425, 0));  // wider only: grey bars left and right
    EXPECT_TRUE(Eventually([&] { return screen->centralWidget()->size() == QSize(1000, 574); }));
    EXPECT_EQ(screen->ContentRect(), QRect(212, 0, 575, 574));
    EXPECT_EQ(Picture()->geometry(), QRect(212 + 32, 32, 512, 480));
    m.video.BorderLines.fill(0x0000FF);
    screen->Redraw();
    const QImage wide = screen->centralWidget()->grab().toImage();
    EXPECT_EQ(wide.pixel(100, 300), qRgb(64, 64, 64));
    EXPECT_EQ(wide.pixel(220, 300), qRgb(255, 0, 0));

    screen->resize(screen->size() + QSize(863 - 1000, 861 - 574));  // about 1.5 times the picture
    EXPECT_TRUE(Eventually([&] { return screen->centralWidget()->size() == QSize(863, 861); }));
    EXPECT_EQ(Picture()->geometry(), QRect(48, 48, 768, 720));
    MoveMouse(Picture(), QPointF(150, 67.5));
    EXPECT_EQ(PenAddress(m), 140);
}

// A HiDPI screen paints at twice the pixels: each picture pixel becomes a
// sharp 2 x 2 square, never a blend of its neighbours.
TEST_F(GuiTest, TwiceTheDevicePixelsGiveASharpPicture) {
    ChessBoardPicture(m, debugger);
    screen->Redraw();
    QImage device(QSize(575, 574) * 2, QImage::Format_RGB32);
    device.setDevicePixelRatio(2);
    screen->centralWidget()->render(&device);
    for (int y = 64; y < 64 + 960; y += 7)
        for (int x = 64; x < 64 + 1024; x += 5) {
            const int tvcX = (x - 64) / 2, tvcY = (y - 64) / 2;
            const QRgb want = (tvcX + tvcY) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            ASSERT_EQ(device.pixel(x, y), want) << x << ", " << y;
        }
}

TEST_F(GuiTest, FullScreenLightPenFollowsTheZoom) {
    Trigger("xZoom2");
    Trigger("xFullsc");
    FullScreenWindow& full = *windows.fullScreen;
    MoveMouse(full.Picture(), QPointF(full.Picture()->width() - 1, full.Picture()->height() - 1));
    EXPECT_EQ(PenAddress(m), 1535);  // (511, 479) of the TVC picture
    full.close();
}

TEST_F(GuiTest, StatusBarShowsSpeedPauseTapeAndDiskAndHides) {
    QStatusBar* bar = screen->statusBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Action("xStatusBar")->isChecked());
    auto* speed = Child<QLabel>("StatusSpeed");
    auto* tape = Child<QLabel>("StatusTape");
    auto* disk = Child<QLabel>("StatusDisk");
    screen->RefreshStatusBar();
    EXPECT_FALSE(tape->isVisible());
    EXPECT_FALSE(disk->isVisible());

    m.IoPorts[0x05] |= 0x40;  // tape motor on
    m.options.IoCards[0] = true;
    m.Floppy().DriveMotor[0] = 1;
    Trigger("xS1");  // "Pause"
    screen->RefreshStatusBar();
    EXPECT_EQ(speed->text(), "Paused");
    EXPECT_TRUE(tape->isVisible());
    EXPECT_TRUE(disk->isVisible());

    const QSize client = screen->centralWidget()->size();
    const int height = screen->height();
    Trigger("xStatusBar");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(screen->StatusBarShown());
    EXPECT_FALSE(Action("xStatusBar")->isChecked());
    EXPECT_TRUE(Eventually([&] { return screen->height() == height - bar->sizeHint().height(); }));
    EXPECT_EQ(screen->centralWidget()->size(), client);
    screen->SetStatusBarShown(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(Action("xStatusBar")->isChecked());
    EXPECT_TRUE(Eventually([&] { return screen->height() == height; }));
}

// Every window, its frame included, fits a laptop's 1366 x 768 screen, at
// one and at two pixels a point.
TEST_F(GuiTest, EveryWindowFitsTheScreen) {
    CreateWindows(windows, debugger, controller);
    for (const char* name : {"Laptop", "HiDPI"}) {
        SCOPED_TRACE(name);
        const QScreen* laptop = ScreenNamed(name);
        ASSERT_NE(laptop, nullptr) << "the screens of screens.json";
        const QRect room = laptop->availableGeometry();
        for (QWidget* window : std::initializer_list<QWidget*>{screen.get(), windows.tape, windows.floppy,
                                                               windows.hardwareMonitor, windows.z80Monitor,
                                                               windows.assembler, windows.print, windows.serial,
                                                               windows.saa, windows.errorSim, windows.tools}) {
            SCOPED_TRACE(window->objectName().toStdString());
            window->hide();
            window->move(room.topLeft());
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            EXPECT_TRUE(Eventually([&] { return window->screen() == laptop; }));
            EXPECT_LE(window->frameGeometry().width(), room.width());
            EXPECT_LE(window->frameGeometry().height(), room.height());
            window->hide();
        }
    }
}

// A zoom the screen has no room for is greyed: 2x and 3x on the laptop at
// either pixel ratio, none on the desk; a window moved over takes its
// screen's measure.
TEST_F(GuiTest, ZoomsThatDoNotFitTheScreenAreGreyed) {
    const struct {
        const char* screen;
        bool zoom2, zoom3;
    } cases[] = {{"Desk", true, true}, {"Laptop", false, false}, {"HiDPI", false, false}, {"Desk", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const QScreen* display = ScreenNamed(c.screen);
        ASSERT_NE(display, nullptr);
        screen->move(display->availableGeometry().topLeft());
        EXPECT_TRUE(Eventually([&] { return screen->screen() == display; }));
        EXPECT_TRUE(Action("xZoom1")->isEnabled());
        EXPECT_EQ(Action("xZoom2")->isEnabled(), c.zoom2);
        EXPECT_EQ(Action("xZoom3")->isEnabled(), c.zoom3);
        Trigger("xZoom2");  // a greyed item does nothing
        EXPECT_EQ(screen->Zoom(), c.zoom2 ? 2 : 1);
        Trigger("xZoom1");
    }
}

}  // namespace
}  // namespace lumidrax

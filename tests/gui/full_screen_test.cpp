#include <QScreen>

#include "gui/FullScreenWindow.h"
#include "machine/fullscreen_geometry.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// The view covers the main window's screen: here a laptop's.
void MoveToTheLaptop(QWidget& window) {
    window.move(ScreenNamed("Laptop")->availableGeometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() == ScreenNamed("Laptop"); }));
}

TEST_F(GuiTest, FullScreenViewShowsThePictureAndEscapeReturns) {
    MoveToTheLaptop(*screen);
    Trigger("xFullsc");
    ASSERT_NE(windows.fullScreen, nullptr);
    FullScreenWindow& full = *windows.fullScreen;
    EXPECT_TRUE(full.isVisible());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(full.windowTitle(), "TVC");
    EXPECT_TRUE(full.windowFlags() & Qt::FramelessWindowHint);
    full.Refresh();
    const QRect whole = full.screen()->geometry();
    EXPECT_EQ(full.geometry(), whole);
    const auto want = FullScreenPicture(whole.width(), whole.height(), 575, 574);
    EXPECT_EQ(full.Picture()->geometry(), QRect(want.left, want.top, want.width, want.height));
    EXPECT_EQ(full.Picture()->objectName(), "FPic1");

    // Keys go on to the matrix, the mouse to the light pen, scaled to Picture1.
    QTest::keyPress(full.Picture(), Qt::Key_A);
    EXPECT_EQ(m.KeyMatrix[4], 0x40);
    QTest::keyRelease(full.Picture(), Qt::Key_A);
    EXPECT_EQ(m.KeyMatrix[4], 0);
    const QPointF last(full.Picture()->width() - 1, full.Picture()->height() - 1);
    QMouseEvent move(QEvent::MouseMove, last, full.Picture()->mapToGlobal(last), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(full.Picture(), &move);
    EXPECT_EQ(m.lightPen.High * 256 + m.lightPen.Low, 23 * 64 + 63);  // (511, 479) on Picture1

    // The border fills the view around FPic1, which shows the picture.
    debugger.ScreenRender = false;
    for (size_t k = 0; k < 2048 * 480; k += 4) m.video.ScreenBits[k] = 0xC0;  // blue
    m.video.BorderLines.fill(0x0000FF);                                       // red
    screen->Redraw();
    const QImage shot = full.grab().toImage();
    const QRect pic = full.Picture()->geometry();
    ASSERT_GT(pic.top(), 0);
    EXPECT_EQ(shot.pixel(pic.center().x(), pic.top() - 1), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(pic.center()), qRgb(0, 0, 0xC0));
    EXPECT_EQ(shot.pixel(pic.right(), pic.bottom()), qRgb(0, 0, 0xC0));
    EXPECT_EQ(shot.pixel(pic.center().x(), pic.bottom() + 1), qRgb(255, 0, 0));

    QTest::keyClick(full.Picture(), Qt::Key_Escape);
    EXPECT_FALSE(full.isVisible());
    EXPECT_TRUE(screen->isVisible());
    for (uint8_t row : m.KeyMatrix) EXPECT_EQ(row, 0);

    Trigger("xFullsc");  // the view comes back as often as asked for
    EXPECT_TRUE(full.isVisible());
    full.close();  // a window manager's close acts as Escape
    EXPECT_TRUE(screen->isVisible());
}

// What the machine draws reaches the screen through the view's own timer:
// read from what the window system was given, not painted anew for the test.
TEST_F(GuiTest, FullScreenViewRepaintsWhatTheMachineDraws) {
    m.CrtcRegs[6] = 60;     // 480 lines
    m.IoPorts[0x06] = 2;    // 16 colours: a byte is two pixels of 4
    MoveToTheLaptop(*screen);
    Trigger("xFullsc");
    FullScreenWindow& full = *windows.fullScreen;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
    auto* timer1 = full.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer1, nullptr);
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(timer1->interval(), 18);
    const QPoint centre = full.Picture()->geometry().center();
    auto shownAtCentre = [&] {
        return full.screen()->grabWindow(full.winId()).toImage().pixel(centre);
    };
    auto fillPage = [&](uint8_t byte) {
        std::fill_n(&m.MemoryImage[kVideoPageBase[(m.IoPorts[0x0F] >> 4) & 3]], 0x4000, byte);
        screen->Redraw();
    };
    const std::pair<uint8_t, QRgb> pictures[] = {{0xFF, qRgb(255, 255, 255)}, {0x0C, qRgb(128, 0, 0)},
                                                 {0x03, qRgb(0, 0, 128)}};
    for (const auto& [byte, colour] : pictures) {
        fillPage(byte);
        for (int k = 0; k < 250 && shownAtCentre() != colour; ++k) QTest::qWait(20);
        EXPECT_EQ(QColor(shownAtCentre()), QColor(colour)) << int{byte};
    }
}

}  // namespace
}  // namespace lumidrax

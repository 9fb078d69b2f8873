#include "gui/FullScreenWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QPaintEvent>
#include <QTimer>

#include "gui/MainWindow.h"
#include "machine/fullscreen_geometry.h"
#include "gui/qt_keys.h"

namespace lumidrax {

namespace {
constexpr int kRefreshMs = 18;
constexpr int kVkEscape = 27;
}  // namespace

void FullPicture::keyPressEvent(QKeyEvent* e) {
    const int vk = VirtualKeyFromEvent(*e);
    if (vk == kVkEscape)
        screen_.LeaveFullScreen();
    else
        screen_.KeyDown(vk, e->isAutoRepeat());
}

void FullPicture::mouseMoveEvent(QMouseEvent* e) {
    const QSize main = screen_.PictureGeometry().size();
    const auto p =
        ToMainPicture(e->position().x(), e->position().y(), main.width(), main.height(), width(), height());
    screen_.PenMove(p.x, p.y);
}

FullScreenWindow::FullScreenWindow(MainWindow& screen) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), screen_(screen) {
    setObjectName("FScreen");
    setWindowTitle("TVC");
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_ = new FullPicture(screen, this);
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setTimerType(Qt::PreciseTimer);
    connect(timer1_, &QTimer::timeout, this, [this] { Refresh(); });
}

QWidget* FullScreenWindow::Picture() const { return picture_; }

void FullScreenWindow::Enter() {
    if (QScreen* own = screen_.screen()) setScreen(own);  // the main window's screen, of several
    Refresh();
    showFullScreen();
    raise();
    activateWindow();
    picture_->setFocus();
    timer1_->start(kRefreshMs);
}

void FullScreenWindow::Leave() {
    timer1_->stop();
    hide();
}

void FullScreenWindow::Refresh() {
    const auto r = FullScreenPicture(width(), height(), MainWindow::kClientWidth, MainWindow::kClientHeight);
    const QRect pictureRect(r.left, r.top, r.width, r.height);
    if (picture_->geometry() != pictureRect) picture_->setGeometry(pictureRect);
    const QRect whole = screen()->geometry();
    if (geometry() != whole) setGeometry(whole);
    // The copies: what changed in the main window since the last refresh.
    const MainWindow::Damage damage = screen_.TakeFullScreenDamage();
    if (damage.border) update();  // FPic1 is opaque: this repaints the border around it only
    if (damage.endLine > damage.firstLine)
        picture_->update(screen_.LinesOn(*picture_, damage.firstLine, damage.endLine));
}

// The border stretched over the whole view.  The main picture is not copied
// under FPic1: stretched to the window's scale it is larger than FPic1 and
// its edges would show around it as a second picture.
void FullScreenWindow::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    screen_.PaintBorder(p, rect(), e->rect());
}

// Closed by the window manager: the same as Escape.
void FullScreenWindow::closeEvent(QCloseEvent* e) {
    e->accept();
    screen_.LeaveFullScreen();
}

}  // namespace lumidrax

#include "gui/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <iterator>

namespace lumidrax {

namespace {

// What a window manager's title bar and frame take around a window.
constexpr int kFrameWidth = 16, kFrameHeight = 40;

// Sizes the window to its controls, as far as the screen allows, at every show.
class ScreenFit : public QObject {
   public:
    ScreenFit(QWidget* window, QScrollArea* area) : QObject(window), window_(window), area_(area) {
        window->installEventFilter(this);
    }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) Fit();
        return QObject::eventFilter(watched, event);
    }

   private:
    void Fit() {
        QWidget* content = area_->widget();
        if (content->layout()) content->layout()->activate();
        const QSize wanted = content->sizeHint().expandedTo(content->minimumSize());
        const QScreen* screen = ScreenOf(window_);
        const QSize room = screen ? screen->availableGeometry().size() - FrameExtra(window_) : wanted;
        const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QSize size = wanted;
        if (size.height() > room.height()) size = QSize(size.width() + bar, room.height());
        if (size.width() > room.width()) size = QSize(room.width(), std::min(size.height() + bar, room.height()));
        window_->setFixedSize(size);
        PlaceOnScreen(window_);  // the size may have grown past the screen's edge
    }

    QWidget* window_;
    QScrollArea* area_;
};

// Brings its window onto the screen at every show.
class KeepOnScreenFilter : public QObject {
   public:
    explicit KeepOnScreenFilter(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) PlaceOnScreen(window_);
        return QObject::eventFilter(watched, event);
    }

   private:
    QWidget* window_;
};

int Distance(const QRect& area, QPoint point) {
    const int dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const int dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx + dy;
}

// The nearest value to `at` that keeps [at, at + length) inside [low, high];
// a length beyond the range starts at low, so the title bar stays in reach.
int Clamp(int at, int length, int low, int high) { return std::max(low, std::min(at, high - length)); }

}  // namespace

QSize FrameExtra(const QWidget* window) {
    const QSize reported = window->frameGeometry().size() - window->geometry().size();
    return reported.expandedTo(QSize(kFrameWidth, kFrameHeight));
}

QScreen* ScreenFor(const QRect& frame) {
    if (QScreen* under = QGuiApplication::screenAt(frame.center())) return under;
    QScreen* nearest = QGuiApplication::primaryScreen();
    int best = INT_MAX;
    for (QScreen* screen : QGuiApplication::screens()) {
        const int distance = Distance(screen->availableGeometry(), frame.center());
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

// By the position, not QWidget::screen(): a hidden window moved to another
// screen learns of it only once the window system has shown it there.
QScreen* ScreenOf(const QWidget* window) {
    return ScreenFor(QRect(window->pos(), window->size() + FrameExtra(window)));
}

void PlaceOnScreen(QWidget* window) {
    if (!window->testAttribute(Qt::WA_Moved)) return;
    const QScreen* screen = ScreenOf(window);
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QSize frame = FrameExtra(window);
    if (window->minimumSize() != window->maximumSize()) {
        const QSize fitting = window->size().boundedTo(room.size() - frame).expandedTo(window->minimumSize());
        if (fitting != window->size()) window->resize(fitting);
    }
    const QSize outer = window->size() + frame;
    const QPoint at(Clamp(window->x(), outer.width(), room.left(), room.right() + 1),
                    Clamp(window->y(), outer.height(), room.top(), room.bottom() + 1));
    if (at != window->pos()) window->move(at);
}

void KeepOnScreen(QWidget* window) { new KeepOnScreenFilter(window); }

void PlaceBeside(QWidget* window, const QWidget& other) {
    const QScreen* screen = ScreenOf(&other);
    if (!screen) return;
    window->adjustSize();
    const QRect room = screen->availableGeometry();
    const QRect beside(other.pos(), other.size() + FrameExtra(&other));
    const QSize outer = window->size() + FrameExtra(window);
    // Each place keeps to its side of the other window and slides along it to stay on the screen.
    const int alongY = Clamp(beside.top(), outer.height(), room.top(), room.bottom() + 1);
    const int alongX = Clamp(beside.left(), outer.width(), room.left(), room.right() + 1);
    const QPoint places[] = {{beside.right() + 1, alongY},
                             {beside.left() - outer.width(), alongY},
                             {alongX, beside.bottom() + 1},
                             {alongX, beside.top() - outer.height()}};
    const QPoint* chosen = std::find_if(std::begin(places), std::end(places),
                                        [&](QPoint at) { return room.contains(QRect(at, outer)); });
    window->move(chosen != std::end(places) ? *chosen : places[0]);
    PlaceOnScreen(window);
}

QWidget* ScrollableContent(QWidget* window) {
    auto* area = new QScrollArea(window);
    area->setObjectName("ScrollArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    auto* content = new QWidget(area);
    content->setObjectName("Content");
    area->setWidget(content);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    new ScreenFit(window, area);
    return content;
}

}  // namespace lumidrax

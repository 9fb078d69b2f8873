/*
 * Puts a window's controls into a scroll area and fixes the window's size when it is shown.
 * ScrollableContent builds the area and returns its still empty content widget; the event filter
 * it leaves on the window does the measuring later, at the show event, because the caller fills
 * the content only after the call.
 */
#include "gui/ScreenFit.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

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
        // Without this the size hint could still be that of a layout not yet worked out.
        if (content->layout()) content->layout()->activate();
        const QSize wanted = content->sizeHint().expandedTo(content->minimumSize());
        const QScreen* screen = window_->screen();
        const QSize room =
            screen ? screen->availableGeometry().size() - QSize(kFrameWidth, kFrameHeight) : wanted;
        const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QSize size = wanted;
        // A cut height needs a vertical scroll bar, whose width is added so that it covers no
        // controls. On a 1920 x 768 screen the room is 1904 x 728; content of 800 x 1000 with a 16
        // pixel bar gives 816 x 728.
        if (size.height() > room.height()) size = QSize(size.width() + bar, room.height());
        if (size.width() > room.width()) size = QSize(room.width(), std::min(size.height() + bar, room.height()));
        window_->setFixedSize(size);
    }

    QWidget* window_;
    QScrollArea* area_;
};

}  // namespace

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

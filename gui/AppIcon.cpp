/*
 * Paints the icon with QPainter once per pixel size and gathers the pixmaps in one QIcon, so each
 * listed size is drawn for itself rather than scaled from another.
 */
#include "gui/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace lumidrax {

namespace {
// A small TV screen: dark grey case, a blue picture crossed by the machine's
// colour bars, and the letters TVC.
QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined; the corners outside the rounded case would show them.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The layout is a 16 by 16 grid: one unit is 1 pixel at size 16 and 3 at size 48.
    const double u = size / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    p.drawRoundedRect(QRectF(0, 0, size, size), 3 * u, 3 * u);
    const QRectF screen(2 * u, 2 * u, 12 * u, 9 * u);
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(screen);
    const QColor bars[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 255, 255), QColor(255, 255, 0)};
    // Bars take rows 1, 3, 5 and 7 of the screen's nine, leaving blue above, between and below.
    for (int k = 0; k < 4; ++k) {
        p.setBrush(bars[k]);
        p.drawRect(QRectF(screen.left(), screen.top() + (1 + 2 * k) * u, screen.width(), u));
    }
    QFont font;
    font.setBold(true);
    font.setPixelSize(static_cast<int>(4 * u));
    p.setFont(font);
    p.setPen(QColor(224, 224, 224));
    p.drawText(QRectF(0, 11 * u, size, 5 * u), Qt::AlignCenter, "TVC");
    return pixmap;
}
}  // namespace

// QPixmap needs a live QGuiApplication, so this cannot run before one is constructed.
QIcon LumidraxIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(IconPixmap(size));
    return icon;
}

}  // namespace lumidrax

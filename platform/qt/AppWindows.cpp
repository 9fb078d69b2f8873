#include "platform/qt/AppWindows.h"

#include <QWidget>

namespace lumidrax {

void CreateWindows(AppWindows&, Machine&) {}

void ShowWindow(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lumidrax

/*
 * Creates the tool and device windows around one machine and brings a chosen window to the front.
 * windows.screen is handed to each constructor, so it must be set before CreateWindows runs.
 */
#include "platform/qt/AppWindows.h"

#include <QWidget>

#include "cards/TPrint.h"
#include "frontend/TScreen.h"
#include "machine/TTape.h"

#include "tools/CPUmon.h"
#include "tools/asse.h"

namespace lumidrax {

void CreateWindows(AppWindows& windows, Machine& machine) {
    windows.cpuMon = new CPUmon(machine, windows, windows.screen);
    windows.asse = new asse(machine, windows.screen);
    windows.tape = new TTape(machine, windows, windows.screen);
    windows.print = new TPrint(machine, windows.screen);
}

void ShowWindow(QWidget* window) {
    // A null window is ignored, so callers need not check for one.
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lumidrax

/*
 * Makes the tool windows as children of the main window and stores their pointers in the table the
 * rest of the program finds them by. windows.screen must be set first, because each constructor
 * here receives it as the parent.
 */
#include "gui/AppWindows.h"

#include <QWidget>

#include "gui/Fsaa.h"
#include "gui/TFloppy.h"
#include "gui/TPrint.h"
#include "gui/TSerial.h"
#include "gui/TScreen.h"
#include "gui/TTape.h"
#include "gui/CPUmon.h"
#include "gui/ErrorSim.h"
#include "gui/TTools.h"
#include "gui/TVCmon.h"
#include "gui/asse.h"

namespace lumidrax {

void CreateWindows(AppWindows& windows, Machine& machine, MachineController& controller) {
    windows.cpuMon = new CPUmon(machine, controller, windows.screen);
    windows.asse = new asse(machine, windows.screen);
    windows.tape = new TTape(machine, windows, windows.screen);
    windows.print = new TPrint(machine, windows.screen);
    windows.tvcMon = new TVCmon(machine, windows.screen);
    windows.errorSim = new ErrorSim(machine, windows.screen);
    windows.tools = new TTools(windows.screen);
    windows.floppy = new TFloppy(machine, windows.screen);
    windows.saa = new Fsaa(machine, windows.screen);
    windows.serial = new TSerial(machine, windows.screen);  // its timer is the serial pump
}

void ShowWindow(QWidget* window) {
    if (!window) return;
    window->show();
    // show() does nothing for a window that is already open behind others, so it is also raised
    // and activated.
    window->raise();
    window->activateWindow();
}

}  // namespace lumidrax

/*
 * Makes the tool windows and stores each pointer in the shared AppWindows, where other code finds
 * them; ShowWindow then puts one in front of the user. Each window gets windows.screen as its Qt
 * parent, so that pointer has to be set before CreateWindows runs.
 */
#include "gui/AppWindows.h"

#include <QWidget>

#include "gui/AssemblerWindow.h"
#include "gui/BankToolWindow.h"
#include "gui/ErrorSimulatorWindow.h"
#include "gui/FloppyWindow.h"
#include "gui/GamepadWindow.h"
#include "gui/HardwareMonitorWindow.h"
#include "gui/MainWindow.h"
#include "gui/PrinterWindow.h"
#include "gui/SaaCardWindow.h"
#include "gui/SerialWindow.h"
#include "gui/TapeWindow.h"
#include "gui/Z80MonitorWindow.h"

namespace lumidrax {

void CreateWindows(AppWindows& windows, Debugger& debugger, MachineController& controller) {
    windows.z80Monitor = new Z80MonitorWindow(controller, debugger, windows.screen);
    windows.assembler = new AssemblerWindow(controller, windows.screen);
    // The tape window also takes the whole set, which is still being filled: pointers assigned
    // further down are not set yet while its constructor runs, so it can use them only later.
    windows.tape = new TapeWindow(controller, windows, windows.screen);
    windows.print = new PrinterWindow(controller, windows.screen);
    windows.hardwareMonitor = new HardwareMonitorWindow(controller, windows.screen);
    windows.errorSim = new ErrorSimulatorWindow(controller, windows.screen);
    windows.tools = new BankToolWindow(windows.screen);
    windows.floppy = new FloppyWindow(controller, windows.screen);
    windows.saa = new SaaCardWindow(controller, windows.screen);
    windows.serial = new SerialWindow(controller, windows.screen);  // its timer is the serial pump
    windows.gamepad = new GamepadWindow(controller, windows.screen);
}

void ShowWindow(QWidget* window) {
    if (!window) return;
    // show() does not restack a window that is already visible, so raise() and activateWindow()
    // follow to bring it up and ask for the keyboard.
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lumidrax

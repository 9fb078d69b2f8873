#include "gui/AppWindows.h"

#include <QWidget>

#include "gui/SaaCardWindow.h"
#include "gui/FloppyWindow.h"
#include "gui/PrinterWindow.h"
#include "gui/SerialWindow.h"
#include "gui/MainWindow.h"
#include "gui/TapeWindow.h"
#include "gui/Z80MonitorWindow.h"
#include "gui/ErrorSimulatorWindow.h"
#include "gui/BankToolWindow.h"
#include "gui/HardwareMonitorWindow.h"
#include "gui/AssemblerWindow.h"

namespace lumidrax {

void CreateWindows(AppWindows& windows, Machine& machine, Debugger& debugger, MachineController& controller) {
    windows.cpuMon = new Z80MonitorWindow(controller, debugger, windows.screen);
    windows.assembler = new AssemblerWindow(controller, windows.screen);
    windows.tape = new TapeWindow(machine, windows, windows.screen);
    windows.print = new PrinterWindow(machine, windows.screen);
    windows.tvcMon = new HardwareMonitorWindow(controller, windows.screen);
    windows.errorSim = new ErrorSimulatorWindow(controller, windows.screen);
    windows.tools = new BankToolWindow(windows.screen);
    windows.floppy = new FloppyWindow(machine, windows.screen);
    windows.saa = new SaaCardWindow(controller, windows.screen);
    windows.serial = new SerialWindow(machine, windows.screen);  // its timer is the serial pump
}

void ShowWindow(QWidget* window) {
    if (!window) return;
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lumidrax

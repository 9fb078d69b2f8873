// The program's windows: where each one is made and how the others find it.
//
// Every window class of LUMIDRAX has one pointer here.  CreateWindows()
// (AppWindows.cpp) makes them all at start-up, before the main window is
// shown; a window lives for the whole run (closing a tool window only hides
// it) and is owned by Qt through its parent, the main window.  The main
// window's "Media" and "View" items show the window whose pointer is set and
// do nothing while it is still null, so a new window needs only:
//   1. its pointer's type below changed from QWidget to its class (and its
//      header included in AppWindows.cpp),
//   2. one line in CreateWindows() that makes it.
// Windows that run, step or stop the machine do it through the
// MachineController and connect to its signals.
#pragma once

class QWidget;

namespace lumidrax {

class Debugger;
class Machine;
class MachineController;
class MainWindow;
class FullScreenWindow;
class FloppyWindow;
class TapeWindow;

struct AppWindows {
    MainWindow* screen = nullptr;            // the main window
    FullScreenWindow* fullScreen = nullptr;  // made by "FullScreen" on first use
    TapeWindow* tape = nullptr;              // "Tape Load"
    FloppyWindow* floppy = nullptr;          // "Disk Load"
    QWidget* hardwareMonitor = nullptr;      // HardwareMonitorWindow, "TVC monitor"
    QWidget* z80Monitor = nullptr;           // Z80MonitorWindow, "Z80 monitor"
    QWidget* assembler = nullptr;            // AssemblerWindow, "Assembler"
    QWidget* print = nullptr;                // PrinterWindow, "Printer"
    QWidget* serial = nullptr;               // SerialWindow, "Serial"
    QWidget* saa = nullptr;                  // SaaCardWindow, "SAA1099"
    QWidget* errorSim = nullptr;             // ErrorSimulatorWindow, "ErrorSim"
    QWidget* tools = nullptr;                // BankToolWindow, "Tools"
    QWidget* gamepad = nullptr;              // GamepadWindow, "Gamepad"
};

// Makes every tool window, owned by the main window (windows.screen).
void CreateWindows(AppWindows& windows, Debugger& debugger, MachineController& controller);

// Shows a window and brings it to the front; nothing for a null one.
void ShowWindow(QWidget* window);

}  // namespace lumidrax

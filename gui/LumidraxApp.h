// The LUMIDRAX program: its machine, its windows and its start-up.
//
//   QApplication qt(argc, argv);
//   QtHost host;
//   LumidraxApp app(host);
//   if (!app.StartUp()) return app.ExitStatus();
//   return app.RunToEnd();
//
// Start-up steps of units that come later (media, shared blocks, companion
// programs, the card windows) go into StartUp() in their place; what the
// program closes at its end goes into the destructor.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/Machine.h"
#include "ipc/hand_over.h"
#include "ipc/instance_lock.h"
#include "gui/AppWindows.h"
#include "gui/MachineController.h"
#include "platform/gamepad/gamepads.h"
#include "tools/debugger.h"

class QSocketNotifier;

namespace lumidrax {

class CloseOnTerminationSignals;
class MainWindow;

class LumidraxApp {
   public:
    // workingDir: where every file of the machine is named ("" = the current folder).
    explicit LumidraxApp(Host& host, std::filesystem::path workingDir = {});
    ~LumidraxApp();

    // Everything before the run: false when the program ends at once.
    // From here on SIGTERM, SIGINT and SIGHUP close the main window, so the
    // program ends as cleanly as when its user closes it.  While another
    // copy runs, file (or none) is handed to it and this start ends quietly;
    // only a copy that cannot be reached gets the refusal.  The copy that
    // runs opens a file handed to it as a drop does and comes to the front.
    bool StartUp(const std::filesystem::path& file = {});
    // The monitor's "Run", then window events until the program ends;
    // returns the exit status.
    int RunToEnd();
    int ExitStatus() const { return exitStatus_; }
    // Said after the message of a system ROM image missing at start-up.
    void SetRomHint(std::string hint) { romHint_ = std::move(hint); }

    const Machine& machine() const { return machine_; }
    Debugger& debugger() { return debugger_; }
    MachineController& controller() { return controller_; }
    AppWindows& windows() { return windows_; }
    Gamepads& gamepads() { return gamepads_; }
    MainWindow& screen() { return *screen_; }

   private:
    Machine machine_;
    Debugger debugger_{machine_};  // the Z80 monitor's, beside the machine
    MachineController controller_;
    Gamepads gamepads_;  // read by the controller at each frame end
    InstanceLock lock_;
    HandOverListener handOver_;  // goes before the lock that makes it this copy's
    std::unique_ptr<QSocketNotifier> handOverReady_;
    std::unique_ptr<CloseOnTerminationSignals> termination_;
    AppWindows windows_;
    std::unique_ptr<MainWindow> screen_;
    std::string romHint_;
    int exitStatus_ = 0;
    bool inEventLoop_ = false;  // QApplication::exec() runs
};

// A display that shows 24-bit colour or more: what the picture's 32-bit
// pixels need (the fourth byte is padding).
bool TrueColourDisplay(int bitsPerPixel);

}  // namespace lumidrax

// MachineController: the one place where the windows start and stop the
// machine.  The run loop runs on the window thread and lets window events
// run at every frame end, so Run() returns only when the machine has
// stopped or the program ends; a command arriving meanwhile acts between
// two frames.
//
//   MachineController controller(machine);
//   host.controller = &controller;           // the run loop's signals
//   QObject::connect(&controller, &MachineController::stopped, ...);
//   controller.Run();
#pragma once

#include <QObject>

namespace lumidrax {

class Machine;

class MachineController : public QObject {
    Q_OBJECT

   public:
    explicit MachineController(Machine& machine, QObject* parent = nullptr);

    // The run loop until the machine stops or the program ends.
    void Run();
    // Exactly one instruction (after a pending request's acceptance).
    void Step();
    // The running machine stops after its current instruction.
    void Stop();
    // Processor and port latches; RAM keeps its contents.
    void Reset();
    // An interrupt request, only while interrupts are enabled.
    void Int();
    void Nmi();

   signals:
    // Run() is about to enter the run loop.
    void started();
    // The run loop has left with the machine stopped.
    void stopped();
    // The machine's state changed enough for the monitor to show it again.
    void redrawWanted();
    // The run loop has left because the program ends.
    void ended();

   private:
    void Enter();

    Machine& m_;
};

}  // namespace lumidrax

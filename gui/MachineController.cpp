#include "gui/MachineController.h"

#include "core/Machine.h"

namespace lumidrax {

MachineController::MachineController(Machine& machine, QObject* parent) : QObject(parent), m_(machine) {}

void MachineController::Run() {
    emit started();
    m_.RunState = 1;
    Enter();
}

void MachineController::Step() {
    m_.RunState = 0;  // one pass, then the loop leaves
    Enter();
}

void MachineController::Stop() { m_.RunState = 0; }

void MachineController::Reset() {
    m_.CpuReset();
    m_.ResetIoState();
    emit redrawWanted();
}

void MachineController::Int() {
    if (m_.CpuState.IFF1 == 1) m_.IntRequest = true;
}

void MachineController::Nmi() { m_.NmiRequest = true; }

// The loop itself signals stopped() and redrawWanted() through the host.
void MachineController::Enter() {
    if (m_.RunLoop() == RunResult::EndProgram) emit ended();
}

}  // namespace lumidrax

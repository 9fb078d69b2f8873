#include "tools/debugger.h"

#include "core/Machine.h"

namespace lumidrax {

Debugger::~Debugger() { SetDebugChecks(false); }

void Debugger::SetDebugChecks(bool on) {
    if (on)
        machine_.Observer = this;
    else if (DebugChecks())
        machine_.Observer = nullptr;
}

bool Debugger::DebugChecks() const { return machine_.Observer == this; }

// PC already points at the next instruction, so an address breakpoint stops before it runs.
void Debugger::AfterPass(Machine& machine) {
    if (AddressBreakOn && AddressBreak == machine.CpuState.PC) {
        machine.RunState = 0;
        machine.host.MonitorRedraw();
    }
    if (CountBreakOn && CountBreak == machine.InstCount) {
        machine.RunState = 0;
        machine.host.MonitorRedraw();
    }
}

}  // namespace lumidrax

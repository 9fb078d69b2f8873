// The ED group for the out-of-line callers; the run loop inlines the same code.
#include "core/group_ed.h"

namespace lumidrax {

void Machine::RunEd() {
    MachineRegisters s(*this);
    ExecuteEd(s);
}

}  // namespace lumidrax

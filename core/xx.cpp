// The unprefixed group for a single step; the run loop inlines the same switch.
#include "core/xx.h"

namespace lumidrax {

void Machine::xx() {
    MachineRegisters s(*this);
    ExecuteUnprefixed(s);
}

}  // namespace lumidrax

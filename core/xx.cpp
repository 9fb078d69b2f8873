// The unprefixed group for the out-of-line callers; the run loop inlines the same switch.
#include "core/xx.h"

namespace lumidrax {

void Machine::xx() {
    MachineRegisters s(*this);
    ExecuteUnprefixed(s);
}

}  // namespace lumidrax

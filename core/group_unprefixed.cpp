// The unprefixed group for the out-of-line callers; the run loop inlines the same switch.
#include "core/group_unprefixed.h"

namespace lumidrax {

void Machine::RunUnprefixed() {
    MachineRegisters s(*this);
    ExecuteUnprefixed(s);
}

}  // namespace lumidrax

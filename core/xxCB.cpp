// The CB group for the out-of-line callers; the run loop inlines the same switch.
#include "core/xxCB.h"

namespace lumidrax {

void Machine::xxCB() {
    MachineRegisters s(*this);
    ExecuteCb(s);
}

}  // namespace lumidrax

// The CB group for the out-of-line callers; the run loop inlines the same switch.
#include "core/group_cb.h"

namespace lumidrax {

void Machine::RunCb() {
    MachineRegisters s(*this);
    ExecuteCb(s);
}

}  // namespace lumidrax

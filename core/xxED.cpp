// The ED group for the out-of-line callers; the run loop inlines the same code.
#include "core/xxED.h"

namespace lumidrax {

void Machine::xxED() {
    MachineRegisters s(*this);
    ExecuteEd(s);
}

}  // namespace lumidrax

// The DD and FD groups for the out-of-line callers; the run loop inlines the same code.
#include "core/xxDD.h"

namespace lumidrax {

void Machine::xxDD() {
    MachineRegisters s(*this);
    ExecuteIndex<IndexRegister::IX>(s);
}

void Machine::xxFD() {
    MachineRegisters s(*this);
    ExecuteIndex<IndexRegister::IY>(s);
}

}  // namespace lumidrax

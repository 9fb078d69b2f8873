// The DD and FD groups for the out-of-line callers; the run loop inlines the same code.
#include "core/group_index.h"

namespace lumidrax {

void Machine::RunIx() {
    MachineRegisters s(*this);
    ExecuteIndex<IndexRegister::IX>(s);
}

void Machine::RunIy() {
    MachineRegisters s(*this);
    ExecuteIndex<IndexRegister::IY>(s);
}

}  // namespace lumidrax

// The DDCB and FDCB groups for the out-of-line callers; the run loop inlines the same code.
#include "core/group_index_cb.h"

namespace lumidrax {

void Machine::RunIxCb() {
    MachineRegisters s(*this);
    ExecuteIndexBits<IndexRegister::IX>(s);
}

void Machine::RunIyCb() {
    MachineRegisters s(*this);
    ExecuteIndexBits<IndexRegister::IY>(s);
}

}  // namespace lumidrax

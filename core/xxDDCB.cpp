// The DDCB and FDCB groups for the out-of-line callers; the run loop inlines the same code.
#include "core/xxDDCB.h"

namespace lumidrax {

void Machine::xxDDCB() {
    MachineRegisters s(*this);
    ExecuteIndexBits<IndexRegister::IX>(s);
}

void Machine::xxFDCB() {
    MachineRegisters s(*this);
    ExecuteIndexBits<IndexRegister::IY>(s);
}

}  // namespace lumidrax

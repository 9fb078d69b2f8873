// The disassembler: instruction text for an address.
#include "core/Machine.h"

namespace lumidrax {

std::string Machine::Disassemble(int) { return {}; }

}  // namespace lumidrax

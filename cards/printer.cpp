// The printer on the parallel port.
#include "core/Machine.h"

namespace lumidrax {

void Machine::Senddata(int&) {}

}  // namespace lumidrax

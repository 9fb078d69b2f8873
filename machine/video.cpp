// The video display: border colour changes.
#include "core/Machine.h"

namespace lumidrax {

void Machine::BorderSet(int) {}

}  // namespace lumidrax

// The light pen's frame-end refresh.
#include "core/Machine.h"

namespace lumidrax {

void Machine::LPENRefresh() {}

}  // namespace lumidrax

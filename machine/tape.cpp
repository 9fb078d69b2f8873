// The cassette interface: input level and output edges.
#include "core/Machine.h"

namespace lumidrax {

int Machine::TapeInputLevel() { return 0; }
void Machine::TapeOutputEdge() {}

}  // namespace lumidrax

// The SAA1099 sound card.
#include "core/Machine.h"

namespace lumidrax {

void Machine::SaaWrite(int, int) {}
void Machine::SaaFrameUpdate() {}

}  // namespace lumidrax

// The sound generator's frame update.
#include "core/Machine.h"

namespace lumidrax {

void Machine::SoundFrameUpdate() {}

}  // namespace lumidrax

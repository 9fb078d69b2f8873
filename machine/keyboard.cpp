// The keyboard matrix.
#include "core/Machine.h"

namespace lumidrax {

Machine::KeyCommand Machine::KeyDown(int) { return KeyCommand::None; }
void Machine::KeyUp(int) {}

}  // namespace lumidrax

#include "core/Machine.h"
namespace lumidrax {
void Machine::xxCB() { MissingOP(); }
}  // namespace lumidrax

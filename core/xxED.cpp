#include "core/Machine.h"
namespace lumidrax {
void Machine::xxED() { MissingOP(); }
}  // namespace lumidrax

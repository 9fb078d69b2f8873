#include "core/Machine.h"
namespace lumidrax {
void Machine::xxDD() { MissingOP(); }
void Machine::xxFD() { MissingOP(); }
}  // namespace lumidrax

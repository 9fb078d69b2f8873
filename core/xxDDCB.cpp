#include "core/Machine.h"
namespace lumidrax {
void Machine::xxDDCB() { MissingOP(); }
void Machine::xxFDCB() { MissingOP(); }
}  // namespace lumidrax

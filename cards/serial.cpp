// The serial card.
#include "core/Machine.h"

namespace lumidrax {

void Machine::SerialDataWrite(int) {}
uint8_t Machine::SerialDataRead() { return 0xFF; }
uint8_t Machine::SerialStatusRead() { return 0xFF; }

}  // namespace lumidrax

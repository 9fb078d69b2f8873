// The floppy-disk controller card.
#include "core/Machine.h"

namespace lumidrax {

void Machine::FdcWrite(int, int) {}
uint8_t Machine::FdcRead(int) { return 0xFF; }

}  // namespace lumidrax

// "Memory dump": the four RAM banks U0 to U3, 64 KB from offset 0.
#include "core/Machine.h"

namespace lumidrax {

bool Machine::MemoryDump() { return SaveUserFile("ramdump.bin", MemoryImage.data(), 0x10000); }

}  // namespace lumidrax

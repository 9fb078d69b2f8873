// "Memory dump": the four RAM banks U0 to U3, 64 KB from offset 0, to "ramdump.bin".
#pragma once

namespace lumidrax {

class Machine;

bool MemoryDump(const Machine& m);

}  // namespace lumidrax

/*
 * Writes the first 65536 bytes of MemoryImage through SaveUserFile, which reports failures.
 */
#include "files/memory_dump.h"

#include "core/Machine.h"
#include "files/save_file.h"

namespace lumidrax {

bool MemoryDump(const Machine& m) { return SaveUserFile(m, "ramdump.bin", m.MemoryImage.data(), 0x10000); }

}  // namespace lumidrax

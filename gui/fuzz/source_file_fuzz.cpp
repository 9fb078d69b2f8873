// libFuzzer target: assembler source files as the Assembler window opens them.
#include "gui/fuzz/source_file_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!lumidrax::SourceFileInput(data, size)) __builtin_trap();
    return 0;
}

// libFuzzer target: pasmo symbol files as the debugger and --symbols read them.
#include "fuzz/text_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!lumidrax::SymbolsInput(data, size)) __builtin_trap();
    return 0;
}

// libFuzzer target: the ROM images and cartridges a power cycle reads, of any size.
#include "fuzz/loader_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumidrax::RomFuzzBench bench;
    if (!lumidrax::RomInput(bench, data, size)) __builtin_trap();
    return 0;
}

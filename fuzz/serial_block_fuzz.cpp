// libFuzzer target: the serial block "MMRS232" as a peer fills it with arbitrary contents.
#include "fuzz/loader_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumidrax::SerialFuzzBench bench;
    if (!lumidrax::SerialBlockInput(bench, data, size)) __builtin_trap();
    return 0;
}

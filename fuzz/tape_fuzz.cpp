// libFuzzer target: the input tape (load.wav or one picked in the tape window) with arbitrary contents.
#include "fuzz/loader_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumidrax::FuzzBench bench;
    if (!lumidrax::TapeInput(bench, data, size)) __builtin_trap();
    return 0;
}

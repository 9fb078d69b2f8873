// libFuzzer target: the assembler's source text with arbitrary contents.
#include "fuzz/loader_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumidrax::FuzzBench bench;
    if (!lumidrax::AssemblerInput(bench, data, size)) __builtin_trap();
    return 0;
}

// libFuzzer target: tonkavu's sound blocks through the effects chain.
#include "fuzz/program_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumidrax::TonkavuFuzzBench bench;
    if (!lumidrax::TonkavuInput(bench, data, size)) __builtin_trap();
    return 0;
}

// libFuzzer target: the command line of lumidrax-headless.
#include "fuzz/program_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!lumidrax::OptionsInput(data, size)) __builtin_trap();
    return 0;
}

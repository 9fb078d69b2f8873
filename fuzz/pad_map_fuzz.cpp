// libFuzzer target: the gamepad's map as --pad-map and the Gamepad window open it.
#include "fuzz/text_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!lumidrax::PadMapInput(data, size)) __builtin_trap();
    return 0;
}

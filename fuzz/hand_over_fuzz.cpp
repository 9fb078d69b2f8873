// libFuzzer target: the message a second start sends the running copy.
#include "fuzz/text_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!lumidrax::HandOverInput(data, size)) __builtin_trap();
    return 0;
}

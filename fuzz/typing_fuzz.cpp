// libFuzzer target: text and text files to type, and the typist that types them.
#include "fuzz/text_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!lumidrax::TypingInput(data, size)) __builtin_trap();
    return 0;
}

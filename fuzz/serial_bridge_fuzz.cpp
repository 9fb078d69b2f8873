// libFuzzer target: ORVELserial's pass over the serial block and the port.
#include "fuzz/program_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lumidrax::SerialBridgeFuzzBench bench;
    if (!lumidrax::SerialBridgeInput(bench, data, size)) __builtin_trap();
    return 0;
}

/*
 * Places a small trap in memory so that a program's CALL 0005h stops the run loop, and answers
 * console calls 2 and 9 by appending to a string.
 */
#include "core/cpm_console.h"

#include "core/Machine.h"

namespace lumidrax {

namespace {
constexpr int kBdosTrap = 0xFE00;
}  // namespace

void PrepareCpm(Machine& m) {
    m.IoPorts[0x02] = 0xB0;  // RAM in all four slots
    m.options.frameInterruptOn = m.options.soundInterruptOn = false;
    const int stop[] = {0xFD, 0xF3};
    const int jumpBdos[] = {0xC3, kBdosTrap & 0xFF, kBdosTrap >> 8};
    const int trap[] = {0xFD, 0xF3, 0xC9};
    for (int k = 0; k < 2; ++k) m.WriteMemory(0x0000 + k, stop[k]);
    for (int k = 0; k < 3; ++k) m.WriteMemory(0x0005 + k, jumpBdos[k]);
    for (int k = 0; k < 3; ++k) m.WriteMemory(kBdosTrap + k, trap[k]);
    m.CpuState.SP = kBdosTrap;
    m.PushWord(0, 0);  // a RET from the program ends it
    m.CpuState.PC = kCpmStart;
}

bool ServeCpm(Machine& m, std::string& console) {
    auto& c = m.CpuState;
    // On a BDOS stop PC rests on the trap's third byte, the RET that takes the program back to its
    // caller on resuming.
    if (c.PC != kBdosTrap + 2) return false;
    if (c.C == 2) {
        console += static_cast<char>(c.E);
    } else if (c.C == 9) {
        // The count ends text that has no "$" after 65536 bytes.
        for (int a = m.DE(), n = 0; n < 65536; ++n, ++a) {
            const int ch = m.ReadMemory(a);
            if (ch == '$') break;
            console += static_cast<char>(ch);
        }
    }
    return true;
}

}  // namespace lumidrax

/*
 * Damages the machine's memory image in place. Apply runs VidErr over the video range when Enabled
 * is set and then zeroes the ticked banks, which do not depend on Enabled. VidErr passes a random
 * fault to bitr one masked bit at a time. The generator state carries over between calls, so the
 * same seed and calls give the same flicker.
 */
#include "tools/error_sim.h"

#include <algorithm>

#include "core/Machine.h"

namespace lumidrax {

uint32_t ErrorSimulator::NextRandom() {
    // These steps turn a nonzero state into another nonzero one; zero would stay zero forever,
    // which is why Seed replaces it.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return random_;
}

uint8_t ErrorSimulator::bitr(uint8_t byte, uint8_t bit) {
    // r = draw / 2^32 in [0, 1); r rounds to 1 only above one half.
    if (NextRandom() > 0x80000000u) return static_cast<uint8_t>(byte & ~bit);
    return static_cast<uint8_t>(byte | bit);
}

uint8_t ErrorSimulator::VidErr(uint8_t byte) {
    switch (Kind) {
        case VidFault::StuckAt0: return static_cast<uint8_t>(byte & ~FaultMask);
        case VidFault::StuckAt1: return static_cast<uint8_t>(byte | FaultMask);
        case VidFault::Random: break;
    }
    for (int b = 0; b < 8; ++b) {
        const auto bit = static_cast<uint8_t>(1 << b);
        if (FaultMask & bit) byte = bitr(byte, bit);
    }
    return byte;
}

bool ErrorSimulator::Idle() const {
    return !Enabled && std::none_of(BankWipe.begin(), BankWipe.end(), [](bool on) { return on; });
}

void ErrorSimulator::Apply(std::span<uint8_t> memory) {
    // Both loops index unchecked, so this test covers them; the banks end lower, at 0xFFFF.
    if (memory.size() < static_cast<size_t>(kVidErrLast) + 1) return;
    if (Enabled)
        for (int a = kVidErrFirst; a <= kVidErrLast; ++a)
            memory[static_cast<size_t>(a)] = VidErr(memory[static_cast<size_t>(a)]);
    for (size_t bank = 0; bank < BankWipe.size(); ++bank)
        if (BankWipe[bank])
            std::fill_n(memory.begin() + static_cast<std::ptrdiff_t>(bank * kRamBankSize), kRamBankSize, 0);
}

}  // namespace lumidrax

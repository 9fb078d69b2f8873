// Faulty memory chips on purpose: chosen data bits of video RAM stuck at 0,
// at 1 or flickering at random, and whole 16 KB RAM banks wiped.  The main
// window's redraw applies the faults before every render while the Z80
// monitor's "Screen" box is ticked, so a running program keeps meeting them.
//
// How to use:
//   ErrorSimulator sim;
//   m.Faults = &sim;              // the machine's hook, for as long as sim lives
//   sim.FaultMask = 0x81;
//   sim.Kind = VidFault::StuckAt0;
//   sim.Enabled = true;
//   m.ErrorSimApply();            // once per screen refresh
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Machine.h"

namespace lumidrax {

enum class VidFault : uint8_t { StuckAt0, StuckAt1, Random };  // "bit=0", "bit=1", "bit=Random"

// The faulty video RAM: the first 16,301 bytes of video page 0, whichever page is shown.
constexpr int kVidErrFirst = 0x10000, kVidErrLast = 0x13FAC;
constexpr int kRamBankSize = 0x4000;  // U0..U3 at 0x0000, 0x4000, 0x8000, 0xC000

class ErrorSimulator final : public MemoryFaults {
   public:
    uint8_t FaultMask = 0;  // bit b: "b bit" ticked
    VidFault Kind = VidFault::StuckAt0;
    bool Enabled = false;            // "Enabled": the video RAM faults act
    std::array<bool, 4> BankWipe{};  // "U0".."U3"

    // One video byte through the chosen fault.
    uint8_t VidErr(uint8_t byte);
    // A fresh random draw for one bit (1, 2, 4 ... 128): above one half
    // clears it, otherwise it is set.
    uint8_t bitr(uint8_t byte, uint8_t bit);
    // The faults on the machine's memory image (at least up to U3's end).
    void Apply(std::span<uint8_t> memory);
    // Nothing would change memory.
    bool Idle() const;
    void BeforeRender(std::span<uint8_t> memory) override {
        if (!Idle()) Apply(memory);
    }
    void Seed(uint32_t seed) { random_ = seed ? seed : 1; }

   private:
    uint32_t NextRandom();
    uint32_t random_ = 0x2545F491;  // xorshift32 state, never 0
};

}  // namespace lumidrax

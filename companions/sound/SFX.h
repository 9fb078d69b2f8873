// The effects chain of tonkavu: sixteen steps over one 100 ms block.
//
// The block is 4410 floats, left and right interleaved, each the block byte
// minus 128.  The volumes and the dry/wet mix always run; the twelve effects
// between them run while their switch in `EffectSettings` is on.  Several
// effects still work on values around 128, as they were tuned by ear that
// way; the steps compute exactly that.  The chain keeps its filter and ring
// state from block to block for the whole run.
//
//   EffectsChain chain;
//   chain.settings.Effect[EffectDelay] = true;
//   chain.Run(effectBuffer);  // 4410 values, in place
#pragma once

#include <array>
#include <cstddef>

namespace lumidrax::tonkavu {

constexpr size_t kBlockValues = 4410;  // 2205 stereo pairs, 100 ms
constexpr size_t kDelayRingValues = 44100;

// The switchable effects in the order they run.
enum EffectId {
    EffectFreqDoubler,
    EffectRotate90,
    EffectMixMono,
    EffectWideStereo,
    EffectHighpass,
    EffectDistortion,
    EffectEarlyReflections,
    EffectLowpass,
    EffectAllpass,
    EffectDelay,
    EffectEchoSmall,
    EffectRingModulator,
    EffectCount
};

// The check-box caption of each effect, by EffectId.
extern const std::array<const char*, EffectCount> kEffectCaptions;

// The main window's effect controls, as slider values.
struct EffectSettings {
    std::array<bool, EffectCount> Effect{};
    int VolumeIn = 100;      // 0..800, gain = value / 100
    int VolumeOut = 100;     // 0..800
    int CutOff = 50;         // 1..100, filter coefficient = value / 100
    int DelayLength = 1105;  // 0..2204, in 10-pair steps
    int Feedback = 100;      // 0..100, all-pass and delay gain = value / 100
    int DryWet = 100;        // 0..100, 100 = all wet
};

using Block = std::array<float, kBlockValues>;

class EffectsChain {
   public:
    EffectSettings settings;

    // The whole chain: input volume, the effects switched on, output
    // volume, dry/wet.  Every value ends inside -127..127.
    void Run(Block& block);
    // One effect alone, as the chain runs it, whether switched on or not.
    void RunEffect(EffectId effect, Block& block);

    // State kept from block to block, all zero at start.
    Block DryBuffer{};                   // the block after the input volume
    std::array<float, 4> FilterState{};  // last output left, right, last input left, right
    Block ReflectionRing{};
    size_t ReflectionPos = 0;  // even
    Block AllpassState{};
    std::array<float, kDelayRingValues> DelayRing{};
    size_t DelayPos = 0;  // even

   private:
    void Highpass(Block& block, double a);
    void Lowpass(Block& block, double a);
    void EarlyReflections(Block& block);
    void Allpass(Block& block, double g);
    void Delay(Block& block, double g);
};

// The number the delay box shows for a slider value, in milliseconds.
int DelayMilliseconds(int delayLength);

}  // namespace lumidrax::tonkavu

/*
 * Runs a block of interleaved stereo values through input volume, the switched-on effects, output
 * volume and the dry/wet mix, all in place. Effects without memory are written as small functions
 * over a stereo pair; the filters, all-pass, reflections and delay also read and update members
 * that carry their past from one block to the next. Blocks must therefore arrive in playing order.
 * The two filters share FilterState, so with both on, each starts from the values the other left.
 */
#include "companions/sound/SFX.h"

#include <algorithm>
#include <cmath>

namespace lumidrax::tonkavu {

// Indexed by EffectId, so the order must match the enum.
const std::array<const char*, EffectCount> kEffectCaptions = {
    "Freq doubler",      "R+90°",    "Mix Mono", "Wide Stereo", "Highpass ",  "Distorsion",
    "Early reflections", "Lowpass ", "Allpass",  "Delay",       "Echo Small", "Ring modulator"};

namespace {
constexpr size_t kPairs = kBlockValues / 2;
constexpr int kLongestDelay = 2204;  // the slider's end: 22040 pairs, just short of the ring

// The limits are symmetric, so adding 128 to a limited value gives 1..255, which fits a byte.
double Clamp(double v) { return v > 127 ? 127 : (v < -127 ? -127 : v); }

// Runs f(L, R) on every stereo pair of the block, in order.
template <typename PairEffect>
void EachPair(Block& block, PairEffect f) {
    for (size_t k = 0; k < kPairs; ++k) {
        double left = block[2 * k], right = block[2 * k + 1];
        f(left, right);
        block[2 * k] = static_cast<float>(left);
        block[2 * k + 1] = static_cast<float>(right);
    }
}

// The early-reflection taps: ring offset (even, in values) and gain.
struct Tap {
    size_t offset;
    double gain;
};
constexpr std::array<Tap, 7> kReflectionTaps = {
    {{912, 0.45}, {970, 0.06}, {1560, 0.4}, {1714, 0.3}, {1826, 0.3}, {2806, 0.13}, {3052, 0.12}}};
}  // namespace

// One step is 10 pairs at 22050 pairs a second: 1105 steps are 11050 pairs, shown as 501.
int DelayMilliseconds(int delayLength) { return static_cast<int>(delayLength * 2.0 / 44100.0 * 10000.0); }

void EffectsChain::Run(Block& block) {
    const double gainIn = settings.VolumeIn / 100.0;
    EachPair(block, [gainIn](double& L, double& R) {
        L = Clamp(L * gainIn);
        R = Clamp(R * gainIn);
    });
    // The dry copy is taken after the input volume, so VolumeIn acts on both sides of the mix and
    // VolumeOut on the wet side alone.
    DryBuffer = block;
    for (int effect = 0; effect < EffectCount; ++effect) {
        if (settings.Effect[effect]) RunEffect(static_cast<EffectId>(effect), block);
    }
    const double gainOut = settings.VolumeOut / 100.0;
    // Effects may leave values beyond 127, as the frequency doubler turns 0 into 255; the clamp
    // brings them back before the mix.
    EachPair(block, [gainOut](double& L, double& R) {
        L = Clamp(L * gainOut);
        R = Clamp(R * gainOut);
    });
    const double wet = settings.DryWet / 100.0;
    // With DryWet at 25, a processed 100 and a dry 20 give 25 + 15 = 40.
    for (size_t i = 0; i < kBlockValues; ++i)
        block[i] = static_cast<float>(Clamp(wet * block[i] + (1 - wet) * DryBuffer[i]));
}

void EffectsChain::RunEffect(EffectId effect, Block& block) {
    switch (effect) {
        case EffectFreqDoubler:
            EachPair(block, [](double& L, double& R) {
                L = std::fabs(L - 128) + 127;
                R = std::fabs(R - 128) + 127;
            });
            break;
        case EffectRotate90:
            EachPair(block, [](double& L, double& R) {
                L = Clamp(L - 128) + 128;
                R = Clamp(-(R - 128)) + 128;
            });
            break;
        case EffectMixMono:
            EachPair(block, [](double& L, double& R) {
                const double l = L - 128, r = R - 128, m = (l + r) / 2;
                L = Clamp(m) + 128;
                R = Clamp((m + r) / 2) + 128;
            });
            break;
        case EffectWideStereo:
            EachPair(block, [](double& L, double& R) {
                // With l = -20 and r = -60, s is 40, so L is built from -60 and R from -20: apart
                // from the limits, the channels change places.
                const double l = L - 128, r = R - 128, s = l - r;
                L = Clamp(l - s) + 128;
                R = Clamp(s + r) + 128;
            });
            break;
        case EffectHighpass: Highpass(block, settings.CutOff / 100.0); break;
        case EffectDistortion:
            EachPair(block, [](double& L, double& R) {
                L = Clamp((L - 128) * 8) + 128;
                R = Clamp((R - 128) * 8) + 128;
            });
            break;
        case EffectEarlyReflections: EarlyReflections(block); break;
        case EffectLowpass: Lowpass(block, settings.CutOff / 100.0); break;
        case EffectAllpass: Allpass(block, settings.Feedback / 100.0); break;
        case EffectDelay: Delay(block, settings.Feedback / 100.0); break;
        case EffectEchoSmall:
            EachPair(block, [](double& L, double& R) {
                // What remains is a fifth of the distance from 128: 28 gives -60 + 40 + 128 = 108.
                L = (L - 128) * 0.6 - (L - 128) * 0.4 + 128;
                R = (R - 128) * 0.6 - (R - 128) * 0.4 + 128;
            });
            break;
        case EffectRingModulator:
            EachPair(block, [](double& L, double& R) {
                // Squaring drops the sign: 50 and -50 both give 25.
                L = L * L / 100;
                R = R * R / 100;
            });
            break;
        case EffectCount: break;
    }
}

void EffectsChain::Highpass(Block& block, double a) {
    for (size_t channel = 0; channel < 2; ++channel) {
        float y = FilterState[channel], previousX = FilterState[2 + channel];
        for (size_t n = 0; n < kPairs; ++n) {
            const float x = block[2 * n + channel];
            // Only changes pass: with a = 0.5 and a cleared state, a steady input of 100 gives 50,
            // 25, 12.5 and so on towards 0.
            y = static_cast<float>(a * (y + x - previousX));
            previousX = x;
            block[2 * n + channel] = y;
        }
        FilterState[channel] = y;
        FilterState[2 + channel] = previousX;
    }
}

void EffectsChain::Lowpass(Block& block, double a) {
    for (size_t channel = 0; channel < 2; ++channel) {
        float y = FilterState[channel], x = FilterState[2 + channel];
        for (size_t n = 0; n < kPairs; ++n) {
            x = block[2 * n + channel];
            // The output moves the fraction a of the way to the input: with a = 0.5 a steady 100
            // gives 50, 75, 87.5. At a = 0 it would never move.
            y = static_cast<float>((1 - a) * y + a * x);
            block[2 * n + channel] = y;
        }
        FilterState[channel] = y;
        // The low-pass formula does not use the previous input, but Highpass reads it from here.
        FilterState[2 + channel] = x;
    }
}

void EffectsChain::EarlyReflections(Block& block) {
    EachPair(block, [this](double& L, double& R) {
        if (ReflectionPos > kBlockValues - 1) ReflectionPos -= kBlockValues;
        const double l = L - 128, r = R - 128;
        const double wl = 0.8 * l + 0.2 * r, wr = 0.2 * l + 0.8 * r;
        for (const Tap& tap : kReflectionTaps) {
            // Position and offsets are even, so left values stay in left slots. Position 4000 with
            // offset 912 gives 4912, which wraps to 502; the sum stays below two ring lengths, so
            // one subtraction is enough.
            size_t t = ReflectionPos + tap.offset;
            if (t > kBlockValues - 1) t -= kBlockValues;
            ReflectionRing[t] = static_cast<float>(wl * tap.gain);
            ReflectionRing[t + 1] = static_cast<float>(wr * tap.gain);
        }
        L = Clamp(ReflectionRing[ReflectionPos] + wl * 0.5) + 128;
        R = Clamp(ReflectionRing[ReflectionPos + 1] + wr * 0.5) + 128;
        ReflectionPos += 2;
    });
}

void EffectsChain::Allpass(Block& block, double g) {
    for (size_t i = 0; i < kBlockValues; ++i) {
        // The state has one slot for each place in the block, so s comes from the same place one
        // block earlier. With g = 0.5, x = 20 and s = 10, the slot becomes 5 and the output 40 - 5
        // = 35.
        const double x = block[i], s = AllpassState[i];
        AllpassState[i] = static_cast<float>(g * x - (1 - g) * s);
        block[i] = static_cast<float>(Clamp(4 * g * x - (1 - g) * s));
    }
}

void EffectsChain::Delay(Block& block, double g) {
    // Ten pairs are 20 values, which keeps d even. The limit holds d to 44080, below the ring
    // length, so a single subtraction wraps t.
    const size_t d = 20 * static_cast<size_t>(std::clamp(settings.DelayLength, 0, kLongestDelay));
    EachPair(block, [this, d, g](double& L, double& R) {
        if (DelayPos >= kDelayRingValues) DelayPos -= kDelayRingValues;
        const double l = L - 128, r = R - 128;
        size_t t = DelayPos + d;
        if (t > kDelayRingValues - 1) t -= kDelayRingValues;
        // The ring holds negated sound and the output subtracts it, so the signs cancel: with g =
        // 0, an L of 28 is stored as 100 and comes out as 128 - 100 = 28. A larger g gives old
        // sound more weight and new sound less.
        DelayRing[t] = static_cast<float>((1 - g) * (-l) + g * DelayRing[DelayPos]);
        DelayRing[t + 1] = static_cast<float>((1 - g) * (-r) + g * DelayRing[DelayPos + 1]);
        L = 128 - Clamp(DelayRing[DelayPos]);
        R = 128 - Clamp(DelayRing[DelayPos + 1]);
        DelayPos += 2;
    });
}

}  // namespace lumidrax::tonkavu

// The SAA1099 card window's controls as the registers see them: what the
// window shows after a hand-over and what its 100 ms tick writes back.
#include "cards/saa1099.h"

namespace lumidrax {

SaaControls SaaStartControls() {
    SaaControls c;
    c.Envelopes[1].Type = 7;
    return c;
}

SaaControls SaaControlsFromRegisters(const SaaRegisters& r) {
    SaaControls c;
    for (int g = 0; g < kSaaChannels; ++g)
        c.Generators[g] = {r.AmplitudeLeft[g], r.AmplitudeRight[g],  r.Octave[g],
                           r.Frequency[g],     r.ToneEnable[g] != 0, r.NoiseEnable[g] != 0};
    for (int n = 0; n < 2; ++n) {
        c.Noise[n] = r.NoiseClock[n];
        c.Envelopes[n] = {r.EnvEnable[n] != 0, r.EnvExternalClock[n] != 0, r.EnvThreeBit[n] != 0,
                          r.EnvInverseRight[n] != 0, r.EnvMode[n]};
    }
    c.AllOutEnable = r.SoundEnable != 0;
    // RenderFrame clears this bit when it takes the reset, so Reset shows ticked only between the
    // register write and the next render.
    c.Reset = r.ResetBit != 0;
    return c;
}

// The packed values are plain sums, so each field must fit its bits: L and R 0..15, Octave and
// Type 0..7, Noise 0..3. An L of 16 would carry into R.
void SaaWriteControls(Saa1099& chip, const SaaControls& c) {
    auto write = [&chip](int reg, int value) {
        chip.WriteRegister(0xFF, reg);
        chip.WriteRegister(0xFE, value);
    };
    const auto& g = c.Generators;
    for (int k = 0; k < kSaaChannels; ++k) write(0x08 + k, g[k].Freq);
    // The even generator's octave goes in the low half, the odd one's in the high half: octaves 3
    // and 5 make 0x53.
    for (int n = 0; n < 3; ++n) write(0x10 + n, g[2 * n].Octave + 16 * g[2 * n + 1].Octave);
    for (int k = 0; k < kSaaChannels; ++k) write(0x00 + k, g[k].L + 16 * g[k].R);
    int tones = 0, noises = 0;
    for (int k = 0; k < kSaaChannels; ++k) {
        tones += g[k].EnableFreq << k;
        noises += g[k].EnableNoise << k;
    }
    write(0x14, tones);
    write(0x15, noises);
    write(0x16, c.Noise[0] + 16 * c.Noise[1]);
    for (int e = 0; e < 2; ++e) {
        const auto& env = c.Envelopes[e];
        // Type 7 with only Enable set gives 14 + 128 = 0x8E, which WriteRegister takes apart into
        // mode 7 and enable 1.
        write(0x18 + e, env.Type * 2 + (env.Enable ? 128 : 0) + (env.InverseR ? 1 : 0) +
                            (env.ThreeBit ? 16 : 0) + (env.ExternalClock ? 32 : 0));
    }
    write(0x1C, (c.AllOutEnable ? 1 : 0) + (c.Reset ? 2 : 0));
}

// Silence lies at 62 and louder sound gives smaller values: one channel's mix of 120 adds 10 to
// the sum, so y is 57.
double SaaScopeY(const Saa1099& chip, bool right, int j) {
    const auto& mixes = right ? chip.RightMix : chip.LeftMix;
    double sum = 0;
    for (const auto& mix : mixes) sum += mix[j] / 12.0;
    return 62 - sum / 2;
}

}  // namespace lumidrax

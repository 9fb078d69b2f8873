// The SAA1099's registers and its synthesis of one 20 ms slot.
//
// Every computed value becomes a byte by rounding to the nearest integer,
// halves to the even neighbour; a sum that would pass 255 stays at 255.
#include <algorithm>
#include <cmath>

#include "cards/saa1099.h"

namespace lumidrax {

namespace {

// The clamp has to come before the cast, because converting a double outside the byte's range is
// undefined.
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// The noise generators' clocks for clock choices 0 to 2 (3 follows a tone generator).
constexpr double kNoiseClockHz[3] = {30000, 15000, 8000};
// The tone generator that clocks noise generator n with clock choice 3, and
// the one whose frequency runs envelope e's sawtooth.
constexpr int kNoiseToneGenerator[2] = {0, 3};
constexpr int kEnvelopeToneGenerator[2] = {1, 4};
// The channel each envelope shapes.
constexpr int kEnvelopeChannel[2] = {2, 5};

}  // namespace

// Only bit 0 of the port counts. The latch survives a data write, so further data goes to the same
// register, and register numbers without a branch are ignored. The masks matter beyond this
// method: octaves of at most 7 keep ToneHz inside its table, and noise clocks of at most 3 keep
// RenderNoise inside its clock list.
void Saa1099::WriteRegister(int port, int value) {
    auto& r = Registers;
    const int v = value & 0xFF;
    if (port & 1) {
        r.AddressLatch = static_cast<uint8_t>(v & 0x1F);
        return;
    }
    const int reg = r.AddressLatch;
    if (reg <= 0x05) {
        r.AmplitudeLeft[reg] = v & 0x0F;
        r.AmplitudeRight[reg] = v >> 4;
    } else if (reg >= 0x08 && reg <= 0x0D) {
        r.Frequency[reg - 0x08] = static_cast<uint8_t>(v);
    } else if (reg >= 0x10 && reg <= 0x12) {
        // Register 0x11 gives pair 2, so the value 0x53 sets octave 3 for generator 2 and octave 5
        // for generator 3.
        const int pair = (reg - 0x10) * 2;
        r.Octave[pair] = v & 0x07;
        r.Octave[pair + 1] = (v >> 4) & 0x07;
    } else if (reg == 0x14 || reg == 0x15) {
        auto& enables = reg == 0x14 ? r.ToneEnable : r.NoiseEnable;
        for (int c = 0; c < kSaaChannels; ++c) enables[c] = (v >> c) & 1;
    } else if (reg == 0x16) {
        r.NoiseClock[0] = v & 0x03;
        r.NoiseClock[1] = (v >> 4) & 0x03;
    } else if (reg == 0x18 || reg == 0x19) {
        const int e = reg - 0x18;
        r.EnvInverseRight[e] = v & 1;
        r.EnvMode[e] = (v >> 1) & 0x07;
        r.EnvThreeBit[e] = (v >> 4) & 1;
        r.EnvExternalClock[e] = (v >> 5) & 1;
        r.EnvEnable[e] = (v >> 7) & 1;
    } else if (reg == 0x1C) {
        r.SoundEnable = v & 1;
        r.ResetBit = (v >> 1) & 1;
    }
}

void Saa1099::Reset() {
    auto& r = Registers;
    for (auto* field :
         {&r.AmplitudeLeft, &r.AmplitudeRight, &r.Frequency, &r.Octave, &r.ToneEnable, &r.NoiseEnable})
        field->fill(0);
    for (auto* field : {&r.EnvInverseRight, &r.EnvMode, &r.EnvThreeBit, &r.EnvExternalClock, &r.EnvEnable})
        field->fill(0);
    // With the latch at 0, a data write that follows without an address write sets channel 0's
    // amplitudes.
    r.AddressLatch = 0;
}

int32_t Saa1099::ToneHz(int generator) const {
    // The largest index is 7 * 256 + 255 = 2047, the table's last entry.
    return ToneTable[Registers.Octave[generator] * 256 + Registers.Frequency[generator]];
}

double Saa1099::NoiseRandom() {
    // xorshift32: uniform enough for noise, and the same in every run.
    uint32_t x = NoiseRandomState;
    // These steps turn a nonzero state into another nonzero one, but 0 would stay 0, so the seed
    // must not be 0.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    NoiseRandomState = x;
    // The upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (x >> 8) / 16777216.0;
}

void Saa1099::RenderNoise() {
    for (int n = 0; n < 2; ++n) {
        const int clock = Registers.NoiseClock[n];
        const double hz = clock < 3 ? kNoiseClockHz[clock] : 2.0 * ToneHz(kNoiseToneGenerator[n]);
        // 11025 is half the sample rate. The phase drops by at most 1 per sample, so a step of 1
        // or more draws a new value at every sample, while 8000 Hz (step 0.73) holds some values
        // for two samples.
        const double step = hz / 11025;
        // The noise starts afresh in every frame, with a new random value.
        double phase = 0;
        // The differing start values make the first sample draw a value; after that only a flip of
        // the level does.
        int level = 255, previous = 0;
        uint8_t value = 0;
        for (auto& out : NoiseOut[n]) {
            if (phase >= 1) {
                phase -= 1;
                level = 255 - level;
            }
            phase += step;
            if (level != previous) value = ToByte(NoiseRandom() * 255);
            out = value;
            previous = level;
        }
    }
}

// All six generators run whether or not their tone is enabled; MixChannels leaves the disabled
// ones out. The level flips each time the phase reaches 1, so 440 Hz has a step of 0.04 and flips
// about every 25 samples.
void Saa1099::RenderTones() {
    for (int c = 0; c < kSaaChannels; ++c) {
        const double step = ToneHz(c) / 11000.0;
        double phase = TonePhase[c];
        uint8_t level = ToneLevel[c];
        for (auto& out : ToneOut[c]) {
            if (phase >= 1) {
                level = static_cast<uint8_t>(255 - level);
                phase -= 1;
            }
            out = level;
            phase += step;
        }
        // Carrying phase and level over lets the wave run on across the slot border; starting
        // afresh would break it every 20 ms.
        TonePhase[c] = phase;
        ToneLevel[c] = level;
    }
}

// Even modes write nothing, so EnvOut keeps the zeros from RenderFrame and an enabled envelope in
// such a mode mutes its channel.
void Saa1099::RenderEnvelopes() {
    for (int e = 0; e < 2; ++e) {
        const int mode = Registers.EnvMode[e];
        if (mode == 1) {
            EnvOut[e].fill(250);
        } else if (mode % 2 == 1) {
            // Modes 3, 5 and 7: one rising sawtooth at the frequency of a tone generator.
            const float step = static_cast<float>(ToneHz(kEnvelopeToneGenerator[e]) / 11025.0);
            float phase = EnvPhase[e];
            uint8_t level = EnvLevel[e];
            for (auto& out : EnvOut[e]) {
                if (phase >= 1) {
                    phase -= 1;
                    level = static_cast<uint8_t>(255 - level);
                }
                // From phase 0 with a step of 0.25 the samples are 0, 62, 125, 188 and then 0
                // again.
                out = ToByte(phase * 250.0);
                phase += step;
            }
            EnvPhase[e] = phase;
            EnvLevel[e] = level;
        }
    }
}

void Saa1099::MixChannels() {
    const auto& r = Registers;
    for (int c = 0; c < kSaaChannels; ++c) {
        // A high tone at amplitude 15 becomes 255 / 31 * 15 = 123 on channels 0 to 2 and 255 / 30
        // * 15 = 128 on channels 3 to 5.
        const double divisor = c < 3 ? 31 : 30;
        const auto& noise = NoiseOut[c < 3 ? 0 : 1];
        for (int side = 0; side < 2; ++side) {
            auto& mix = side == 0 ? LeftMix[c] : RightMix[c];
            const int amplitude = side == 0 ? r.AmplitudeLeft[c] : r.AmplitudeRight[c];
            for (int k = 0; k < kSaaFrameSamples; ++k) {
                uint8_t v = r.ToneEnable[c] ? ToByte(ToneOut[c][k] / divisor * amplitude) : 0;
                // Noise is added to the tone already rounded: 123 plus full noise at amplitude 15
                // gives 246.
                if (r.NoiseEnable[c]) v = ToByte(v + noise[k] / 31.0 * amplitude);
                mix[k] = v;
            }
        }
    }
    // This runs after the mixing loop because it scales the finished mix, tone and noise together,
    // in place.
    for (int e = 0; e < 2; ++e) {
        if (!r.EnvEnable[e]) continue;
        const int c = kEnvelopeChannel[e];
        for (auto* mix : {&LeftMix[c], &RightMix[c]})
            for (int k = 0; k < kSaaFrameSamples; ++k) (*mix)[k] = ToByte((*mix)[k] / 255.0 * EnvOut[e][k]);
    }
}

void Saa1099::RenderFrame(const std::array<uint8_t, kSaaFrameSamples>& machineLevels) {
    // Taken before the check for a full block, so a pending reset is carried out even when no slot
    // is rendered.
    if (Registers.ResetBit) {
        Reset();
        Registers.ResetBit = 0;
    }
    // Keeps the write below inside OutputBlock. HandOver relies on it too: it calls four more
    // times whatever the count, and the surplus calls end here. Rendering goes on only once
    // SlotCount is set back to 0.
    if (SlotCount >= kSaaSlots) return;
    // With the sound disabled nothing refills these arrays, so without the clearing the last
    // slot's mixes would be heard and drawn again.
    for (auto* group : {&ToneOut, &LeftMix, &RightMix})
        for (auto& samples : *group) samples.fill(0);
    for (auto* group : {&NoiseOut, &EnvOut})
        for (auto& samples : *group) samples.fill(0);
    if (Registers.SoundEnable) {
        // MixChannels must come last, as it reads what the other three leave in NoiseOut, ToneOut
        // and EnvOut.
        RenderNoise();
        RenderTones();
        RenderEnvelopes();
        MixChannels();
    }
    uint8_t* slot = OutputBlock.data() + SlotCount * kSaaSlotBytes;
    for (int k = 0; k < kSaaFrameSamples; ++k) {
        double left = 0, right = 0;
        for (int c = 0; c < kSaaChannels; ++c) {
            left += LeftMix[c][k] / 12.0;
            right += RightMix[c][k] / 12.0;
        }
        // Nothing added is negative, so samples lie at 128 or above. One channel's mix of 123 with
        // a machine level of 30 gives 10.25 + 128 + 30, stored as 168.
        slot[2 * k] = ToByte(left + 128 + machineLevels[k]);
        slot[2 * k + 1] = ToByte(right + 128 + machineLevels[k]);
    }
    ++SlotCount;
}

}  // namespace lumidrax

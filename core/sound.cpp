/*
 * Turns the levels dropped during a frame into one output level per slot. DropLevel fills
 * FrameBuffer while the frame runs; FrameUpdate then resolves it into OutputLevels, with the tone
 * written over it when that is on, and empties it for the next frame. HeldLevel, TonePhase and
 * ToneSquareLevel carry over from frame to frame, so a sound continues across the boundary.
 */
#include "core/sound.h"

#include <cmath>

namespace lumidrax {

namespace {
constexpr uint8_t kSilence = 128;
constexpr int kSlotTStates = 142;
}  // namespace

void Sound::Init() {
    const auto header = WavHeader(kRate, kRate);
    LoopBuffer.assign(header.begin(), header.end());
    LoopBuffer.resize(header.size() + kRate, kSilence);
    FrameBuffer.fill(0);
}

void Sound::FrameUpdate(const std::array<uint8_t, 256>& ports, bool soundOn) {
    if (!soundOn) FrameBuffer.fill(0);
    const int pitch = (ports[0x05] & 0x0F) * 256 + ports[0x04];
    const int volume = (ports[0x06] >> 2) & 0x0F;
    if (ports[0x05] & 0x10) {
        // A square wave: one flip per 11,025 / frequency samples.  Pitch 0xFFF
        // is silence and restarts the wave.
        double frequency = std::nearbyint(195312.5 / (4096 - pitch));
        int level = volume;
        if (pitch == 0xFFF) {
            frequency = 50;
            level = 0;
            TonePhase = 0;
            ToneSquareLevel = 0;
        }
        // Two flips make one wave at 22,050 samples a second, hence half that rate here. Pitch
        // 3896 gives 195312.5 / 200, rounded to 977 Hz: a step of about 0.089, a flip roughly
        // every 11 slots.
        const double step = frequency / 11025;
        for (auto& slot : FrameBuffer) {
            TonePhase = static_cast<float>(TonePhase + step);
            if (TonePhase >= 1) {
                TonePhase -= 1;
                ToneSquareLevel = ToneSquareLevel == 0 ? level : 0;
            }
            slot = static_cast<uint8_t>(ToneSquareLevel + 16);
        }
    }
    for (size_t i = 0; i < FrameBuffer.size(); ++i) {
        // An empty slot repeats the level before it: with HeldLevel 0, slots 0, 17, 0 come out as
        // 0, 1, 1.
        if (FrameBuffer[i] > 15) HeldLevel = FrameBuffer[i] - 16;
        OutputLevels[i] = static_cast<uint8_t>(HeldLevel);
    }
    FrameBuffer.fill(0);
    if (Record) Recording.Append(OutputLevels.data(), OutputLevels.size());
}

void Sound::DropLevel(int32_t tStates, int slotValue, Host& host) {
    int index = tStates / kSlotTStates;
    if (index < 0) index = 0;
    // A frame of 62,500 T-states ends in slot 440; from 62,622 on the index would leave the
    // buffer, so the last slot takes the value.
    if (index > kFrameSlots - 1) {
        host.ShowMessage("hiba hang", kAppTitle, MsgIcon::None, MsgButtons::Ok);
        index = kFrameSlots - 1;
    }
    FrameBuffer[index] = static_cast<uint8_t>(slotValue);
}

// The 12-bit pitch counter overflows every 16 x (4096 - pitch) T-states:
// 16 at pitch 0xFFF, 65,536 at pitch 0.
void Sound::RestartTimer(const std::array<uint8_t, 256>& ports) {
    ItCountdown = 16 * (4096 - (ports[0x05] & 0x0F) * 256 - ports[0x04]);
}

void Sound::PrinterSoundStart(Host& host) {
    host.PlayWav((ProgramDir / "matrixprinter3.wav").string(), false);
    host.SleepMs(100);
    host.ShowMessage("nem kell hang", kAppTitle, MsgIcon::None, MsgButtons::Ok);
    host.PlayWavData(LoopBuffer.data(), LoopBuffer.size(), true);
}

void Sound::Stop(Host& host) { host.StopWav(); }

}  // namespace lumidrax

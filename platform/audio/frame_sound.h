// The machine's sound played as it is made, frame by frame, on SDL2.
//
// Each frame end hands over its 441 levels (0..30, 22,050 a second); the
// device's callback plays what has come and counts the callbacks that found
// too little (underruns: a gap in the sound).  Playing starts, and after an
// underrun starts again, once three frames are waiting, so a frame may come
// up to 60 ms late unheard; a frame that finds four waiting is dropped, so a
// device slower than the frames (SDL's silent driver) still hears a stall
// of 80 ms.
//
//   FrameSound sound;
//   if (sound.Open()) ... at every frame end: sound.Push(m.sound.OutputLevels);
//   sound.Underruns();
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/sound.h"

namespace lumidrax {

using FrameLevels = std::array<uint8_t, Sound::kFrameSlots>;

class FrameSound {
public:
    FrameSound() = default;
    ~FrameSound();
    FrameSound(const FrameSound&) = delete;
    FrameSound& operator=(const FrameSound&) = delete;

    // False without an audio device.
    bool Open();
    void Push(const FrameLevels& levels);
    uint64_t Underruns() const { return underruns_; }
    uint64_t Callbacks() const { return callbacks_; }

private:
    static constexpr size_t kLeadFrames = 3, kMostFrames = 4;
    static void Feed(void* sound, uint8_t* stream, int length);

    uint32_t device_ = 0;
    bool initialised_ = false, playing_ = false;
    std::array<uint8_t, kMostFrames * Sound::kFrameSlots> ring_{};
    size_t read_ = 0, filled_ = 0;
    std::atomic<uint64_t> underruns_{0}, callbacks_{0};
};

}  // namespace lumidrax

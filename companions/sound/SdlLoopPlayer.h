// tonkavu's sound output: a looping two-half buffer played through SDL2.
//
// The device's callback plays the LoopBuffer and posts each half-change to
// the program's thread (notificationPosted, called on the audio thread);
// there ServeNotifications asks NeedWavData for the next half and writes it
// into the half that has just finished playing.  Without an audio device the
// buffer plays on SDL's silent driver at the same pace, and the player says
// so once on stderr.
//
//   SdlLoopPlayer play;
//   play.needWavData = [](uint8_t* half, size_t length) { ... };
//   play.notificationPosted = [] { ...post ServeNotifications to the program's thread... };
//   if (auto error = play.Initialize(22050, 8, 2, 0, ""); error.empty()) play.SoundPlay();
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "companions/sound/LoopBuffer.h"

namespace lumidrax::tonkavu {

constexpr int kDefaultHalfLength = 4410;  // 100 ms of 8-bit stereo at 22050 per second

class SdlLoopPlayer {
   public:
    SdlLoopPlayer() = default;
    ~SdlLoopPlayer();
    SdlLoopPlayer(const SdlLoopPlayer&) = delete;
    SdlLoopPlayer& operator=(const SdlLoopPlayer&) = delete;

    // Opens the device (an empty identifier: the system's default one) for
    // the format, with halves of halfLength bytes (0 or less: 4410), cut to
    // whole sample frames.  Empty on success, else the error as a message.
    std::string Initialize(int samplesPerSecond, int bitsPerSample, int channels, int halfLength,
                           const std::string& device);
    // True when there is no buffer or the buffer plays/stops.
    bool SoundPlay();
    bool SoundStop();
    void UninitializeSound();

    // Serves each queued notification in turn; a call made while one is
    // being served (from the events NeedWavData lets run) returns at once
    // and the outer call serves what has come meanwhile.
    void ServeNotifications();
    void DXCallback(Notification notification);

    bool Initialized() const { return device_ != 0; }
    // True once the player has found no audio device.
    bool Silent() const { return silent_; }
    size_t HalfLength() const { return loop_.HalfLength(); }
    // A copy of the looping buffer as it stands.
    std::vector<uint8_t> BufferBytes();

    std::function<void(uint8_t* half, size_t length)> needWavData;
    std::function<void()> notificationPosted;

   private:
    bool OpenDevice(int samplesPerSecond, uint16_t format, int channels, const std::string& device);
    void NoteSilence(const std::string& why);
    static void Feed(void* player, uint8_t* stream, int length);

    bool audioStarted_ = false, silent_ = false, serving_ = false;
    uint32_t device_ = 0;
    LoopBuffer loop_;
    unsigned generation_ = 0;  // counts the buffers released
    uint8_t silence_ = 128;
};

}  // namespace lumidrax::tonkavu

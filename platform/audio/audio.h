// The platform's simple sound player, on SDL2.
//
// One sound at a time, played asynchronously from a WAV file or an in-memory
// WAV, once or looping; a new sound replaces the one playing.  Beeps of a
// given frequency block for their duration.  On a machine without an audio
// device everything stays silent (beeps still take their time) and the
// player says so once on stderr.
//
// How to use:
//   AudioPlayer audio;
//   audio.PlayFile("/opt/lumidrax/matrixprinter3.wav", false);
//   audio.Tone(600, 500);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_RWops;

namespace lumidrax {

class AudioPlayer {
public:
    AudioPlayer() = default;
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // False when the sound cannot be played (no device, not a WAV SDL reads).
    bool PlayFile(const std::string& path, bool loop);
    bool PlayData(const uint8_t* wav, size_t size, bool loop);
    void Stop();
    // True while a sound is being played (a looping one until Stop).
    bool Playing();
    // A square-wave beep; returns after ms milliseconds.
    void Tone(int hz, int ms);
    // True once the player has found no audio device.
    bool Silent() const { return silent_; }

private:
    bool Ready();
    bool Play(SDL_RWops* source, bool loop);
    void NoteSilence(const char* what);
    static void Feed(void* player, uint8_t* stream, int length);

    bool initialised_ = false, silent_ = false;
    uint32_t device_ = 0;  // the device of the playing sound, 0 = none
    std::vector<uint8_t> samples_;
    size_t position_ = 0;
    bool loop_ = false;
    uint8_t silence_ = 0;
};

}  // namespace lumidrax

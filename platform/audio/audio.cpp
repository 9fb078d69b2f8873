/*
 * Plays one WAV at a time on an SDL device opened for that sound, and beeps on a separate
 * short-lived device. PlayFile and PlayData lead to Play, which decodes the whole sound into
 * samples_ before it opens the device. From then on Feed, called by SDL's audio thread, copies
 * from samples_ and advances position_. Stop closes the device before samples_ changes, which is
 * why a new sound begins with it. A failure to start audio or open a device sets silent_ for the
 * rest of the player's life.
 */
#include "platform/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/file_io.h"

namespace lumidrax {

namespace {
constexpr int kToneRate = 22050;
constexpr int16_t kToneAmplitude = 6000;
constexpr int kLongestToneMs = 10000;  // a longer beep is silent after this

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

AudioPlayer::~AudioPlayer() {
    Stop();
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioPlayer::NoteSilence(const char* what) {
    if (!silent_) std::fprintf(stderr, "LUMIDRAX: %s (%s); running without sound\n", what, SDL_GetError());
    silent_ = true;
}

bool AudioPlayer::Ready() {
    // Both flags can be true: the subsystem started but a device would not open. No further
    // attempt is made then.
    if (initialised_ || silent_) return initialised_ && !silent_;
    // SDL would otherwise take SIGINT and SIGTERM for events nobody reads,
    // and the program could no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoteSilence("no audio device");
        return false;
    }
    initialised_ = true;
    return true;
}

bool AudioPlayer::PlayFile(const std::string& path, bool loop) {
    // Read like every other file: a FIFO in its place fails at once instead of blocking.
    constexpr size_t kMaxWavBytes = 64 << 20;
    const auto bytes = ReadFileBytes(path, kMaxWavBytes);
    // An unreadable file still ends the sound that was playing, as a new sound would.
    if (!bytes) {
        Stop();
        return false;
    }
    return PlayData(bytes->data(), bytes->size(), loop);
}

bool AudioPlayer::PlayData(const uint8_t* wav, size_t size, bool loop) {
    Stop();
    if (!Ready() || size == 0 || size > INT_MAX) return false;
    return Play(SDL_RWFromConstMem(wav, static_cast<int>(size)), loop);
}

bool AudioPlayer::Play(SDL_RWops* source, bool loop) {
    if (!source) return false;
    SDL_AudioSpec wav;
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    // The 1 hands source over to SDL, which closes it on failure too.
    if (!SDL_LoadWAV_RW(source, 1, &wav, &buffer, &length)) return false;
    samples_.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    position_ = 0;
    loop_ = loop;
    wav.callback = &AudioPlayer::Feed;
    wav.userdata = this;
    // SDL converts from the file's format to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wav, nullptr, 0);
    if (device_ == 0) {
        NoteSilence("no audio device");
        return false;
    }
    // The device opens paused, so Feed cannot run before silence_ is set.
    silence_ = wav.silence;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// For a 100-byte sound and a request of 250, looping copies 100, 100 and 50 bytes and leaves
// position_ at 50; without looping, 100 bytes are copied and 150 filled with silence.
void AudioPlayer::Feed(void* player, uint8_t* stream, int length) {
    auto& p = *static_cast<AudioPlayer*>(player);
    auto wanted = static_cast<size_t>(length);
    while (wanted > 0) {
        if (p.position_ >= p.samples_.size()) {
            // Without the empty check a looping sound of no bytes would spin here forever.
            if (!p.loop_ || p.samples_.empty()) break;
            p.position_ = 0;
        }
        const size_t n = std::min(wanted, p.samples_.size() - p.position_);
        std::memcpy(stream, p.samples_.data() + p.position_, n);
        p.position_ += n;
        stream += n;
        wanted -= n;
    }
    std::memset(stream, p.silence_, wanted);
}

void AudioPlayer::Stop() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    samples_.clear();
    position_ = 0;
}

bool AudioPlayer::Playing() {
    if (device_ == 0) return false;
    // The lock keeps Feed from moving position_ during the test.
    SDL_LockAudioDevice(device_);
    const bool playing = loop_ || position_ < samples_.size();
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void AudioPlayer::Tone(int hz, int ms) {
    if (ms <= 0) return;
    SDL_AudioDeviceID device = 0;
    if (hz > 0 && Ready()) {
        SDL_AudioSpec wanted{};
        wanted.freq = kToneRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device == 0) NoteSilence("no audio device");
    }
    if (device != 0) {
        std::vector<int16_t> wave(static_cast<size_t>(kToneRate) * std::min(ms, kLongestToneMs) / 1000);
        // At 600 Hz this is 18.375 samples: 0 to 18 are high, 19 to 36 low. Keeping the fraction
        // holds the average pitch.
        const double halfPeriod = kToneRate / (2.0 * hz);
        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = static_cast<int64_t>(i / halfPeriod) % 2 ? -kToneAmplitude : kToneAmplitude;
        SDL_QueueAudio(device, wave.data(), static_cast<uint32_t>(wave.size() * sizeof(int16_t)));
        SDL_PauseAudioDevice(device, 0);
    }
    // The queued wave plays during this sleep; closing the device earlier would cut it off. With
    // hz at 0 or below the call is just a pause.
    Wait(ms);
    if (device != 0) SDL_CloseAudioDevice(device);
}

}  // namespace lumidrax

/*
 * Plays a looping buffer of two halves through SDL and has one half refilled while the other
 * plays. Initialize checks the format, clears the buffer and opens a device that stays paused
 * until SoundPlay. After that Feed, on the audio thread, draws bytes from loop_ and signals each
 * half-change, while ServeNotifications and DXCallback, on the program's thread, fetch and write
 * the next half. Both threads share loop_, so the program's thread takes the device lock to fetch
 * a notification, write a half or copy an open buffer.
 */
#include "companions/sound/SdlLoopPlayer.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace lumidrax::tonkavu {

namespace {
constexpr int kDeviceFrames = 512;  // about 23 ms per device callback at 22050 per second

// Thrown and caught within Initialize, so each failed step gets the same clean-up and message
// form; number is 5 for a rejected argument and 1 for an output that did not open.
struct SetupError {
    int number;
    std::string description;
};

std::string ErrorText(const SetupError& error) {
    return "Error: " + std::to_string(error.number) + "\nDesription: " + error.description +
           "\nSource: DirectSoundPlay";
}
}  // namespace

// The device closes before the audio subsystem quits, because its callback still reaches loop_
// through this object.
SdlLoopPlayer::~SdlLoopPlayer() {
    UninitializeSound();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlLoopPlayer::NoteSilence(const std::string& why) {
    if (!silent_) std::fprintf(stderr, "tonkavu: no audio device (%s); playing silently\n", why.c_str());
    silent_ = true;
}

std::string SdlLoopPlayer::Initialize(int samplesPerSecond, int bitsPerSample, int channels, int halfLength,
                                        const std::string& device) {
    // Closing the old device first ends its callback, so the Reset below needs no lock.
    UninitializeSound();
    try {
        if (samplesPerSecond <= 0) throw SetupError{5, "Samples per second must be above 0"};
        if (bitsPerSample != 8 && bitsPerSample != 16) throw SetupError{5, "Bits per sample must be 8 or 16"};
        if (channels != 1 && channels != 2) throw SetupError{5, "Channels must be 1 or 2"};
        const int blockAlign = channels * bitsPerSample / 8;
        if (halfLength <= 0) halfLength = kDefaultHalfLength;
        // With 16-bit stereo, 4 bytes a frame, 4411 becomes 4408; 1 to 3 bytes become 0 and are
        // refused below.
        halfLength -= halfLength % blockAlign;
        if (halfLength == 0) throw SetupError{5, "Buffer length must hold one sample"};
        silence_ = bitsPerSample == 8 ? 128 : 0;
        loop_.Reset(static_cast<size_t>(halfLength), silence_);
        const uint16_t format = bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        if (!OpenDevice(samplesPerSecond, format, channels, device))
            throw SetupError{1, std::string("No sound output: ") + SDL_GetError()};
        return "";
    } catch (const SetupError& error) {
        UninitializeSound();
        return ErrorText(error);
    }
}

// Tries the wanted device first and the silent driver second; false means that both failed.
bool SdlLoopPlayer::OpenDevice(int samplesPerSecond, uint16_t format, int channels,
                                 const std::string& device) {
    SDL_AudioSpec wanted{};
    wanted.freq = samplesPerSecond;
    wanted.format = format;
    wanted.channels = static_cast<uint8_t>(channels);
    wanted.samples = kDeviceFrames;
    wanted.callback = &SdlLoopPlayer::Feed;
    wanted.userdata = this;
    const auto open = [&] {
        // SDL converts to whatever the device takes; the buffer keeps this format.
        device_ = SDL_OpenAudioDevice(device.empty() ? nullptr : device.c_str(), 0, &wanted, nullptr, 0);
        return device_ != 0;
    };
    // SDL would otherwise take SIGINT and SIGTERM for an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!audioStarted_) audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audioStarted_ && open()) {
        if (std::strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0)
            NoteSilence("the silent driver was chosen");
        return true;
    }
    // No device: the same pace on SDL's silent driver keeps the blocks flowing.
    NoteSilence(SDL_GetError());
    // SDL picks its driver when the subsystem starts, so the subsystem has to stop before the hint
    // can take effect.
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioStarted_ && open();
}

void SdlLoopPlayer::Feed(void* player, uint8_t* stream, int length) {
    auto& self = *static_cast<SdlLoopPlayer*>(player);
    // SDL holds the device lock during its callback, so Play takes none here.
    if (self.loop_.Play(stream, static_cast<size_t>(length)) && self.notificationPosted)
        self.notificationPosted();
}

bool SdlLoopPlayer::SoundPlay() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool SdlLoopPlayer::SoundStop() {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
    return true;
}

void SdlLoopPlayer::UninitializeSound() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    // Tells a DXCallback that is still inside needWavData that its buffer has gone.
    ++generation_;
    loop_.Reset(0, silence_);
}

void SdlLoopPlayer::ServeNotifications() {
    if (serving_) return;
    serving_ = true;
    // device_ is tested again each round because serving a notification can close the device. The
    // lock covers only the take, so the audio thread is not held up while a block is made.
    while (device_ != 0) {
        SDL_LockAudioDevice(device_);
        const Notification next = loop_.TakeNotification();
        SDL_UnlockAudioDevice(device_);
        if (next == Notification::None) break;
        DXCallback(next);
    }
    serving_ = false;
}

void SdlLoopPlayer::DXCallback(Notification notification) {
    if (device_ == 0 || notification == Notification::None) return;
    // Comparing device_ alone would miss a close followed by a reopen during needWavData, after
    // which the half's length might no longer fit.
    const unsigned generation = generation_;
    std::vector<uint8_t> half(loop_.HalfLength(), silence_);
    if (needWavData) needWavData(half.data(), half.size());
    if (generation != generation_) return;  // the buffer went while the block was made
    // Entering the first half frees the second, and the other way round.
    const size_t offset = notification == Notification::FirstHalf ? loop_.HalfLength() : 0;
    SDL_LockAudioDevice(device_);
    loop_.Write(offset, half.data(), half.size());
    SDL_UnlockAudioDevice(device_);
}

std::vector<uint8_t> SdlLoopPlayer::BufferBytes() {
    if (device_ == 0) return loop_.Bytes();
    SDL_LockAudioDevice(device_);
    std::vector<uint8_t> copy = loop_.Bytes();
    SDL_UnlockAudioDevice(device_);
    return copy;
}

}  // namespace lumidrax::tonkavu

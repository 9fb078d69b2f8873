/*
 * Passes sound levels from the frame loop to SDL's audio thread through a ring buffer. Push
 * appends behind the waiting samples and Feed takes from the front; both change read_, filled_ or
 * playing_, so Push holds the device lock, which SDL itself holds around Feed. Push turns playing_
 * on and Feed turns it off when the ring runs dry.
 */
#include "platform/audio/frame_sound.h"

#include <SDL.h>

#include <cstring>

namespace lumidrax {

namespace {
constexpr uint8_t kSilence = 128;
constexpr uint16_t kDeviceFrames = Sound::kFrameSlots;  // a callback per 20 ms frame
}  // namespace

FrameSound::~FrameSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool FrameSound::Open() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!initialised_) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(Sound::kRate);
    wanted.format = AUDIO_U8;
    wanted.channels = 1;
    wanted.samples = kDeviceFrames;
    wanted.callback = &FrameSound::Feed;
    wanted.userdata = this;
    // With no obtained spec and no allowed changes, SDL converts for the hardware, so Feed always
    // deals in 8-bit mono.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void FrameSound::Push(const FrameLevels& levels) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    // A frame goes in whole or not at all: the ring has 4 x 441 = 1,764 places, so more than 1,323
    // waiting samples shut it out.
    if (filled_ + levels.size() <= ring_.size()) {
        for (uint8_t level : levels) {
            ring_[(read_ + filled_) % ring_.size()] = static_cast<uint8_t>(kSilence + level);
            ++filled_;
        }
    }
    if (filled_ >= kLeadFrames * Sound::kFrameSlots) playing_ = true;
    SDL_UnlockAudioDevice(device_);
}

void FrameSound::Feed(void* sound, uint8_t* stream, int length) {
    auto& s = *static_cast<FrameSound*>(sound);
    auto wanted = static_cast<size_t>(length);
    size_t n = 0;
    if (s.playing_) {
        ++s.callbacks_;
        for (; n < wanted && s.filled_ > 0; ++n, --s.filled_) {
            stream[n] = s.ring_[s.read_];
            s.read_ = (s.read_ + 1) % s.ring_.size();
        }
        if (n < wanted) {
            ++s.underruns_;
            s.playing_ = false;  // until the lead has built up again
        }
    }
    // SDL does not clear the buffer beforehand, so whatever was not filled needs silence.
    std::memset(stream + n, kSilence, wanted - n);
}

}  // namespace lumidrax

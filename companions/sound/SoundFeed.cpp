/*
 * Turns one shared block into the player's next bytes on each NeedWavData call. TakeBlock lets
 * WaitForBlock settle the handshake and loads the samples into EffectBuffer, centred on 0; the
 * chain then changes that buffer in place, and the result is rounded into Output and copied out.
 * The handshake copy behind the samples in BlockBytes carries the outcome of the wait to
 * TakeBlock. EffectBuffer keeps its processed values, so after a stopped wait the chain runs over
 * them once more.
 */
#include "companions/sound/SoundFeed.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace lumidrax::tonkavu {

SoundFeed::SoundFeed(const std::string& blockName, const std::string& handshakeName) {
    block_.CreateMap(blockName, static_cast<int32_t>(kBlockValues));
    handshake_.CreateMap(handshakeName, 1);
}

void SoundFeed::WaitForBlock() {
    abortWait_ = false;
    for (int poll = 0;; ++poll) {
        handshake_.ReadMap(&SaaHandshake(), 1);
        if (SaaHandshake() == HandshakeIdle) {
            SaaHandshake() = HandshakeAsked;
            handshake_.WriteMap(&SaaHandshake(), 1);
        }
        if (SaaHandshake() != HandshakeAsked) {
            answering_ = true;
            return;
        }
        if (abortWait_) return;
        // Polls 0 to 99 each sleep, so the give-up at poll 100 comes after 100 sleeps; once
        // answering_ is false, the first look is also the last.
        if (!answering_ || poll == kWaitPolls) {
            answering_ = false;  // asked; the next block looks again
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (letEventsRun) letEventsRun();
    }
}

void SoundFeed::TakeBlock() {
    WaitForBlock();
    if (SaaHandshake() == HandshakeAsked && !answering_) {
        // Nobody answers: silence, as a half that is not refilled in time plays.
        EffectBuffer.fill(0);
        return;
    }
    if (SaaHandshake() != HandshakeDelivered) return;
    block_.ReadMap(BlockBytes.data(), static_cast<int32_t>(kBlockValues));
    for (size_t i = 0; i < kBlockValues; ++i) EffectBuffer[i] = static_cast<float>(BlockBytes[i]) - 128;
    SaaHandshake() = HandshakeIdle;
    handshake_.WriteMap(&SaaHandshake(), 1);
}

void SoundFeed::NeedWavData(uint8_t* out, size_t length) {
    if (block_.IsOpen()) {
        try {
            TakeBlock();
        } catch (const MapperError& error) {
            // A block cut short by another program: silence from here on.
            block_.CloseMap();
            handshake_.CloseMap();
            EffectBuffer.fill(0);
            if (onLinkLost) onLinkLost(LinkStoppedText(error, "LUMIDRAX"));
        }
    }
    chain.Run(EffectBuffer);
    // The chain ends inside -127..127, so every byte lies in 1..255.
    for (size_t i = 0; i < kBlockValues; ++i)
        Output[i] = static_cast<uint8_t>(std::nearbyint(EffectBuffer[i] + 128.0f));
    std::memcpy(out, Output.data(), std::min(length, kBlockValues));
}

void SoundFeed::Trace(int channel, ScopeTrace& trace) const {
    for (size_t n = 0; n < kScopePoints; ++n) {
        const size_t i = 8 * n;
        const uint8_t value = Output[i + (channel != 0 ? 1 : 0)];
        // Silence, 128, gives 62 - 32 = 30, and 255 gives -2. The last i is 4408, so the right
        // channel ends on byte 4409, the last of Output.
        trace[n] = {static_cast<int>(i / 20), 62 - static_cast<int>(std::lrint(value / 4.0))};
    }
}

}  // namespace lumidrax::tonkavu

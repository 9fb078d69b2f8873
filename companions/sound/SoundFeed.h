// tonkavu's side of the sound-card link: fetches LUMIDRAX's 100 ms blocks.
//
// "MMDemo" holds 4410 bytes of 8-bit stereo at 22050 samples a second (left
// first, 128 = silence); the one byte of "MMDemo2" is the handshake: 0 idle,
// 1 tonkavu asks for a block, 2 LUMIDRAX has written one.  tonkavu writes 1
// and, after reading the block, 0; LUMIDRAX writes only 2.  Each half of the
// play buffer asks for one block: the feed waits for it (letting window
// events run between 1 ms polls), runs the effects chain and hands the bytes
// out.  A wait that is stopped plays the previous block again.
//
// LUMIDRAX answers at its next frame end, within 20 ms.  A wait that has had
// no answer for a block's length (100 polls) ends: no LUMIDRAX answers, so
// the block is silence, and from then on each block asks once, without
// waiting, and is silence until an answer comes.
//
//   SoundFeed feed;                       // creates or opens both blocks
//   feed.letEventsRun = [] { ... };
//   feed.NeedWavData(half, 4410);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "companions/sound/SFX.h"
#include "ipc/MMapper.h"

namespace lumidrax::tonkavu {

enum SaaHandshakeValue : uint8_t { HandshakeIdle = 0, HandshakeAsked = 1, HandshakeDelivered = 2 };

struct ScopePoint {
    int x, y;
};
constexpr size_t kScopePoints = (kBlockValues + 7) / 8;
using ScopeTrace = std::array<ScopePoint, kScopePoints>;

class SoundFeed {
   public:
    // Creates or opens the two blocks; a mapper failure throws MapperError.
    explicit SoundFeed(const std::string& blockName = "MMDemo", const std::string& handshakeName = "MMDemo2");

    // Fills up to 4410 bytes of out with the next block through the chain.
    void NeedWavData(uint8_t* out, size_t length);
    // Ends a wait that is in progress (playback stopped, window closing).
    void AbortWait() { abortWait_ = true; }

    // The oscilloscope's points of one channel (0 left, 1 right) of the last
    // block handed out: every fourth pair, 220 x 65 pixels.
    void Trace(int channel, ScopeTrace& trace) const;

    std::function<void()> letEventsRun;
    // Told once when the link fails under the running program (a block cut
    // short); the feed plays silence from then on.
    std::function<void(const std::string& message)> onLinkLost;
    EffectsChain chain;
    // The last block read, then this program's copy of the handshake byte.
    std::array<uint8_t, kBlockValues + 1> BlockBytes{};
    Block EffectBuffer{};
    std::array<uint8_t, kBlockValues> Output{};  // the last block handed out

    // Polls of 1 ms a block waits for at most while LUMIDRAX answers: a block's length.
    static constexpr int kWaitPolls = 100;

   private:
    uint8_t& SaaHandshake() { return BlockBytes[kBlockValues]; }
    void WaitForBlock();
    void TakeBlock();  // the next block into EffectBuffer, when LUMIDRAX answers

    MMapper block_, handshake_;
    bool abortWait_ = false;
    bool answering_ = true;  // LUMIDRAX answered the last ask before it stopped waiting
};

}  // namespace lumidrax::tonkavu

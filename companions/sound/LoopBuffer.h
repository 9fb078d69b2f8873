// The looping play buffer of tonkavu: two halves of 100 ms each.
//
// The sound device reads it round and round from the play position.  When
// the position enters the first half (at byte 1) the second half is due for
// new sound, and when it enters the second half the first one is; each such
// moment is queued as a notification for the program's thread, which writes
// the next block into the other half.  A half that the position has left is
// turned to silence, so a half not refilled in time plays silent instead of
// repeating its old sound.  Not thread-safe: the owner serialises the audio
// side (Play) and the program side (TakeNotification, Write).
//
//   LoopBuffer loop;
//   loop.Reset(4410, 128);
//   loop.Play(deviceBytes, 1024);              // audio side
//   while (auto n = loop.TakeNotification()) ...  // program side
//   loop.Write(4410, block, 4410);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumidrax::tonkavu {

enum class Notification : uint8_t { None, FirstHalf, SecondHalf };

class LoopBuffer {
   public:
    // Two halves of halfLength bytes, all silence, position 0, nothing queued.
    void Reset(size_t halfLength, uint8_t silence);
    // Copies length bytes from the play position on, wrapping round; true
    // when a notification was queued on the way.
    bool Play(uint8_t* out, size_t length);
    // The oldest queued notification, None when there is none.
    Notification TakeNotification();
    // Copies into the buffer from offset on; bytes past the end are dropped.
    void Write(size_t offset, const uint8_t* data, size_t length);

    size_t HalfLength() const { return half_; }
    size_t Position() const { return position_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

   private:
    bool Queue(Notification notification);
    void Silence(size_t offset);

    std::vector<uint8_t> bytes_;
    size_t half_ = 0, position_ = 0;
    uint8_t silence_ = 0;
    // At most one of each kind is waiting; their order is kept.
    std::array<Notification, 2> queue_{};
    size_t queued_ = 0;
};

}  // namespace lumidrax::tonkavu

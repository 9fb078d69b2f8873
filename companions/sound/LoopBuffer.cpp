/*
 * Keeps the ring of sound that Play reads and Write refills. Play moves the position byte by byte,
 * so one call may cross several marks, and the notifications it queues tell the other side which
 * half has been entered. Reset must come first: until then Play gives only silence and Write drops
 * its data.
 */
#include "companions/sound/LoopBuffer.h"

#include <algorithm>
#include <cstring>

namespace lumidrax::tonkavu {

void LoopBuffer::Reset(size_t halfLength, uint8_t silence) {
    half_ = halfLength;
    silence_ = silence;
    bytes_.assign(2 * half_, silence_);
    position_ = 0;
    queued_ = 0;
}

bool LoopBuffer::Play(uint8_t* out, size_t length) {
    if (bytes_.empty()) {
        std::memset(out, silence_, length);
        return false;
    }
    bool queued = false;
    for (size_t i = 0; i < length; ++i) {
        out[i] = bytes_[position_];
        ++position_;
        // With halves of 4410 bytes, byte 1 queues FirstHalf, byte 4410 silences the first half
        // and queues SecondHalf, and byte 8820 silences the second half and wraps.
        if (position_ == 1) {
            queued = Queue(Notification::FirstHalf) || queued;
        } else if (position_ == half_) {
            Silence(0);
            queued = Queue(Notification::SecondHalf) || queued;
        } else if (position_ == bytes_.size()) {
            Silence(half_);
            position_ = 0;
        }
    }
    return queued;
}

bool LoopBuffer::Queue(Notification notification) {
    const auto end = queue_.begin() + static_cast<std::ptrdiff_t>(queued_);
    // Refusing duplicates keeps the two-entry queue from overflowing.
    if (std::find(queue_.begin(), end, notification) != end) return false;
    queue_[queued_++] = notification;
    return true;
}

Notification LoopBuffer::TakeNotification() {
    if (queued_ == 0) return Notification::None;
    const Notification first = queue_[0];
    queue_[0] = queue_[1];
    --queued_;
    return first;
}

void LoopBuffer::Silence(size_t offset) { std::memset(bytes_.data() + offset, silence_, half_); }

void LoopBuffer::Write(size_t offset, const uint8_t* data, size_t length) {
    if (offset >= bytes_.size()) return;
    std::memcpy(bytes_.data() + offset, data, std::min(length, bytes_.size() - offset));
}

}  // namespace lumidrax::tonkavu

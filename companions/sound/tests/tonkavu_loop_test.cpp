/*
 * Tests the looping two-half buffer without an audio device: Play takes bytes out as a device
 * would, notifications tell which half has begun, and Write refills the other. The helper numbers
 * its blocks and keeps what was heard, so that order, gaps and repeats can be read off the bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "companions/sound/LoopBuffer.h"

using namespace lumidrax::tonkavu;

namespace {
constexpr size_t kHalf = 4410;

// Plays the buffer in device-sized pieces and serves each notification as
// tonkavu does: block n (bytes of value n) into the half that is free.
struct PlayedLoop {
    LoopBuffer loop;
    std::vector<uint8_t> heard;
    std::vector<Notification> served;
    uint8_t nextBlock = 1;

    PlayedLoop() { loop.Reset(kHalf, 128); }
    void Play(size_t bytes, bool refill = true) {
        // 4410 is not a multiple of 1024, so pieces straddle the border between halves, as a
        // device's requests may.
        std::vector<uint8_t> piece(1024);
        while (bytes > 0) {
            const size_t n = std::min(bytes, piece.size());
            loop.Play(piece.data(), n);
            heard.insert(heard.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n));
            bytes -= n;
            for (Notification note; (note = loop.TakeNotification()) != Notification::None;) {
                served.push_back(note);
                if (!refill) continue;
                const std::vector<uint8_t> block(kHalf, nextBlock++);
                // The half named in the notification is the one now playing, so the block goes
                // into the other: FirstHalf writes at 4410, SecondHalf at 0.
                loop.Write(note == Notification::FirstHalf ? kHalf : 0, block.data(), block.size());
            }
        }
    }
    uint8_t HeardAt(size_t i) const { return heard.at(i); }
};
}  // namespace

TEST(LoopBuffer, EachHalfIsRefilledWhileTheOtherPlaysFirstHalfStartsSilent) {
    PlayedLoop p;
    p.Play(5 * kHalf);
    // Five halves give six notifications: the last one comes as the fifth half ends and the second
    // half is about to play again.
    ASSERT_EQ(p.served.size(), 6u);
    EXPECT_EQ(p.served[0], Notification::FirstHalf);  // at byte 1: the second half is due
    EXPECT_EQ(p.served[1], Notification::SecondHalf);
    EXPECT_EQ(p.served[2], Notification::FirstHalf);
    // The first half plays what it held (silence), then blocks 1, 2, 3, 4 in order.
    for (size_t half = 0; half < 5; ++half) {
        SCOPED_TRACE(half);
        EXPECT_EQ(p.HeardAt(half * kHalf), half == 0 ? 128 : half);
        EXPECT_EQ(p.HeardAt(half * kHalf + kHalf - 1), half == 0 ? 128 : half);
    }
}

TEST(LoopBuffer, AHalfNotRefilledInTimePlaysSilenceInsteadOfRepeating) {
    PlayedLoop p;
    p.Play(2 * kHalf);  // blocks 1 and 2 are written
    // Notifications are still taken but nothing is written. Blocks 1 and 2 are each heard once,
    // then 128: a half that has been played must not keep its old bytes.
    p.Play(4 * kHalf, false);
    EXPECT_EQ(p.HeardAt(kHalf), 1);
    EXPECT_EQ(p.HeardAt(2 * kHalf), 2);
    EXPECT_EQ(p.HeardAt(3 * kHalf), 128);
    EXPECT_EQ(p.HeardAt(4 * kHalf), 128);
    EXPECT_EQ(p.HeardAt(5 * kHalf + 17), 128);
}

TEST(LoopBuffer, NotificationsKeepTheirOrderAndAWaitingOneIsNotQueuedTwice) {
    LoopBuffer loop;
    loop.Reset(kHalf, 128);
    std::vector<uint8_t> out(6 * kHalf + 50);
    // Three full laps and 50 bytes pass both marks several times, yet one notification of each
    // kind waits. The position wraps to 50, and 100 more bytes make it 150.
    EXPECT_TRUE(loop.Play(out.data(), out.size()));
    EXPECT_EQ(loop.TakeNotification(), Notification::FirstHalf);
    EXPECT_EQ(loop.TakeNotification(), Notification::SecondHalf);
    EXPECT_EQ(loop.TakeNotification(), Notification::None);
    EXPECT_FALSE(loop.Play(out.data(), 100));  // inside the first half: nothing new
    EXPECT_EQ(loop.Position(), 150u);
}

TEST(LoopBuffer, WritesPastTheEndAreCutAndAnEmptyBufferPlaysSilence) {
    LoopBuffer loop;
    loop.Reset(4, 0);
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The buffer holds two halves of 4 bytes, so a write at 6 has room for 1 and 2, and one at 99
    // for nothing.
    loop.Write(6, data, 8);
    loop.Write(99, data, 8);
    EXPECT_EQ(loop.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 1, 2}));
    LoopBuffer empty;
    uint8_t out[3] = {9, 9, 9};
    EXPECT_FALSE(empty.Play(out, 3));
    EXPECT_EQ(out[2], 0);
}

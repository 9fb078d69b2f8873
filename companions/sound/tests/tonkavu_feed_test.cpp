#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "companions/sound/SoundFeed.h"
#include "tests/ScopedRuntime.h"

using namespace lumidrax;
using namespace lumidrax::tonkavu;

namespace {
// LUMIDRAX's side of the link over real shared blocks of the test's own names.
struct FakeEmulator {
    explicit FakeEmulator(const std::string& prefix) {
        block.CreateMap(prefix + "MMDemo", 4410);
        handshake.CreateMap(prefix + "MMDemo2", 1);
    }
    uint8_t Handshake() const {
        uint8_t value = 0;
        handshake.ReadMap(&value, 1);
        return value;
    }
    // What the emulator does at a frame end: answers only an ask.
    bool FrameEnd() {
        if (Handshake() != HandshakeAsked) return false;
        Deliver();
        return true;
    }
    void Deliver() {
        // The block is written before the handshake byte, so a feed that sees HandshakeDelivered
        // finds the new bytes in place; the other order could let it play old ones.
        block.WriteMap(next.data(), 4410);
        const uint8_t delivered = HandshakeDelivered;
        handshake.WriteMap(&delivered, 1);
    }
    MMapper block, handshake;
    std::vector<uint8_t> next = std::vector<uint8_t>(4410, 128);
};

struct FeedTest : ::testing::Test {
    // Declared first because the members below build their block names from it. The process id and
    // test name keep tests that run at the same time off one another's blocks.
    const std::string prefix = "tonkavu-test-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-";
    std::unique_ptr<SoundFeed> feed = std::make_unique<SoundFeed>(prefix + "MMDemo", prefix + "MMDemo2");
    FakeEmulator emulator{prefix};
    std::vector<uint8_t> out = std::vector<uint8_t>(4410, 0);
    int polls = 0;

    // The emulator answers at the given poll; 0: it never does.
    void AnswerAtPoll(int poll) {
        // The count runs on from whatever polls holds, so a test that reuses this hook must zero
        // it first. The first comparison is with 1, which is why poll 0 never matches.
        feed->letEventsRun = [this, poll] {
            if (++polls == poll) emulator.FrameEnd();
        };
    }
};
}  // namespace

TEST_F(FeedTest, AskedBlockIsReadPlayedUnchangedAndTheHandshakeReturnsToIdle) {
    // 7 shares no factor with 256, so the pattern takes in all 256 byte values, including the 0
    // that the limit changes.
    for (size_t i = 0; i < 4410; ++i) emulator.next[i] = static_cast<uint8_t>(i * 7);
    AnswerAtPoll(3);
    feed->NeedWavData(out.data(), out.size());
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(emulator.Handshake(), HandshakeIdle);
    for (size_t i = 0; i < 4410; ++i) {
        const uint8_t limited = emulator.next[i] == 0 ? 1 : emulator.next[i];  // byte 0 is limited to 1
        ASSERT_EQ(out[i], limited) << i;
    }
}

TEST_F(FeedTest, SilenceWithEveryEffectOffStaysSilence) {
    AnswerAtPoll(1);
    feed->NeedWavData(out.data(), out.size());
    EXPECT_EQ(out, std::vector<uint8_t>(4410, 128));
}

TEST_F(FeedTest, WithoutTheEmulatorTheFeedWaitsAskingUntilItAnswers) {
    feed->letEventsRun = [this] {
        ++polls;
        // Checked inside the wait: the ask must be in the shared block before the feed lets events
        // run, or the emulator would have nothing to answer.
        EXPECT_EQ(emulator.Handshake(), HandshakeAsked);
        if (polls == 40) {
            emulator.next.assign(4410, 200);
            emulator.FrameEnd();  // the emulator has started
        }
    };
    feed->NeedWavData(out.data(), out.size());
    EXPECT_EQ(polls, 40);
    EXPECT_EQ(out[0], 200);
}

// With no LUMIDRAX answering, a block waits at most a block's length, and
// after that each block asks once, without a poll, and plays silence until
// the answer comes; then blocks wait for their answer again.
TEST_F(FeedTest, WithoutAnAnswerForABlockTheFeedAsksOnceABlockUntilOneComes) {
    emulator.next.assign(4410, 150);
    AnswerAtPoll(1);
    feed->NeedWavData(out.data(), out.size());
    ASSERT_EQ(out[0], 150);
    polls = 0;
    feed->letEventsRun = [this] { ++polls; };
    feed->NeedWavData(out.data(), out.size());
    EXPECT_EQ(polls, SoundFeed::kWaitPolls);
    EXPECT_EQ(out, std::vector<uint8_t>(4410, 128));
    for (int block = 0; block < 3; ++block) {
        feed->NeedWavData(out.data(), out.size());
        EXPECT_EQ(emulator.Handshake(), HandshakeAsked);
        EXPECT_EQ(out[0], 128);
    }
    EXPECT_EQ(polls, SoundFeed::kWaitPolls);

    emulator.next.assign(4410, 170);
    emulator.FrameEnd();
    feed->NeedWavData(out.data(), out.size());
    EXPECT_EQ(out[0], 170);
    EXPECT_EQ(polls, SoundFeed::kWaitPolls);
    EXPECT_EQ(emulator.Handshake(), HandshakeIdle);

    emulator.next.assign(4410, 190);
    polls = 0;
    AnswerAtPoll(5);
    feed->NeedWavData(out.data(), out.size());
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(out[0], 190);
}

TEST_F(FeedTest, AStoppedWaitPlaysThePreviousBlockAgainAndTheNextAskFindsTheBlock) {
    emulator.next.assign(4410, 138);
    AnswerAtPoll(1);
    feed->NeedWavData(out.data(), out.size());
    // Echo Small works around 128: the chain's 10 becomes (10 - 128) * 0.2 + 128.
    feed->chain.settings.Effect[EffectEchoSmall] = true;
    feed->letEventsRun = [this] { feed->AbortWait(); };
    feed->NeedWavData(out.data(), out.size());
    // 104.4 + 128 = 232.4 is stored as 232. A plain copy of the last output would be 138, so this
    // shows the old block passing through the chain again with the new setting.
    EXPECT_EQ(out[0], 232);
    EXPECT_EQ(emulator.Handshake(), HandshakeAsked);  // still asking

    emulator.next.assign(4410, 178);
    emulator.FrameEnd();  // the answer comes while nothing waits
    polls = 0;
    feed->letEventsRun = [this] { ++polls; };
    feed->NeedWavData(out.data(), out.size());
    // No poll at all: the feed looks for a delivered block before it waits.
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(out[1], 240);  // 50 becomes 112.4
    EXPECT_EQ(emulator.Handshake(), HandshakeIdle);
}

// A block cut short by another program: the feed says so once and plays
// silence from then on, without waiting for LUMIDRAX.
TEST_F(FeedTest, ABlockCutShortStopsTheLinkWithOneMessageAndSilence) {
    emulator.next.assign(4410, 200);
    AnswerAtPoll(1);
    feed->NeedWavData(out.data(), out.size());
    ASSERT_EQ(out[0], 200);
    std::vector<std::string> told;
    feed->onLinkLost = [&told](const std::string& message) { told.push_back(message); };
    // Cuts the one-byte handshake block to nothing after a good half has been played, so the next
    // read fails on a link that had worked.
    ASSERT_EQ(::truncate(BlockFile(prefix + "MMDemo2").c_str(), 0), 0);
    for (int half = 0; half < 2; ++half) {
        // The hook from AnswerAtPoll is still installed and counts; 0 shows that the feed gave up
        // without waiting.
        polls = 0;
        feed->NeedWavData(out.data(), out.size());
        EXPECT_EQ(polls, 0);
        EXPECT_EQ(out, std::vector<uint8_t>(4410, 128));
    }
    EXPECT_EQ(told, std::vector<std::string>{"MMapper error 0x8004930C: ReadMap: block shrunk to 0 of 1 bytes\n"
                                             "The link to LUMIDRAX has stopped."});
}

TEST_F(FeedTest, ShortHalfGetsTheBlocksStartAndTheScopeTracesBothChannels) {
    emulator.next.assign(4410, 128);
    emulator.next[0] = 4;
    emulator.next[1] = 252;
    emulator.next[4408] = 255;
    AnswerAtPoll(1);
    std::vector<uint8_t> shortHalf(2, 0);
    feed->NeedWavData(shortHalf.data(), shortHalf.size());
    EXPECT_EQ(shortHalf, (std::vector<uint8_t>{4, 252}));
    ScopeTrace left, right;
    feed->Trace(0, left);
    feed->Trace(1, right);
    EXPECT_EQ(left[0].x, 0);
    // A byte is drawn at a quarter of its value, rounded, upwards from 62: 4 gives 1, 252 gives
    // 63, and 255 gives 63.75, so 64. Even bytes are the left channel, odd ones the right, and the
    // trace covers the whole block although the half took two bytes.
    EXPECT_EQ(left[0].y, 62 - 1);
    EXPECT_EQ(right[0].y, 62 - 63);
    EXPECT_EQ(left[1].y, 62 - 32);
    EXPECT_EQ(left.back().x, 220);
    EXPECT_EQ(left.back().y, 62 - 64);
}

/*
 * Checks a looping sound player through its public calls: refused formats, the size of a buffer
 * half, and playback without an audio device. Initialize returns an empty string on success and an
 * error text otherwise. After SoundPlay, blocks are requested through needWavData while the caller
 * keeps calling ServeNotifications, so the playback test polls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "companions/sound/SdlLoopPlayer.h"

using namespace lumidrax::tonkavu;

TEST(SdlLoopPlayer, BadFormatsAreReportedAsTextAndLeaveNothingOpen) {
    SdlLoopPlayer play;
    EXPECT_EQ(play.Initialize(22050, 12, 2, 0, ""),
              "Error: 5\nDesription: Bits per sample must be 8 or 16\nSource: DirectSoundPlay");
    EXPECT_NE(play.Initialize(22050, 8, 3, 0, ""), "");
    EXPECT_NE(play.Initialize(0, 8, 2, 0, ""), "");
    EXPECT_FALSE(play.Initialized());
    EXPECT_TRUE(play.SoundPlay());  // no buffer: nothing to start
    EXPECT_TRUE(play.SoundStop());
}

TEST(SdlLoopPlayer, HalvesAreWholeSampleFrames) {
    SdlLoopPlayer play;
    ASSERT_EQ(play.Initialize(22050, 16, 2, 4410, ""), "");
    // A 16-bit stereo frame takes 4 bytes, so 4410 rounds down to 1102 frames, 4408 bytes.
    EXPECT_EQ(play.HalfLength(), 4408u);
    // With -1 the half is 4410 bytes, a tenth of a second at 44100 bytes per second.
    ASSERT_EQ(play.Initialize(22050, 8, 2, -1, ""), "");
    EXPECT_EQ(play.HalfLength(), 4410u);
}

// SDL_AUDIODRIVER=dummy (as ctest runs it) or no device at all: the buffer
// plays silently at the device's pace and the player says so once.
TEST(SdlLoopPlayer, WithoutAnAudioDeviceBlocksStillFlowAndTheNoteComesOnce) {
    SdlLoopPlayer play;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(play.Initialize(22050, 8, 2, 0, ""), "");
    ASSERT_EQ(play.Initialize(22050, 8, 2, 0, ""), "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(play.Silent());
    const std::string note = "tonkavu: no audio device";
    ASSERT_NE(said.find(note), std::string::npos) << said;
    // Searching from one past the first match finds any repeat by the second Initialize.
    EXPECT_EQ(said.find(note, said.find(note) + 1), std::string::npos) << said;

    int blocks = 0;
    play.needWavData = [&](uint8_t* half, size_t length) {
        // A failed ASSERT leaves only this lambda, so blocks stays put and the loop below runs to
        // its deadline.
        ASSERT_EQ(length, 4410u);
        std::fill(half, half + length, static_cast<uint8_t>(++blocks));
        play.ServeNotifications();  // a nested call serves nothing
    };
    ASSERT_TRUE(play.SoundPlay());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (blocks < 3 && std::chrono::steady_clock::now() < deadline) {
        play.ServeNotifications();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(blocks, 3);
    EXPECT_TRUE(play.SoundStop());
    play.UninitializeSound();
    EXPECT_FALSE(play.Initialized());
    // needWavData is still set here, yet serving after the teardown must be harmless.
    play.ServeNotifications();
}

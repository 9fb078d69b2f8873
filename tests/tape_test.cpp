// The cassette interface: input samples, output edges and the tape window's deck.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"
#include "tools/tape_deck.h"

namespace lumidrax {
namespace {

// A started machine in its own temporary folder, built afresh by each test that uses it. The
// members' order matters: the machine holds a reference to host and works in dir, so both are
// built before it and outlive it.
struct TapeMachine {
    TempDir dir;
    TestHost host;
    Machine m{host};
    TapeMachine() {
        m.StartUp(TestStart(dir.path()));
    }
    // A tape whose samples (from byte 44 on) are the given bytes.
    void Insert(const std::vector<uint8_t>& samples, const std::string& name = "t.wav") {
        // The 44 zero bytes take the place of a WAV header. Rewind puts reading at byte 44, so the
        // first read after an Insert yields samples[0].
        std::vector<uint8_t> file(44, 0);
        file.insert(file.end(), samples.begin(), samples.end());
        dir.Write(name, file);
        m.tape.Open(m.Resolve(name));
        m.tape.Rewind();
    }
    // Not a plain query: each call reads the port and so uses up one sample. Call it once per
    // sample and keep the result if it is needed twice.
    int StatusBit5() { return (m.ReadPort(0x59) >> 5) & 1; }
    // The clock is set before the write because an edge is timed by TStates at that moment. The
    // value written is 0 every time; the recorded level alternates by itself, starting with 30.
    void EdgeAt(int tstates) {
        m.TStates = tstates;
        m.WritePort(0x50, 0);
    }
};

// Looks in three fixed folders, not in PATH, and returns an empty string when none has an
// executable of that name, which the callers assert on.
std::string Which(const std::string& program) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string path = std::string(dir) + "/" + program;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

TEST(TapeInput, EachReadOfPort59TakesOneSample) {
    TapeMachine t;
    // 90 and 91 sit on either side of the threshold: a sample must be above 90 to read as 1. Seven
    // reads of five samples also run past the end.
    t.Insert({0, 90, 91, 255, 180});
    std::vector<int> levels;
    for (int k = 0; k < 7; ++k) levels.push_back(t.StatusBit5());
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));  // past the end: 0
    t.m.tape.Rewind();
    t.m.ReadPort(0x59);
    EXPECT_EQ(t.StatusBit5(), 0);
    EXPECT_EQ(t.StatusBit5(), 1);
}

TEST(TapeInput, ReadsDropMonitoringLevelsIntoTheSoundFrame) {
    TapeMachine t;
    t.Insert({200, 10});
    // The slot in the sound frame is the T-state count divided by 142, so 710 lands in slot 5.
    // Sample 200 reads as 1 and leaves 17 there; sample 10 reads as 0 and leaves 16.
    t.m.TStates = 5 * 142;
    t.m.ReadPort(0x59);
    t.m.TStates = 9 * 142;
    t.m.ReadPort(0x59);
    EXPECT_EQ(t.m.sound.FrameBuffer[5], 17);
    EXPECT_EQ(t.m.sound.FrameBuffer[9], 16);
}

TEST(TapeInput, StartUpCreatesAMissingLoadWavAndDoesNotRewind) {
    TapeMachine t;
    t.m.tape.OpenStartup(t.dir.path());
    EXPECT_TRUE(std::filesystem::exists(t.dir / "load.wav"));
    EXPECT_EQ(std::filesystem::file_size(t.dir / "load.wav"), 0u);
    EXPECT_EQ(t.StatusBit5(), 0);

    std::vector<uint8_t> file(44, 0);
    // Byte 0 is high and byte 44 is low, so a 1 on the next read shows that reading began at the
    // header. After a rewind it would be 0. The size of 45 shows that an existing file is not
    // emptied.
    file[0] = 200;  // the first byte of the header is read first
    file.push_back(0);
    t.dir.Write("load.wav", file);
    t.m.tape.OpenStartup(t.dir.path());
    EXPECT_EQ(t.StatusBit5(), 1);
    EXPECT_EQ(std::filesystem::file_size(t.dir / "load.wav"), 45u);
}

// A load.wav that is a folder or a FIFO is left alone (a FIFO is not even
// opened, so start-up never waits on it): no tape, and a note that says why.
TEST(TapeInput, AStartUpTapeThatIsNoRegularFileIsSkippedWithANote) {
    ::alarm(20);  // a start that waits on the FIFO ends the test
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        TempDir dir;
        TestHost host;
        Machine m(host);
        if (fifo) ASSERT_EQ(::mkfifo((dir / "load.wav").c_str(), 0600), 0);
        else std::filesystem::create_directory(dir / "load.wav");
        StartOptions start = TestStart(dir.path());
        start.media = true;
        // A load.wav of the wrong kind doesn't fail the start: the note goes to the status texts,
        // and no message is raised.
        ASSERT_EQ(m.StartUp(start), StartFailure::None);
        EXPECT_FALSE(m.tape.Input.IsOpen());
        EXPECT_EQ(host.statusTexts,
                  std::vector<std::string>{"load.wav is not a regular file: started without an input tape"});
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(std::filesystem::status(dir / "load.wav").type(),
                  fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
    }
    ::alarm(0);
}

TEST(TapeInput, AFileThatCannotBeOpenedReadsAsLevelZero) {
    TapeMachine t;
    // A tape full of high samples goes in first, so the 0 read below also proves that the failed
    // Open let go of the earlier tape.
    t.Insert({255, 255});
    t.m.tape.Open(t.m.Resolve("missing.wav"));
    EXPECT_FALSE(t.m.tape.Input.IsOpen());
    EXPECT_EQ(t.StatusBit5(), 0);
}

TEST(TapeInput, ReadsAnEightBitWavMadeBySox) {
    const std::string sox = Which("sox");
    ASSERT_FALSE(sox.empty()) << "sox is needed (scripts/install-deps.sh)";
    TapeMachine t;
    const std::string wav = (t.dir / "square.wav").string();
    // 1 kHz square wave at 44,100 samples a second: 22 high samples, then 22 low.
    const auto made = RunProgram(sox, {"-n", "-r", "44100", "-b", "8", "-c", "1", "-e", "unsigned-integer",
                                       wav, "synth", "0.01", "square", "1000", "vol", "0.9"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    const auto bytes = t.dir.Read("square.wav");
    // 0.01 seconds at 44,100 samples a second is 441 samples, about 220 of them high and 220 low,
    // so the limits of 150 below leave room.
    ASSERT_GT(bytes.size(), 44u + 400u);
    t.m.tape.Open(t.m.Resolve("square.wav"));
    t.m.tape.Rewind();
    int high = 0, low = 0;
    // The port is read once per byte, which keeps the tape in step with k.
    for (size_t k = 44; k < bytes.size(); ++k) {
        const int level = t.StatusBit5();
        ASSERT_EQ(level, bytes[k] > 90 ? 1 : 0) << k;
        (level ? high : low) += 1;
    }
    EXPECT_GT(high, 150);
    EXPECT_GT(low, 150);
}

TEST(TapeOutput, EdgesBecomeRunsOfSamples) {
    TapeMachine t;
    t.m.SetRecord(true);
    struct Edge {
        int tstates, samples, level;
    };
    // A sample lasts 80 T-states, and an edge writes the rounded gap since the previous edge plus
    // one. A TStates below the last one means a new frame of 62,500 began. The edge after 62,001
    // adds no samples and doesn't flip the level either: the last run was 30, and the next is 220.
    const Edge edges[] = {
        {100, 2, 30},      // 100 T-states from the start: round(1.25) + 1
        {900, 11, 220},    // 800 later: 10 + 1
        {62400, 770, 30},  // 61,500: round(768.75) + 1
        {62440, 1, 220},   // 40: half a sample rounds to even, 0 + 1
        {100, 3, 30},      // the next frame: 62,500 - 62,440 + 100 = 160
        {62101, 0, 30},    // 62,001 later: nothing, but the timing restarts
        {62181, 2, 220},   // 80: 1 + 1
    };
    std::vector<uint8_t> expected;
    for (const auto& e : edges) {
        t.EdgeAt(e.tstates);
        expected.insert(expected.end(), e.samples, static_cast<uint8_t>(e.level));
    }
    // Recording ends before save.wav is read, so that the whole file can be compared.
    t.m.SetRecord(false);
    const auto save = t.dir.Read("save.wav");
    ASSERT_EQ(save.size(), 44 + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), save.begin() + 44));
}

TEST(TapeOutput, EdgesDropMonitoringLevels) {
    TapeMachine t;
    t.EdgeAt(3 * 142);
    EXPECT_EQ(t.m.sound.FrameBuffer[3], 16);  // level 30
    t.EdgeAt(8 * 142);
    EXPECT_EQ(t.m.sound.FrameBuffer[8], 17);  // level 220
}

TEST(TapeOutput, RecordingsReadBackWithSoxi) {
    const std::string soxi = Which("soxi");
    ASSERT_FALSE(soxi.empty()) << "sox is needed (scripts/install-deps.sh)";
    TapeMachine t;
    t.m.SetRecord(true);
    // 12.5 rounds to the even 12, so each edge adds 13 samples, the first one included, as it
    // comes 1000 T-states after the start.
    for (int k = 1; k <= 40; ++k) t.EdgeAt(k * 1000);  // 12.5 samples apart: 12 + 1 each
    const int samples = 40 * 13;
    // Each update adds one sound frame to record.wav: 50 frames of 441 samples make the 22,050
    // expected below.
    for (int f = 0; f < 50; ++f) t.m.sound.FrameUpdate(t.m.IoPorts, t.m.options.SoundOn);
    t.m.SetRecord(false);
    struct Expect {
        const char* file;
        std::string rate, samples;
    };
    for (const auto& e : {Expect{"save.wav", "44100", std::to_string(samples)}, Expect{"record.wav", "22050", "22050"}}) {
        const std::string path = (t.dir / e.file).string();
        auto info = [&](const char* flag) { return RunProgram(soxi, {flag, path}).out; };
        EXPECT_EQ(info("-r"), e.rate + "\n") << e.file;
        EXPECT_EQ(info("-c"), "1\n") << e.file;
        EXPECT_EQ(info("-b"), "8\n") << e.file;
        EXPECT_EQ(info("-s"), e.samples + "\n") << e.file;
    }
}

TEST(TapeDeck, ButtonsRewindAndSpinTheReels) {
    TapeMachine t;
    TapeDeck deck;
    t.Insert({255, 0});
    // Uses up the 255, so the next read tells whether a button rewound: 0 if it didn't, 1 if it
    // did.
    t.StatusBit5();
    deck.Ticks = 120;
    EXPECT_FALSE(deck.Button(0, t.m.tape));  // does nothing
    EXPECT_EQ(deck.Ticks, 120);
    EXPECT_EQ(t.StatusBit5(), 0);
    const int impulses[] = {-40, 10, 40};
    for (int button = 1; button <= 3; ++button) {
        deck.Ticks = 120;
        EXPECT_FALSE(deck.Button(button, t.m.tape));
        EXPECT_EQ(deck.Ticks, 0);
        // The impulse is set, not added to: button 2 leaves 10 although button 1 left -40 just
        // before.
        EXPECT_EQ(deck.SpinImpulse, impulses[button - 1]);
        EXPECT_EQ(t.StatusBit5(), 1) << "rewound to byte 44";
    }
    EXPECT_TRUE(deck.Button(4, t.m.tape));  // shows the file list
}

TEST(TapeDeck, TimerCountsOnlyWhileTheMotorRuns) {
    TapeDeck deck;
    // With the motor off and no impulse pending, ticks change neither the counter nor the reels.
    for (int k = 0; k < 49; ++k) deck.TimerTick(false);
    EXPECT_EQ(deck.CounterText(), "0000");
    EXPECT_EQ(deck.ReelPicture(), 0);
    for (int k = 0; k < 149; ++k) deck.TimerTick(true);
    EXPECT_EQ(deck.Ticks, 149);
    EXPECT_EQ(deck.CounterText(), "0002");
    // Speed 2 turns the reels by 0.2 a tick, wrapping at 5.
    EXPECT_GE(deck.ReelPosition, 0);
    EXPECT_LE(deck.ReelPosition, 5);
    // Starts again from 0 so that three steps of 0.2 give a known position; the 149 ticks before
    // have wrapped it several times.
    deck.ReelPosition = 0;
    deck.TimerTick(true);
    deck.TimerTick(true);
    deck.TimerTick(true);
    EXPECT_FLOAT_EQ(deck.ReelPosition, 0.6f);
    EXPECT_EQ(deck.ReelPicture(), 1);
}

TEST(TapeDeck, SpinImpulseTurnsTheReelsAndDecays) {
    TapeMachine t;
    TapeDeck deck;
    deck.Button(1, t.m.tape);  // -40
    // A tick turns the reels by a tenth of the impulse, even with the motor off, then moves the
    // impulse one step towards 0.
    deck.TimerTick(false);  // -4: 0 - 4 + 5 = 1
    EXPECT_FLOAT_EQ(deck.ReelPosition, 1);
    EXPECT_EQ(deck.SpinImpulse, -39);
    // More ticks than the 39 still needed, so this also checks that the impulse stops at 0 and
    // doesn't run on to the other sign.
    for (int k = 0; k < 60; ++k) deck.TimerTick(false);
    EXPECT_EQ(deck.SpinImpulse, 0);
    for (int k = 0; k < 20; ++k) {
        deck.TimerTick(false);
        EXPECT_GE(deck.ReelPicture(), 0);
        EXPECT_LT(deck.ReelPicture(), TapeDeck::kReelPictures);
    }
}

TEST(TapeDeck, LoadingFromTheListRewindsAndNamesTheDeck) {
    TapeMachine t;
    TapeDeck deck;
    std::vector<uint8_t> file(44, 0);
    file.push_back(255);
    t.dir.Write("Game.WAV", file);
    deck.Ticks = 77;
    // The deck's name comes back in lower case, yet the file written as Game.WAV is the one
    // opened. The 1 read below comes from byte 44; without the rewind, the zero at byte 0 would
    // come first.
    EXPECT_EQ(deck.LoadFromList(t.m.tape, t.m.WorkingDir, "Game.WAV"), "game.wav");
    EXPECT_EQ(deck.Ticks, 0);
    EXPECT_EQ(t.StatusBit5(), 1);
}

}  // namespace
}  // namespace lumidrax

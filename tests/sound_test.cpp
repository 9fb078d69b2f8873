// The sound generator: the frame update, the recordings and the printer sound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/frame_sound.h"
#include "tests/RunProgram.h"
#include "tests/SoundTapePrinterRun.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// A host that also records what the simple sound player was asked to do.
class PlayerHost : public TestHost {
public:
    // The overrides write each request as a line of text instead of playing it, so a test can
    // compare what was asked for and in which order.
    void PlayWav(std::string_view path, bool loop) override {
        calls.push_back("file " + std::string(path) + (loop ? " loop" : " once"));
    }
    void PlayWavData(const uint8_t* wav, size_t size, bool loop) override {
        calls.push_back("data " + std::to_string(size) + (loop ? " loop" : " once"));
        // The bytes are copied so that they can be compared after the call has returned.
        played.assign(wav, wav + size);
    }
    void StopWav() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
    std::vector<uint8_t> played;
};

struct SoundMachine {
    // Must stay above the machine, which is built with a reference to it.
    PlayerHost host;
    Machine m{host};
    SoundMachine() {
        m.StartUp(TestStart());
    }
    // Produces the sound of one frame from the current ports without running the CPU. A test
    // therefore decides exactly what happens between two frames.
    void FrameUpdate() { m.sound.FrameUpdate(m.IoPorts, m.options.SoundOn); }
    // Splits the 12-bit pitch over two ports: 0xF00 puts 0x00 in port 0x04 and 0x1F in port 0x05.
    // A larger pitch would run into the bit set by 0x10. The volume starts at bit 2. The ports are
    // set directly, not through WritePort, so no level is dropped into the frame as OutVolumeAt
    // does.
    void Tone(int pitch, int volume) {
        m.IoPorts[0x04] = static_cast<uint8_t>(pitch & 0xFF);
        m.IoPorts[0x05] = static_cast<uint8_t>(0x10 | (pitch >> 8));
        m.IoPorts[0x06] = static_cast<uint8_t>(volume << 2);
    }
    // An OUT to port 0x06 at a T-state of the frame (bit 7 set: no printing).
    void OutVolumeAt(int tstates, int volume) {
        // Must come before the write, which takes its place in the frame from TStates.
        m.TStates = tstates;
        m.WritePort(0x06, 0x80 | (volume << 2));
    }
};

// WAV headers store their numbers lowest byte first. The cast keeps the top byte's shift out of
// signed int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(Sound, ToneIsASquareWaveOfItsFrequency) {
    SoundMachine s;
    // The divisor is 0x1000 - 0xF00 = 256. A period has two flips, so one comes every 22,050 / (2
    // * 763) = 14.45 samples, and whole samples make that runs of 14 or 15.
    s.Tone(0xF00, 15);  // 195,312.5 / 256 = 763 Hz: a flip every 14.45 samples
    std::vector<int> runs;
    // Both live outside the frame loop, so a run that crosses a frame border counts as one. A wave
    // that restarted with each frame would produce a run of the wrong length there.
    int last = -1, run = 0;
    for (int frame = 0; frame < 4; ++frame) {
        s.FrameUpdate();
        for (uint8_t v : s.m.sound.OutputLevels) {
            ASSERT_TRUE(v == 0 || v == 15) << int(v);
            if (v != last && last >= 0) {
                runs.push_back(run);
                run = 0;
            }
            last = v;
            ++run;
        }
    }
    // Four frames are 1764 samples, or about 122 runs. The limit makes sure the loop below has
    // something to check.
    ASSERT_GT(runs.size(), 100u);
    // Run 0 is left out, as it depends on where the wave starts. The unfinished last run was not
    // stored at all.
    for (size_t k = 1; k < runs.size(); ++k) EXPECT_TRUE(runs[k] == 14 || runs[k] == 15) << k;
}

TEST(Sound, PitchFFFIsSilenceAndRestartsTheWave) {
    SoundMachine s;
    s.Tone(0xF00, 15);
    // Whether a frame ends high or low depends on the phase, so frames are run until one ends
    // high. If the level were already 0, the reset checked below would prove nothing.
    for (int f = 0; f < 8 && s.m.sound.ToneSquareLevel == 0; ++f) s.FrameUpdate();
    ASSERT_EQ(s.m.sound.ToneSquareLevel, 15);
    s.Tone(0xFFF, 15);
    s.FrameUpdate();
    for (uint8_t v : s.m.sound.OutputLevels) EXPECT_EQ(v, 0);
    EXPECT_EQ(s.m.sound.ToneSquareLevel, 0);  // the next tone starts low
}

TEST(Sound, APortWriteHoldsItsLevelIntoLaterFrames) {
    SoundMachine s;
    // A sample slot is 142 T-states, so this lands in slot 10. Volume 3 gives level 6, twice the
    // volume.
    s.OutVolumeAt(10 * 142, 3);
    s.FrameUpdate();
    // The extra 50 T-states are less than a slot, so the write still counts for slot 200.
    s.OutVolumeAt(200 * 142 + 50, 6);
    s.FrameUpdate();
    const auto& out = s.m.sound.OutputLevels;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(out[i], 6) << i;  // the level of the frame before
    for (int i = 200; i < 441; ++i) EXPECT_EQ(out[i], 12) << i;
    // A frame without any write repeats the last level, 12, instead of falling back to 0.
    s.FrameUpdate();
    for (uint8_t v : out) EXPECT_EQ(v, 12);
}

TEST(Sound, SoundOffSilencesPortsButNotTheTone) {
    SoundMachine s;
    s.OutVolumeAt(0, 5);
    s.FrameUpdate();
    s.m.options.SoundOn = false;
    // With sound off this write is ignored: the output stays at 10 from volume 5 and does not go
    // to 18. The held level is not cleared either.
    s.OutVolumeAt(100 * 142, 9);
    s.FrameUpdate();
    for (uint8_t v : s.m.sound.OutputLevels) EXPECT_EQ(v, 10);
    s.Tone(0xF00, 15);
    s.FrameUpdate();
    // The wave starts low and first flips after 14.45 samples, so sample 20 lies in the first high
    // run although SoundOn is still false.
    EXPECT_EQ(s.m.sound.OutputLevels[20], 15);
}

TEST(Sound, ASlotPastTheFrameIsClampedWithAMessage) {
    SoundMachine s;
    // 441 * 142 is slot 441, one past the last index, 440. The level must end up in the last slot
    // and not beyond the buffer.
    s.m.TStates = 441 * 142;
    s.m.sound.DropLevel(s.m.TStates, 16 + 7, s.host);
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_EQ(s.host.messages[0].text, "hiba hang");
    EXPECT_EQ(s.m.sound.FrameBuffer[440], 23);
}

TEST(Sound, LoopBufferIsOneSecondOfSilence) {
    SoundMachine s;
    const auto& b = s.m.sound.LoopBuffer;
    // A 44-byte WAV header and one second of 8-bit samples at 22,050 a second. The size at offset
    // 4 leaves out the first eight bytes of the file: 22050 + 36 = 22086.
    ASSERT_EQ(b.size(), 44u + 22050u);
    EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le32(b, 4), 22086u);
    EXPECT_EQ(Le32(b, 24), 22050u);
    EXPECT_EQ(Le32(b, 40), 22050u);
    // Samples of 8 bits are unsigned in a WAV file, so silence is the middle value 128, not 0.
    for (size_t i = 44; i < b.size(); ++i) ASSERT_EQ(b[i], 128) << i;
}

TEST(Sound, RecordingOfFiftyFramesHasItsSizesInTheHeader) {
    TempDir dir;
    SoundMachine s;
    s.m.WorkingDir = dir.path();
    // Longer than the new recording of 22,094 bytes, so leftovers of the old file would show in
    // the size.
    dir.Write("record.wav", std::vector<uint8_t>(100000, 1));  // an old recording is replaced
    s.m.SetRecord(true);
    s.OutVolumeAt(0, 4);
    // 50 frames of 441 samples are 22,050, exactly one second.
    for (int f = 0; f < 50; ++f) s.FrameUpdate();
    // Has to come before the files are read, since the sizes in the headers are checked as they
    // stand once recording has ended.
    s.m.SetRecord(false);
    const auto rec = dir.Read("record.wav");
    ASSERT_EQ(rec.size(), 44u + 22050u);
    EXPECT_EQ(Le32(rec, 4), 22086u);
    EXPECT_EQ(Le32(rec, 40), 22050u);
    EXPECT_EQ(Le32(rec, 24), 22050u);
    EXPECT_EQ(rec[44], 8);  // raw levels, not centred on 128
    // The same switch also opens the tape recording. Nothing was written to port 0x50, so it is a
    // bare header: no data, and 44 - 8 = 36 at offset 4.
    const auto save = dir.Read("save.wav");
    ASSERT_EQ(save.size(), 44u);
    EXPECT_EQ(Le32(save, 24), 44100u);
    EXPECT_EQ(Le32(save, 4), 36u);
    EXPECT_TRUE(s.host.messages.empty());
}

TEST(Sound, QuittingWhileRecordingFinishesBothFiles) {
    TempDir dir;
    {
        // Lives in an inner block so that its destruction, which stands for quitting, is over
        // before the files are read. The directory is declared outside and outlives it.
        SoundMachine s;
        s.m.WorkingDir = dir.path();
        s.m.SetRecord(true);
        for (int f = 0; f < 3; ++f) s.FrameUpdate();
        // Two writes to port 0x50, 800 T-states apart, put tape data into save.wav. Its length is
        // not fixed here; the header just has to agree with the file.
        s.m.TStates = 1000;
        s.m.WritePort(0x50, 0);
        s.m.TStates = 1800;
        s.m.WritePort(0x50, 0);
    }  // the program ends with "Record" still ticked
    const auto rec = dir.Read("record.wav");
    ASSERT_EQ(rec.size(), 44u + 3 * 441u);
    EXPECT_EQ(Le32(rec, 40), 3 * 441u);
    const auto save = dir.Read("save.wav");
    EXPECT_EQ(Le32(save, 4), save.size() - 8);
    EXPECT_EQ(Le32(save, 40), save.size() - 44);
}

TEST(Sound, RecordingThatCannotStartSaysSoAndRecordsNothing) {
    TempDir dir;
    SoundMachine s;
    s.m.WorkingDir = dir / "no-such-folder";
    s.m.SetRecord(true);
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_EQ(s.host.messages[0].text, "Wav File create error");
    EXPECT_TRUE(s.m.sound.Record);  // the box stays ticked
    // Record is still true but no file is open. The frame update and the tape port must both cope
    // with that.
    s.FrameUpdate();
    s.m.WritePort(0x50, 0);
    s.m.SetRecord(false);  // harmless
    // A failed start must not create the folder as a side effect either.
    EXPECT_FALSE(std::filesystem::exists(s.m.WorkingDir));
}

TEST(Sound, PrinterSoundPlaysTheFileThenTheSilentLoop) {
    SoundMachine s;
    s.m.sound.ProgramDir = "/opt/lumidrax";
    s.m.sound.PrinterSoundStart(s.host);
    // The loop follows at once with the silent buffer: 44 + 22050 = 22094 bytes.
    const std::vector<std::string> calls = {"file /opt/lumidrax/matrixprinter3.wav once", "data 22094 loop"};
    EXPECT_EQ(s.host.calls, calls);
    EXPECT_EQ(s.host.played, s.m.sound.LoopBuffer);
    EXPECT_EQ(s.host.sleptMs, 100);
    ASSERT_EQ(s.host.messages.size(), 1u);
    EXPECT_EQ(s.host.messages[0].text, "nem kell hang");
    s.m.sound.Stop(s.host);
    EXPECT_EQ(s.host.calls.back(), "stop");
}

// The platform's player, on SDL's dummy driver, which consumes samples in
// real time without a sound card.
class Audio : public ::testing::Test {
protected:
    // SDL reads this variable when its audio starts, so call this before the player first opens a
    // device. Call it once per test: a second call would save the first override as the old value.
    void UseDriver(const char* name) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied, because setenv may invalidate the pointer from getenv. The separate flag tells
        // an unset variable from an empty one, which TearDown has to restore differently.
        saved_ = old ? old : "";
        hadDriver_ = old != nullptr;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    // Runs when the test body has ended and its local player is already destroyed, so changing the
    // driver back cannot disturb it.
    void TearDown() override {
        if (hadDriver_) setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    // 8-bit mono WAV of the given number of samples at 22,050 a second.
    static std::vector<uint8_t> Wav(uint32_t samples) {
        const auto header = WavHeader(22050, samples);
        std::vector<uint8_t> wav(header.size() + samples, 200);
        std::copy(header.begin(), header.end(), wav.begin());
        return wav;
    }
    // Sleeps first and asks afterwards, so the answer describes the player at the end of the
    // interval.
    static bool PlayingAfter(AudioPlayer& audio, int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return audio.Playing();
    }

private:
    std::string saved_;
    bool hadDriver_ = false;
};

TEST_F(Audio, PlaysOnceOrInALoopUntilStopped) {
    UseDriver("dummy");
    AudioPlayer audio;
    const auto wav = Wav(2205);  // 100 ms
    ASSERT_TRUE(audio.PlayData(wav.data(), wav.size(), false));
    bool ended = false;
    // Polls for up to five seconds rather than sleeping just over 100 ms, so a busy computer does
    // not fail the test.
    for (int k = 0; k < 100 && !ended; ++k) ended = !PlayingAfter(audio, 50);
    EXPECT_TRUE(ended);
    ASSERT_TRUE(audio.PlayData(wav.data(), wav.size(), true));
    // Four times the length of the sound: still playing now means that it was repeated.
    EXPECT_TRUE(PlayingAfter(audio, 400));
    audio.Stop();
    EXPECT_FALSE(audio.Playing());
    // Silent tells that there is no usable device, not that nothing is playing at the moment.
    EXPECT_FALSE(audio.Silent());
}

TEST_F(Audio, RefusesWhatIsNoWav) {
    UseDriver("dummy");
    AudioPlayer audio;
    const std::vector<uint8_t> junk(100, 7);
    EXPECT_FALSE(audio.PlayData(junk.data(), junk.size(), true));
    auto truncated = Wav(1000);
    // Cuts the file inside its 44-byte header.
    truncated.resize(30);
    EXPECT_FALSE(audio.PlayData(truncated.data(), truncated.size(), false));
    EXPECT_FALSE(audio.PlayFile("/no/such/matrixprinter3.wav", false));
    TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears. The player has to refuse
    // it without waiting, or the test would hang here.
    ASSERT_EQ(::mkfifo((dir / "matrixprinter3.wav").c_str(), 0600), 0);
    EXPECT_FALSE(audio.PlayFile((dir / "matrixprinter3.wav").string(), false));  // at once, not blocked
    EXPECT_FALSE(audio.Playing());
}

TEST_F(Audio, PlaysAFileMadeBySox) {
    UseDriver("dummy");
    TempDir dir;
    const std::string wav = (dir / "beep.wav").string();
    // 16-bit stereo at 44,100 a second, unlike the 8-bit mono files built by Wav, so the player is
    // also tested on another format. Needs sox installed.
    const auto made = RunProgram("/usr/bin/sox", {"-n", "-r", "44100", "-b", "16", "-c", "2", wav, "synth", "0.05",
                                                  "sine", "440"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    AudioPlayer audio;
    EXPECT_TRUE(audio.PlayFile(wav, false));
}

// The machine's sound frame by frame: a callback plays one frame; it waits
// for three before it starts, and after running dry counts one underrun and
// waits again.
TEST_F(Audio, FrameSoundCountsTheCallbacksThatRunDry) {
    UseDriver("dummy");
    FrameSound sound;
    ASSERT_TRUE(sound.Open());
    FrameLevels levels{};
    levels.fill(10);
    sound.Push(levels);
    sound.Push(levels);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sound.Callbacks(), 0u);  // two frames are not yet a lead
    sound.Push(levels);
    // Three frames last 60 ms, at 441 / 22,050 = 20 ms each. The loop allows up to two seconds for
    // them to run out.
    for (int k = 0; k < 100 && sound.Underruns() == 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Time for five more callbacks. The counts must stay where they are, for the player is waiting
    // for a new lead and not running dry again and again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sound.Underruns(), 1u);
    // Three callbacks that played a frame and the one that found nothing.
    EXPECT_EQ(sound.Callbacks(), 3u + 1u);
}

TEST_F(Audio, WithoutADeviceRunsSilentlyAndSaysSoOnce) {
    // A name SDL does not know makes opening the device fail, as on a computer without sound.
    UseDriver("lumidrax-no-such-driver");
    AudioPlayer audio;
    const auto wav = Wav(100);
    // Capturing covers all three calls, so a message repeated by the second or third would be
    // seen.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(audio.PlayData(wav.data(), wav.size(), true));
    audio.Tone(600, 20);
    EXPECT_FALSE(audio.PlayFile("x.wav", false));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(audio.Silent());
    EXPECT_FALSE(audio.Playing());
    EXPECT_NE(err.find("running without sound"), std::string::npos) << err;
    // The first and last occurrence being the same means there is just one. Without any, both
    // would be npos and equal too, hence the check before it.
    EXPECT_EQ(err.find("running without sound"), err.rfind("running without sound")) << err;
}

// Runs of equal bytes, as (byte, length).
std::vector<std::pair<int, int>> Runs(const std::vector<uint8_t>& bytes, size_t from) {
    std::vector<std::pair<int, int>> runs;
    for (size_t k = from; k < bytes.size(); ++k) {
        if (runs.empty() || runs.back().first != bytes[k]) runs.push_back({bytes[k], 0});
        ++runs.back().second;
    }
    return runs;
}

// Lets an independent program judge the files. soxi prints the one value asked for and a line
// feed, which the comparisons include.
std::string Soxi(const char* flag, const std::filesystem::path& file) {
    return RunProgram("/usr/bin/soxi", {flag, file.string()}).out;
}

// Our Z80 program through lumidrax-headless: a tone, sample levels, a printed
// line and a tape written and read, checked in the files the run leaves.
TEST(SoundTapePrinterProgram, RecordsPrintsAndReadsTheTape) {
    TempDir dir;
    const auto r = RunSoundTapePrinterProgram(dir, {"--frames", "20", "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;

    const auto printed = dir.Read("printed.txt");
    EXPECT_EQ(std::string(printed.begin(), printed.end()), "TVC\xB5\r\n01001101\r\n");
    // The printer sound starts at the first byte and again after the line feed.
    EXPECT_EQ(r.err, "[LUMIDRAX] nem kell hang\n[LUMIDRAX] nem kell hang\n");

    const auto at = r.out.find("\"ClockCycles\":");
    ASSERT_NE(at, std::string::npos) << r.out;
    // 14 is the length of the searched key with its quotes and colon. A frame has 62,500 T-states,
    // and the division drops the part of a frame run beyond the last one.
    const long frames = std::stol(r.out.substr(at + 14)) / 62500;
    ASSERT_EQ(frames, 20);
    EXPECT_EQ(Soxi("-r", dir / "record.wav"), "22050\n");
    EXPECT_EQ(Soxi("-c", dir / "record.wav"), "1\n");
    EXPECT_EQ(Soxi("-b", dir / "record.wav"), "8\n");
    EXPECT_EQ(Soxi("-s", dir / "record.wav"), std::to_string(frames * 441) + "\n");
    const auto sound = dir.Read("record.wav");
    const auto soundRuns = Runs(sound, 44);
    // The tone: runs of 0 and 15, 14 or 15 samples long, for more than a frame.
    size_t toneRuns = 0;
    for (const auto& [level, length] : soundRuns)
        if ((level == 0 || level == 15) && (length == 14 || length == 15)) ++toneRuns;
    EXPECT_GT(toneRuns, 441u / 15);
    // The sample levels: 2, 4, ... 30 in turn.
    std::vector<int> staircase;
    // Takes the first even level, then only one exactly 2 higher each time. The tone's 15 is odd
    // and falls out. Reaching 15 steps therefore means that the levels started at 2 and none was
    // missing.
    for (const auto& run : soundRuns)
        if (run.first % 2 == 0 && run.first > 0 && (staircase.empty() || run.first == staircase.back() + 2))
            staircase.push_back(run.first);
    EXPECT_EQ(staircase.size(), 15u);

    EXPECT_EQ(Soxi("-r", dir / "save.wav"), "44100\n");
    EXPECT_EQ(Soxi("-c", dir / "save.wav"), "1\n");
    EXPECT_EQ(Soxi("-b", dir / "save.wav"), "8\n");
    const auto saved = dir.Read("save.wav");
    EXPECT_EQ(Soxi("-s", dir / "save.wav"), std::to_string(saved.size() - 44) + "\n");
    // The last eight runs: four short gaps, then four long ones, the level
    // flipping between 30 and 220 at every edge.
    const auto tapeRuns = Runs(saved, 44);
    // Guards the iterator below, which would otherwise start before the beginning.
    ASSERT_GE(tapeRuns.size(), 8u);
    const std::vector<std::pair<int, int>> gaps(tapeRuns.end() - 8, tapeRuns.end());
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_TRUE(gaps[k].first == 30 || gaps[k].first == 220) << k;
        if (k > 0) {
            EXPECT_NE(gaps[k].first, gaps[k - 1].first) << k;
        }
        // Compares each gap with the first of its group of four. One sample of difference is
        // allowed, since edges timed in T-states rarely fall on a whole sample at 44,100 a second.
        EXPECT_NEAR(gaps[k].second, gaps[k < 4 ? 0 : 4].second, 1) << k;
    }
    EXPECT_GT(gaps[4].second, 2 * gaps[0].second);
}

TEST(SoundTapePrinterProgram, HeadlessRefusesTapesAndPrinterFilesItCannotUse) {
    TempDir dir;
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192));
    const std::string d = dir.path().string();
    // A tape named on the command line must exist; unlike load.wav it is not created. The frame
    // limit ends the run should the file be accepted after all.
    auto tape = RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--tape", (dir / "none.wav").string(), "--frames", "1"});
    EXPECT_EQ(tape.exitStatus, 2);
    EXPECT_NE(tape.err.find("cannot read"), std::string::npos) << tape.err;
    // The folder "no" does not exist, so the printer file cannot be created there.
    auto printer = RunProgram(LUMIDRAX_HEADLESS,
                              {"--dir", d, "--printer-out", (dir / "no" / "such.txt").string(), "--frames", "1"});
    EXPECT_EQ(printer.exitStatus, 2);
    EXPECT_NE(printer.err.find("cannot write"), std::string::npos) << printer.err;
    // Without --tape the start-up opens load.wav, making an empty one.
    EXPECT_TRUE(std::filesystem::exists(dir / "load.wav"));
}

}  // namespace
}  // namespace lumidrax

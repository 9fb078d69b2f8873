// The cassette interface and the tape window's deck.
//
// Input: the tape is a raw-byte file, one sample per IN from port 0x59, so a
// loader that polls the port at the file's sample rate reads it; the header
// is not parsed (a rewind goes to byte 44, the first sample of a canonical
// header).  Output: every OUT to ports 0x50-0x57 is an edge; the time since
// the last edge becomes a run of samples of the new level at 44,100 a second
// (80 T-states a sample) in "save.wav", open while "Record" is on.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/Machine.h"

namespace lumidrax {

namespace {
constexpr int kLongestRun = 776;  // 62,000 / 80 + 1: a longer pause writes nothing
constexpr int kLowLevel = 30, kHighLevel = 220;
}  // namespace

void Machine::OpenStartupTape() {
    RawFile created;
    created.Open(Resolve("load.wav"), "ab");  // creates a missing file, leaves one that exists
    created.Close();
    OpenTape("load.wav");
}

void Machine::OpenTape(const std::filesystem::path& name) {
    TapeInput.Close();
    TapeInput.Open(Resolve(name), "rb");
}

void Machine::RewindTape() { TapeInput.Seek(kWavHeaderSize); }

int Machine::TapeInputLevel() {
    const int b = std::max(TapeInput.ReadByte(), 0);  // 0 past the end
    // b / 180 to the nearest integer, halves to even: 90 is still 0.
    const int level = b > 90 ? 1 : 0;
    DropSoundLevel(16 + level);
    return level;
}

void Machine::TapeOutputEdge() {
    int32_t elapsed = TStates - TapeLastEdge;
    if (TapeLastEdge > TStates) elapsed += kFrameTStates;  // the last edge was in the previous frame
    if (elapsed > 62000) {
        TapeLastEdge = TStates;
        return;
    }
    const int run = static_cast<int>(std::nearbyint(elapsed / 80.0)) + 1;
    TapeOutputLevel = TapeOutputLevel == kLowLevel ? kHighLevel : kLowLevel;
    std::array<uint8_t, kLongestRun> samples;
    samples.fill(static_cast<uint8_t>(TapeOutputLevel));
    TapeOutput.WriteAt(TapeWritePosition, samples.data(), static_cast<size_t>(std::clamp(run, 0, kLongestRun)));
    TapeWritePosition += run;
    TapeLastEdge = TStates;
    DropSoundLevel(TapeOutputLevel == kLowLevel ? 16 : 17);
}

bool Machine::TapeButton(int button) {
    // Rewind, play and fast forward all rewind the input tape; they differ
    // only in how the reels spin.  The first button does nothing.
    constexpr int kImpulse[] = {0, -40, 10, 40};
    if (button >= 1 && button <= 3) {
        RewindTape();
        TapeTicks = 0;
        SpinImpulse = kImpulse[button];
    }
    return button == 4;
}

std::string Machine::TapeLoadFromList(const std::string& fileName) {
    OpenTape(fileName);
    RewindTape();
    TapeTicks = 0;
    std::string label = fileName;
    for (auto& ch : label) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return label;
}

void Machine::TapeTimerTick() {
    if (IoPorts[0x05] & 0x40) {  // the tape motor
        ReelSpeed = 2;
        ++TapeTicks;
    } else {
        ReelSpeed = 0;
    }
    ReelPosition += ReelSpeed / 10.0f + static_cast<float>(SpinImpulse / 10);
    if (ReelPosition > 5) ReelPosition -= 5;
    if (ReelPosition < 0) ReelPosition += 5;
    if (SpinImpulse > 0) --SpinImpulse;
    if (SpinImpulse < 0) ++SpinImpulse;
}

std::string Machine::TapeCounterText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", TapeTicks / 50);
    return text;
}

int Machine::ReelPicture() const {
    return std::clamp(static_cast<int>(std::nearbyint(ReelPosition)), 0, kTapeReelPictures - 1);
}

}  // namespace lumidrax

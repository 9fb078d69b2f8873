#include "core/tape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/frame.h"

namespace lumidrax {

namespace {
constexpr int kLongestRun = 776;  // 62,000 / 80 + 1: a longer pause writes nothing
constexpr int kLowLevel = 30, kHighLevel = 220;
}  // namespace

bool Tape::OpenStartup(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "load.wav";
    // The kind is checked before any open: opening a FIFO would wake or feed
    // whatever waits at its other end.
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
        Input.Close();
        return false;
    }
    RawFile created;
    created.Open(file, "ab");  // creates a missing file, leaves one that exists
    created.Close();
    Open(file);
    return true;
}

void Tape::Open(const std::filesystem::path& file) {
    Input.Close();
    Input.Open(file, "rb");
}

void Tape::Rewind() { Input.Seek(kWavHeaderSize); }

int Tape::InputLevel() {
    const int b = std::max(Input.ReadByte(), 0);  // 0 past the end
    // b / 180 to the nearest integer, halves to even: 90 is still 0.
    return b > 90 ? 1 : 0;
}

int Tape::OutputEdge(int32_t tStates) {
    int32_t elapsed = tStates - LastEdge;
    if (LastEdge > tStates) elapsed += kFrameTStates;  // the last edge was in the previous frame
    if (elapsed > 62000) {
        LastEdge = tStates;
        return 0;
    }
    const int run = static_cast<int>(std::nearbyint(elapsed / 80.0)) + 1;
    OutputLevel = OutputLevel == kLowLevel ? kHighLevel : kLowLevel;
    std::array<uint8_t, kLongestRun> samples;
    samples.fill(static_cast<uint8_t>(OutputLevel));
    Output.WriteAt(WritePosition, samples.data(), static_cast<size_t>(std::clamp(run, 0, kLongestRun)));
    WritePosition += run;
    LastEdge = tStates;
    return OutputLevel == kLowLevel ? 16 : 17;
}

}  // namespace lumidrax

// The cassette interface.
//
// Input: the tape is a raw-byte file, one sample per IN from port 0x59, so a
// loader that polls the port at the file's sample rate reads it; the header
// is not parsed (a rewind goes to byte 44, the first sample of a canonical
// header).  Output: every OUT to ports 0x50-0x57 is an edge; the time since
// the last edge becomes a run of samples of the new level at 44,100 a second
// (80 T-states a sample) in "save.wav", open while "Record" is on.  Both
// return the level the sound generator monitors; the caller drops it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/wav_file.h"

namespace lumidrax {

struct Tape {
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr uint8_t kMotorBit = 0x40;  // of port 0x05

    RawFile Input;        // read one byte per IN from port 0x59
    WavRecording Output;  // "save.wav" while recording
    int OutputLevel = 0;  // 30 or 220 once the first edge has flipped it
    int64_t WritePosition = kWavHeaderSize;
    int32_t LastEdge = 0;  // T-states of the last output edge

    // Start-up: "load.wav" in the folder, created empty when missing; not
    // rewound.  false when it is there but no regular file (a folder, a
    // FIFO): then no tape is open.
    bool OpenStartup(const std::filesystem::path& folder);
    // Closes the input tape and opens the file; a failure leaves none open.
    void Open(const std::filesystem::path& file);
    void Rewind();
    // The next input sample as a level, 0 or 1 (0 past the end).
    int InputLevel();
    // An output edge at the T-state of the frame: the sound slot value of
    // the new level, or 0 after a pause too long to write.
    int OutputEdge(int32_t tStates);
};

}  // namespace lumidrax

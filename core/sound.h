// The sound generator: one level per 142 T-states (22,050 a second).
//
// During a frame, port 0x06 writes and the tape's input reads and output
// edges drop levels into FrameBuffer at the slot of their T-state
// (0 = nothing happened, v >= 16 = level v - 16).  At the frame's end the
// tone generator overwrites the frame when it is on, the last level is held
// through the empty slots, and the result is OutputLevels, which the sound
// card mixes and "record.wav" records.
//
// How to use:
//   Sound sound;
//   sound.Init();
//   sound.DropLevel(tStates, 16 + level, host);    // during the frame
//   sound.FrameUpdate(ports, soundOn);             // at its end
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/Host.h"
#include "core/wav_file.h"

namespace lumidrax {

struct Sound {
    static constexpr uint32_t kRate = 22050;
    static constexpr int kFrameSlots = 441;  // one per 142 T-states of the frame

    std::array<uint8_t, kFrameSlots> FrameBuffer{};   // the slots of the frame running
    std::array<uint8_t, kFrameSlots> OutputLevels{};  // the frame's output, levels 0..30
    float TonePhase = 0;                              // 0 <= phase < 1
    int ToneSquareLevel = 0;                          // 0 or the volume
    int HeldLevel = 0;                                // the last output level, held through empty slots
    std::vector<uint8_t> LoopBuffer;                  // one second of silence as an in-memory WAV
    bool Record = false;     // the hardware monitor's "Record"; Machine::SetRecord changes it
    WavRecording Recording;  // "record.wav" while recording
    // The 12-bit pitch counter's overflow interrupt: T-states until it runs out.
    int32_t ItCountdown = 0;
    // The printer's mechanical sound: a strobe starts it while this is false
    // and a line feed clears it again.
    bool PrinterSoundRunning = false;
    std::filesystem::path ProgramDir;  // the printer sound lies beside the program

    // Start-up: the loop buffer and an empty frame.
    void Init();
    // The frame's end: the tone (ports 0x04-0x06), the held levels into
    // OutputLevels, appended to Recording while Record is on.  Without
    // soundOn ("Sound") the port levels of the frame are dropped.
    void FrameUpdate(const std::array<uint8_t, 256>& ports, bool soundOn);
    // Puts a slot value (16 + level) into the slot of the T-state.
    void DropLevel(int32_t tStates, int slotValue, Host& host);
    // Reloads ItCountdown from the pitch in ports 0x04 and 0x05.
    void RestartTimer(const std::array<uint8_t, 256>& ports);
    void PrinterSoundStart(Host& host);
    void Stop(Host& host);
};

}  // namespace lumidrax

// The marks that the menus and the hardware monitor's switches set: plain
// fields that the machine reads where the hardware they choose acts, so the
// machine runs the same without any window.
#pragma once

#include <array>
#include <cstdint>

namespace lumidrax {

enum class Speed : uint8_t { Pause, Slow, Normal, Fast };

struct Options {
    // ---- the main window's check marks ----
    bool Basic22 = false;  // "Basic 2.2"
    // "I/O card 0: Floppy" to "I/O card 3: ", one per slot
    std::array<bool, 4> IoCards{};
    bool ScreenBW = false;          // "Screen BW"
    bool ScreenNoise = false;       // "Screen noise"
    bool SoundOn = true;            // "Sound"
    bool IgnoreCpuError = false;    // "Ignore CPU error"
    bool UndocumentedMode = false;  // "Undocumented"
    bool Option32K = false;         // "32K"

    // The check marks of "Pause", "Slow", "Normal" and "Fast".  They are not
    // one choice: "Pause" leaves "Normal" marked and a toggle can clear all
    // four.  SpeedMode follows them (only "Fast" switches pacing off).
    struct SpeedMarks {
        bool Pause = false, Slow = false, Normal = true, Fast = false;
    };
    SpeedMarks SpeedItems;
    Speed SpeedMode = Speed::Normal;

    // ---- the hardware monitor's switches ----
    bool frameInterruptOn = true;  // "Int enable": the 50 Hz frame interrupt
    bool soundInterruptOn = true;  // "Int enabled": the sound generator's interrupt
};

}  // namespace lumidrax

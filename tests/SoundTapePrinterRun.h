// Our sound, tape and printer program through lumidrax-headless, in a folder
// of blank ROM images with an eight-sample input tape: a tone, sample
// levels, a printed line ("printed.txt") and a tape written and read.
#pragma once

#include <string>
#include <vector>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"

namespace lumidrax {

inline ProgramResult RunSoundTapePrinterProgram(const TempDir& dir, const std::vector<std::string>& more) {
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192));
    std::vector<uint8_t> tape(44, 0);
    for (int b : {0, 255, 0, 0, 255, 255, 90, 91}) tape.push_back(static_cast<uint8_t>(b));
    dir.Write("in.wav", tape);
    std::vector<std::string> args = {"--dir", dir.path().string(), "--load",
                                     LUMIDRAX_TEST_Z80_DIR "/sound_tape_printer.com@1000", "--paging", "B0",
                                     "--pc", "1000", "--tape", (dir / "in.wav").string(), "--record",
                                     "--printer-out", (dir / "printed.txt").string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(LUMIDRAX_HEADLESS, args);
}

}  // namespace lumidrax

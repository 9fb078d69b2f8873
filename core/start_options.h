// What a machine starts with (Machine::StartUp), and what can stop it.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace lumidrax {

// The defaults are the plain machine of a first start, without the
// companions' shared blocks.
struct StartOptions {
    std::filesystem::path workingDir;  // every file name resolves here ("" = current folder)
    std::filesystem::path programDir;  // the printer's sound lies beside the program
    bool roms = true;                  // false: no ROM files, the storage stays zero (CP/M, tests)
    bool basic22 = false;              // "Basic 2.2"
    std::array<bool, 4> ioCards{};     // the marks "I/O card 0: Floppy" to "I/O card 3: "
    // The start-up tape "load.wav" (created when missing, read from its first
    // byte) and drive A's "default.dsk" (left empty when missing).
    bool media = true;
    std::filesystem::path tape;  // with media: this tape instead, read from its first sample
    std::filesystem::path disk;  // with media: this image in drive A instead
    bool links = false;          // the shared blocks and the companions tonkavu and ORVELserial
    // Said after the message of a system ROM image that cannot be read: how
    // this program starts without the TVC's own.
    std::string romHint;
};

// What stopped a start-up; its message has been shown (the ROMs and the
// sound card's tone table end the program: EndRequested).  A named tape or
// disk that cannot be read shows nothing: the caller names the file.
enum class StartFailure { None, Roms, Tape, Disk, SoundCard, SerialLink };

}  // namespace lumidrax

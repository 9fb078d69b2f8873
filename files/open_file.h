// Files opened from anywhere: the command line and drag and drop hand the
// machine a path in any folder, and its extension says where it goes, as
// the file panel's Open, the tape window and the floppy window would load it.
//
//   switch (OpenedFileKind(path)) { case OpenedFile::Tape: ... }
//   if (auto problem = OpenFileProblem(path); !problem.empty()) show it;
#pragma once

#include <filesystem>
#include <string>

namespace lumidrax {

enum class OpenedFile {
    Unknown,
    Cas,        // ".cas": a program, into memory
    Snapshot,   // ".tvs": the whole machine
    Cartridge,  // ".crt": into the cartridge slot, then a power cycle
    Tape,       // ".wav": into the tape deck
    Disk,       // ".dsk": into drive A
};

// By the extension, in any letter case.
OpenedFile OpenedFileKind(const std::filesystem::path& path);

// Why the path cannot be opened ("" when it can): an extension none of the
// loaders takes, "File not found: NAME (looked in FOLDER)", or "NAME could
// not be read. (why, in FOLDER)" for a folder, a FIFO or a file the user may
// not read.
std::string OpenFileProblem(const std::filesystem::path& path);

}  // namespace lumidrax

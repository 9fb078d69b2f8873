/*
 * Maps a path's extension to the kind of loader and tests whether the file opens for reading.
 * OpenFileProblem asks OpenedFileKind first, so an unknown extension is reported without touching
 * the disk.
 */
#include "files/open_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

#include "core/file_io.h"

namespace lumidrax {

namespace {

constexpr std::pair<const char*, OpenedFile> kExtensions[] = {
    {".cas", OpenedFile::Cas},       {".tvs", OpenedFile::Snapshot}, {".crt", OpenedFile::Cartridge},
    {".wav", OpenedFile::Tape},      {".dsk", OpenedFile::Disk},
};

}  // namespace

OpenedFile OpenedFileKind(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The table is lower case, so "GAME.CAS" yields ".cas" and matches; the unsigned char
    // parameter keeps tolower defined for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, kind] : kExtensions)
        if (extension == known) return kind;
    return OpenedFile::Unknown;
}

std::string OpenFileProblem(const std::filesystem::path& path) {
    if (OpenedFileKind(path) == OpenedFile::Unknown)
        return "Cannot open " + path.string() + ": LUMIDRAX opens .cas, .tvs, .crt, .wav and .dsk files";
    const int fd = OpenForReading(path);
    if (fd < 0) {
        // Copied at once, because building the strings below may change errno.
        const int error = errno;
        const std::string name = path.filename().string();
        return UnreadableFileText(error == ENOENT ? "File not found: " + name : name + " could not be read.", path,
                                  error);
    }
    ::close(fd);
    return {};
}

}  // namespace lumidrax

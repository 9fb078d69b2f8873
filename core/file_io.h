// Whole-file reads and crash-safe writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumidrax {

// A message about a file that could not be read, naming the folder where it
// was looked for: "Rom File error: hbf.rom (looked in /home/user/tvc)".
std::string MissingFileText(const std::string& message, const std::filesystem::path& path);
// The same for a file that is there but unusable, with what is wrong with it:
// "Rom File error: hbf.rom (holds 100 of its 16384 bytes, in /home/user/tvc)".
std::string FaultyFileText(const std::string& message, const std::filesystem::path& path, const std::string& fault);
// For a failed OpenForReading or ReadFileBytes, by its errno: a missing file
// as MissingFileText, any other with the reason, "ro.tvs could not be read.
// (Permission denied, in /home/user/tvc)".
std::string UnreadableFileText(const std::string& message, const std::filesystem::path& path, int error);
// For a failed WriteFileAtomic, by its errno: "ro1.tvs could not be written.
// (Permission denied, in /home/user/tvc)".
std::string UnwritableFileText(const std::string& message, const std::filesystem::path& path, int error);

// What a reader accepts.  A FIFO, socket or directory would block or make
// no sense as a file, so it is refused at once; ROM images may also come
// from a character device such as /dev/zero.
enum class FileKinds { Regular, RegularOrDevice };

// A descriptor open for reading, opened without blocking, or -1 when the
// file cannot be opened or is of another kind; errno then says why (EISDIR
// for a folder, EINVAL for another kind refused).
int OpenForReading(const std::filesystem::path& path, FileKinds kinds = FileKinds::Regular);

// Up to maxBytes from the start of the file; nullopt when it cannot be opened
// or read, errno saying why as for OpenForReading.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes,
                                                  FileKinds kinds = FileKinds::Regular);

// Writes a temporary file "NAME.tmpPID" beside the target and renames it over
// the target, so a failed save never destroys the file it replaces.  The
// temporary files that killed saves of the same name left behind go first.
// false with errno saying why when the file could not be written.
bool WriteFileAtomic(const std::filesystem::path& path, const uint8_t* data, size_t size);

// From here on a write past the file-size limit (ulimit -f) fails like one on
// a full disk and gets its save's message, instead of SIGXFSZ ending the
// program.  Each program calls it at start.
void FailWritesPastFileSizeLimit();

}  // namespace lumidrax

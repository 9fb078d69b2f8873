/*
 * Reads files into memory up to a limit, and replaces files by way of a temporary one. Failures
 * travel in errno, which the message builders turn into text, so the cleanup calls on a failing
 * path must not overwrite it. Reads pass through OpenForReading, which checks the file's kind on
 * the open descriptor.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>

namespace lumidrax {

namespace {

// Making the path absolute first gives even a bare file name a folder, the current one.
std::string FolderOf(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::absolute(path, ec).parent_path().lexically_normal().string();
}


constexpr const char* kTempInfix = ".tmp";

// write() may take fewer bytes than asked, so the loop advances by what was taken until nothing is
// left.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) errno = ENOSPC;  // a write that takes nothing and says nothing
        if (done <= 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// The process id of a temporary file "NAME.tmpPID" of the target NAME, or 0
// for any other name.
pid_t TempFilePid(const std::string& entry, const std::string& target) {
    const std::string head = target + kTempInfix;
    // One to nine digits may follow the infix, so the number fits a 32-bit pid_t: for target
    // a.tvs, "a.tvs.tmp412" gives 412.
    if (entry.size() <= head.size() || entry.size() > head.size() + 9 ||
        entry.compare(0, head.size(), head) != 0)
        return 0;
    const std::string digits = entry.substr(head.size());
    if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(digits));
}

// Removes the temporary files of saves of this target whose process is gone:
// those were killed before they could rename or remove them.
void RemoveLeftoverTempFiles(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string target = path.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t pid = TempFilePid(it->path().filename().string(), target);
        // Signal 0 only probes for the process. Only ESRCH proves it gone; EPERM means it runs
        // under another user, so its file stays.
        if (pid == 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        // is_regular_file follows symbolic links, hence the separate test for one.
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace

std::string MissingFileText(const std::string& message, const std::filesystem::path& path) {
    return message + " (looked in " + FolderOf(path) + ")";
}

std::string FaultyFileText(const std::string& message, const std::filesystem::path& path, const std::string& fault) {
    return message + " (" + fault + ", in " + FolderOf(path) + ")";
}

std::string UnreadableFileText(const std::string& message, const std::filesystem::path& path, int error) {
    if (error == ENOENT) return MissingFileText(message, path);
    // EINVAL is what OpenForReading sets for a refused kind, so it gets plainer words than
    // strerror has.
    return FaultyFileText(message, path, error == EINVAL ? "not a regular file" : std::strerror(error));
}

std::string UnwritableFileText(const std::string& message, const std::filesystem::path& path, int error) {
    return FaultyFileText(message, path, std::strerror(error));
}

int OpenForReading(const std::filesystem::path& path, FileKinds kinds) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before its kind can be
    // checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    const bool wanted = ::fstat(fd, &st) == 0 &&
                        (S_ISREG(st.st_mode) || (kinds == FileKinds::RegularOrDevice && S_ISCHR(st.st_mode)));
    if (!wanted) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        // Set after close(), which may change errno itself.
        errno = error;
        return -1;
    }
    return fd;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes,
                                                  FileKinds kinds) {
    const int fd = OpenForReading(path, kinds);
    if (fd < 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    bool failed = false;
    while (bytes.size() < maxBytes) {
        // The last request shrinks to the limit: with maxBytes 100000, at most 65536 bytes and
        // then at most 34464.
        const size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = true;  // also a device with nothing to give now
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const int error = errno;
    ::close(fd);
    if (failed) {
        errno = error;
        return std::nullopt;
    }
    return bytes;
}

bool WriteFileAtomic(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    RemoveLeftoverTempFiles(path);
    std::filesystem::path temp = path;
    // Being in the target's folder keeps both names on one file system, which rename() needs.
    temp += kTempInfix + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The first step that fails says why.
    int error = 0;
    // The data is synced before the rename, so the target's name does not pass to contents that
    // have yet to reach the disk.
    if (!WriteAll(fd, data, size) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return true;
    ::unlink(temp.c_str());
    errno = error;
    return false;
}

// With the signal ignored, write() fails with EFBIG and WriteAll returns false.
void FailWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace lumidrax

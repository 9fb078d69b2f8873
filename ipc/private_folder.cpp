/*
 * Opens the folder once, checks it through the open descriptor, and works relative to that
 * descriptor from then on, so a later change of the path cannot redirect a file operation. The
 * constructor leaves one of two states: fd_ open with problem_ empty, or fd_ at -1 with problem_
 * filled. The file methods build on Open and Names, which both fail without a descriptor.
 */
#include "ipc/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumidrax {

namespace {

// An unset, empty or relative value counts as missing, so the folder never depends on the working
// directory.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : "";
}

}  // namespace

std::filesystem::path PrivateFolderPath() {
    const std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!runtime.empty()) return std::filesystem::path(runtime) / "lumidrax";
    const std::string temp = AbsoluteEnv("TMPDIR");
    return std::filesystem::path(temp.empty() ? "/tmp" : temp) / ("lumidrax-" + std::to_string(::getuid()));
}

PrivateFolder::PrivateFolder() : path_(PrivateFolderPath()) {
    // EEXIST is no failure here: the checks below decide whether what already bears the name may
    // be used.
    const bool made = ::mkdir(path_.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
        problem_ = "The private folder " + path_.string() + " cannot be made: " + std::strerror(errno);
        return;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        problem_ = "The private folder " + path_.string() + " is not a folder of its own (" +
                   (errno == ELOOP || errno == ENOTDIR ? "a link or a file" : std::strerror(errno)) +
                   "); it is not used.";
    } else if (st.st_uid != ::getuid()) {
        problem_ = "The private folder " + path_.string() + " belongs to another user; it is not used.";
    } else if (made) {
        ::fchmod(fd, 0700);  // whatever the umask took away
    } else if ((st.st_mode & 077) != 0) {
        // Four octal digits such as "0755"; the mask limits the value to 7777, so it fits.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        problem_ = "The private folder " + path_.string() + " is open to other users (mode " + mode +
                   "); it is not used.";
    }
    if (problem_.empty()) {
        fd_ = fd;
    } else if (fd >= 0) {
        ::close(fd);
    }
}

PrivateFolder::~PrivateFolder() {
    if (fd_ >= 0) ::close(fd_);
}

int PrivateFolder::Open(const std::string& fileName, int flags, mode_t mode) const {
    if (fd_ < 0) {
        // Gives callers a meaningful errno, since no system call has run.
        errno = ENOENT;
        return -1;
    }
    return ::openat(fd_, fileName.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

int PrivateFolder::OpenOwn(const std::string& fileName, int flags) const {
    const int fd = Open(fileName, flags, 0600);
    if (fd >= 0 && !OwnPrivateFile(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Compares device and inode; while fd is open its inode number cannot be reused, so a match means
// the same file.
bool PrivateFolder::Names(const std::string& fileName, int fd) const {
    struct stat named {}, open {};
    return fd_ >= 0 && ::fstatat(fd_, fileName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void PrivateFolder::RemoveIfSame(const std::string& fileName, int fd) const {
    if (Names(fileName, fd)) ::unlinkat(fd_, fileName.c_str(), 0);
}

// Works byte by byte, so a two-byte UTF-8 letter becomes "__", and different names can give the
// same file. "../a b" with ".lock" gives "_.._a_b.lock". The suffix is added unchecked.
std::string PrivateFileName(std::string_view name, std::string_view suffix) {
    std::string file;
    for (unsigned char ch : name) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == '-' || ch == '_' || ch == '.';
        file += plain ? static_cast<char>(ch) : '_';
    }
    if (file.empty() || file[0] == '.') file = "_" + file;
    return file + std::string(suffix);
}

bool OwnPrivateFile(int fd, bool exact0600) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) return false;
    // The exact test also covers owner and special bits: 0400 passes the looser test only.
    return exact0600 ? (st.st_mode & 07777) == 0600 : (st.st_mode & 077) == 0;
}

}  // namespace lumidrax

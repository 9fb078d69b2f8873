#include "ipc/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace lumidrax {

namespace {

// A caption as a file name: letters, digits, '-', '_' and '.' stay, anything
// else becomes '_', so no caption can reach outside the lock folder.
std::string LockFileName(const std::string& caption) {
    std::string name;
    for (unsigned char ch : caption) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == '-' || ch == '_' || ch == '.';
        name += plain ? static_cast<char>(ch) : '_';
    }
    if (name.empty() || name[0] == '.') name = "_" + name;
    return name + ".lock";
}

// The folder exists, is a real directory, is ours and nobody else may write in it.
bool PrivateFolder(const std::filesystem::path& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

std::filesystem::path LockPath(const std::string& caption) {
    const auto dir = LockFolder();
    if (dir.empty()) return {};
    return dir / LockFileName(caption);
}

}  // namespace

std::filesystem::path LockFolder() {
    std::filesystem::path dir;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        dir = std::filesystem::path(runtime) / "lumidrax";
    else
        dir = "/tmp/lumidrax-" + std::to_string(::getuid());
    return PrivateFolder(dir) ? dir : std::filesystem::path{};
}

LockResult LockFile::Acquire(const std::string& fileName, bool wait) {
    Release();
    const auto dir = LockFolder();
    if (dir.empty()) return LockResult::Unavailable;
    const auto path = dir / fileName;
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return LockResult::Unavailable;
        int locked;
        while ((locked = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? LockResult::HeldElsewhere : LockResult::Unavailable;
        }
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = path;
            return LockResult::Acquired;
        }
        ::close(fd);  // its holder removed it while we waited
    }
}

void LockFile::Release() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

LockResult InstanceLock::Acquire(const std::string& caption) { return file_.Acquire(LockFileName(caption), false); }

bool CaptionRunning(const std::string& caption) {
    const auto path = LockPath(caption);
    if (path.empty()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace lumidrax

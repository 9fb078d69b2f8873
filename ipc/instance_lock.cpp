#include "ipc/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "ipc/private_folder.h"

namespace lumidrax {

std::filesystem::path LockFolder() {
    const PrivateFolder folder;
    return folder.Usable() ? folder.Path() : std::filesystem::path{};
}

namespace {

// How often a waiting taker tries again: a holder keeps the lock for a copy
// of a few hundred bytes, so it is usually free at the first retry.
constexpr auto kRetryEvery = std::chrono::microseconds(100);

// flock() itself cannot wait for a limited time: tries without waiting
// until the lock is taken or the deadline has passed.
int LockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EWOULDBLOCK && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return -1;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
}

}  // namespace

LockResult LockFile::Acquire(const std::string& fileName, std::chrono::milliseconds waitAtMost) {
    const auto deadline = std::chrono::steady_clock::now() + waitAtMost;
    Release();
    problem_.clear();
    if (!folder_ || !folder_->Usable()) folder_.emplace();
    const PrivateFolder& folder = *folder_;
    for (;;) {
        const int fd = folder.OpenOwn(fileName, O_RDWR | O_CREAT);
        if (fd < 0) {
            problem_ = folder.Usable() ? "The lock " + (folder.Path() / fileName).string() +
                                             " is not a private file of this user's; it is not used."
                                       : folder.Problem();
            return LockResult::Unavailable;
        }
        if (LockBefore(fd, deadline) != 0) {
            const bool held = errno == EWOULDBLOCK;
            if (!held) problem_ = "The lock " + (folder.Path() / fileName).string() + ": " + std::strerror(errno);
            ::close(fd);
            return held ? LockResult::HeldElsewhere : LockResult::Unavailable;
        }
        if (folder.Names(fileName, fd)) {
            fd_ = fd;
            fileName_ = fileName;
            return LockResult::Acquired;
        }
        ::close(fd);  // its holder removed it while we waited
    }
}

void LockFile::Release() {
    if (fd_ < 0) return;
    folder_->RemoveIfSame(fileName_, fd_);  // while held, the name is this file
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

// CaptionRunning asks by taking the lock shared for a moment: a start that
// meets such a question waits it out rather than taking it for a holder.
constexpr auto kOutwaitQuestion = std::chrono::milliseconds(50);

LockResult InstanceLock::Acquire(const std::string& caption) {
    return file_.Acquire(PrivateFileName(caption, ".lock"), kOutwaitQuestion);
}

bool CaptionRunning(const std::string& caption) {
    const PrivateFolder folder;
    const int fd = folder.OpenOwn(PrivateFileName(caption, ".lock"), O_RDONLY);
    if (fd < 0) return false;
    // A shared request fails against an exclusive holder, but not against another probe.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace lumidrax

// "Is a program with this window caption running?" on a POSIX desktop.
//
// Each program holds an flock() lock on a file named after its main window's
// caption while it runs, in the user's private folder (ipc/private_folder.h).
// The kernel drops the lock when the process ends,
// however it ends, so a crashed program never leaves a stale "running" behind;
// a lock released in order removes its file.
//
//   InstanceLock lock;
//   if (lock.Acquire("LUMIDRAX") == LockResult::HeldElsewhere) ... second instance
//   if (CaptionRunning("ORVELUART")) ... the serial companion is up
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "ipc/private_folder.h"

namespace lumidrax {

enum class LockResult { Acquired, HeldElsewhere, Unavailable };

// An exclusive flock() on a file of the lock folder, for as long as the
// object holds it.  Releasing removes the file while still holding it; a
// taker that then finds its file gone takes the lock again on the file
// that now bears the name, so two takers never hold two different files.
// The folder, once found usable, stays open for the object's next takes: a
// lock taken every frame costs no path lookups.
class LockFile {
   public:
    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() { Release(); }

    // fileName is a plain name inside the lock folder.  HeldElsewhere: another
    // holder kept it for longer than waitAtMost (0: not waited for at all).
    // Unavailable: the private folder or the lock file is not safely this
    // user's (nothing is known then; Problem() says why, naming the folder or
    // file).
    LockResult Acquire(const std::string& fileName, std::chrono::milliseconds waitAtMost);
    void Release();
    bool Held() const { return fd_ >= 0; }
    const std::string& Problem() const { return problem_; }

   private:
    std::optional<PrivateFolder> folder_;
    int fd_ = -1;
    std::string fileName_;
    std::string problem_;
};

class InstanceLock {
   public:
    // Takes the caption's lock for this process; a holder refuses it at
    // once, another process's CaptionRunning is waited out.
    LockResult Acquire(const std::string& caption);
    void Release() { file_.Release(); }
    bool Held() const { return file_.Held(); }
    const std::string& Problem() const { return file_.Problem(); }

   private:
    LockFile file_;
};

// True while some process (this one included) holds the caption's lock.
bool CaptionRunning(const std::string& caption);

// The private folder, the one of the lock files; empty when it is not usable.
std::filesystem::path LockFolder();

}  // namespace lumidrax

// "Is a program with this window caption running?" on a POSIX desktop.
//
// Each program holds an flock() lock on a file named after its main window's
// caption while it runs, in a folder of the user's own ($XDG_RUNTIME_DIR/lumidrax,
// else /tmp/lumidrax-UID).  The kernel drops the lock when the process ends,
// however it ends, so a crashed program never leaves a stale "running" behind.
//
//   InstanceLock lock;
//   if (lock.Acquire("LUMIDRAX") == LockResult::HeldElsewhere) ... second instance
//   if (CaptionRunning("ORVELUART")) ... the serial companion is up
#pragma once

#include <filesystem>
#include <string>

namespace lumidrax {

enum class LockResult { Acquired, HeldElsewhere, Unavailable };

class InstanceLock {
   public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { Release(); }

    // Takes the caption's lock for this process.  Unavailable: the lock
    // folder or file could not be made safely (nothing is known then).
    LockResult Acquire(const std::string& caption);
    void Release();
    bool Held() const { return fd_ >= 0; }

   private:
    int fd_ = -1;
};

// True while some process (this one included) holds the caption's lock.
bool CaptionRunning(const std::string& caption);

// The folder of the lock files; created private to the user on first use.
// Empty when it cannot be made, or exists but is not the user's own.
std::filesystem::path LockFolder();

}  // namespace lumidrax

// A second start of a program hands its file to the copy that runs, through
// the local socket "NAME.socket" in the user's private folder
// (ipc/private_folder.h).
//
//   running copy:  HandOverListener listener;
//                  listener.Listen("LUMIDRAX");        // while it holds its instance lock
//                  when listener.Fd() is readable:
//                      if (auto file = listener.Take()) open *file (empty: just come to the front)
//   second start:  if (HandOver("LUMIDRAX", file)) end quietly; else say it is already running
//
// Both ends make sure the other is a process of this user.  A message is
// one absolute path, or none, ended by a NUL and at most kMaxHandOverBytes
// long; the running copy answers one byte once it has taken it.  The path
// is only ever a file to open, never anything to run.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumidrax {

constexpr size_t kMaxHandOverBytes = 4096;

class HandOverListener {
   public:
    HandOverListener() = default;
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;
    ~HandOverListener();

    // Replaces a socket that a copy which did not end in order left behind:
    // call it only while holding the program's instance lock.  false when the
    // socket cannot be made; a second start then gets the refusal.
    bool Listen(const std::string& name);
    // Readable when a sender waits; -1 before Listen.
    int Fd() const { return fd_; }
    // The file of one waiting sender, after answering it; nullopt when none
    // waits, or for a sender of another user, a message too long or not
    // ended, or a path that is not absolute.
    std::optional<std::filesystem::path> Take();

   private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// The file of a message as the running copy received it: the path before
// the NUL that ends it, empty or absolute; nullopt for anything else.
std::optional<std::filesystem::path> HandedOverFile(std::string_view message);

// true when the running copy took the file (empty: none) within `wait`.
bool HandOver(const std::string& name, const std::filesystem::path& file,
              std::chrono::milliseconds wait = std::chrono::milliseconds(3000));

}  // namespace lumidrax

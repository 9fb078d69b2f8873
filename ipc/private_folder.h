// The user's private folder: where the shared blocks and the instance locks
// of LUMIDRAX, tonkavu and ORVELserial live, so all three meet in one place
// that no other user can put a name into.
//
// It is $XDG_RUNTIME_DIR/lumidrax, or ${TMPDIR:-/tmp}/lumidrax-UID without a
// runtime folder.  It is made mode 0700 on first use, and used only while it
// is a real folder (not a link) owned by this user with no group or other
// rights.  In a shared /tmp another user can make the name first: such a
// folder is refused with a message that names it, never adopted.
//
//   PrivateFolder folder;
//   if (!folder.Usable()) Report(folder.Problem());
//   const int fd = folder.Open(PrivateFileName("MMDemo", ".block"), O_RDWR | O_CREAT, 0600);
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace lumidrax {

// Where the folder is, whether or not it is usable.
std::filesystem::path PrivateFolderPath();

class PrivateFolder {
   public:
    PrivateFolder();  // opens the folder, making it when it is missing
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool Usable() const { return fd_ >= 0; }
    // Why the folder is not usable, naming it; empty when it is.
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& Path() const { return path_; }

    // openat() in the folder, never following a link; -1 and errno on failure.
    int Open(const std::string& fileName, int flags, mode_t mode = 0) const;
    // Open() of a lock file (made mode 0600 when missing), kept only when it
    // is this user's own (OwnPrivateFile); -1 otherwise.
    int OpenOwn(const std::string& fileName, int flags) const;
    // Whether the name still is the file open on fd.
    bool Names(const std::string& fileName, int fd) const;
    // Removes the name when it still is the file open on fd.
    void RemoveIfSame(const std::string& fileName, int fd) const;

   private:
    std::filesystem::path path_;
    std::string problem_;
    int fd_ = -1;
};

// A name as a file name in the folder: letters, digits, '-', '_' and '.'
// stay, anything else becomes '_', so no name can reach outside the folder.
std::string PrivateFileName(std::string_view name, std::string_view suffix);

// The file open on fd is a regular file of this user's that no one else may
// read or write (exactly mode 0600 when exact0600).
bool OwnPrivateFile(int fd, bool exact0600 = false);

}  // namespace lumidrax

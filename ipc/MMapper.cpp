#include "ipc/MMapper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace lumidrax {

namespace {

constexpr uint32_t kCreateFailed = 0x80049300, kOpenFailed = 0x80049304, kViewFailed = 0x80049306;
constexpr uint32_t kReadFailed = 0x8004930C, kWriteFailed = 0x8004930E;

std::string SystemError(const char* what) { return std::string(what) + std::to_string(errno); }

void CheckSize(int32_t size) {
    if (size < 1) throw MapperError(5, "Size must be at least 1 byte");
}

// A block is used only when it is a regular file of this user's, mode 0600:
// anything else in its place was not made by these programs.
[[noreturn]] void NotOwnBlock(int fd, uint32_t number, const PrivateFolder& folder, const std::string& file) {
    if (fd >= 0) ::close(fd);
    throw MapperError(number, "The block " + (folder.Path() / file).string() +
                                  " is not a private file of this user's; it is not used.");
}

}  // namespace

MMapper::~MMapper() {
    if (IsOpen()) CloseMap();
}

bool MMapper::CreateMap(const std::string& name, int32_t size) {
    CheckSize(size);
    if (IsOpen()) CloseMap();
    auto folder = std::make_unique<PrivateFolder>();
    if (!folder->Usable()) throw MapperError(kCreateFailed, folder->Problem());
    const std::string file = PrivateFileName(name, ".block");
    bool existed = false;
    int fd = folder->Open(file, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // whatever the umask took away
    } else if (errno == EEXIST) {
        existed = true;
        fd = folder->Open(file, O_RDWR | O_NONBLOCK);
        if (fd < 0) NotOwnBlock(fd, kCreateFailed, *folder, file);
    }
    if (fd < 0) throw MapperError(kCreateFailed, SystemError("CreateFileMapping system error "));
    if (existed && !OwnPrivateFile(fd, true)) NotOwnBlock(fd, kCreateFailed, *folder, file);
    // Every holder keeps a shared lock; a block nobody holds was left by a
    // program that died and starts again from zero.
    if (existed && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        existed = false;
        if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            throw MapperError(kCreateFailed, SystemError("CreateFileMapping system error "));
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_size < size && ::ftruncate(fd, size) != 0)) {
        ::close(fd);
        throw MapperError(kCreateFailed, SystemError("CreateFileMapping system error "));
    }
    Hold(fd, size, std::move(folder), file);
    return existed;
}

void MMapper::OpenMap(const std::string& name, int32_t size) {
    CheckSize(size);
    if (IsOpen()) CloseMap();
    auto folder = std::make_unique<PrivateFolder>();
    if (!folder->Usable()) throw MapperError(kOpenFailed, folder->Problem());
    const std::string file = PrivateFileName(name, ".block");
    const int fd = folder->Open(file, O_RDWR | O_NONBLOCK);
    if (fd < 0 && errno != ENOENT) NotOwnBlock(fd, kOpenFailed, *folder, file);
    if (fd < 0) throw MapperError(kOpenFailed, SystemError("OpenFileMapping system error "));
    if (!OwnPrivateFile(fd, true)) NotOwnBlock(fd, kOpenFailed, *folder, file);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < size) {
        ::close(fd);
        errno = EINVAL;
        throw MapperError(kViewFailed, SystemError("MapViewOfFile system error "));
    }
    Hold(fd, size, std::move(folder), file);
}

void MMapper::Hold(int fd, int32_t size, std::unique_ptr<PrivateFolder> folder, const std::string& file) {
    ::flock(fd, LOCK_SH);
    fd_ = fd;
    mappedSize_ = size;
    folder_ = std::move(folder);
    fileName_ = file;
}

void MMapper::CheckBlockSize(const char* operation, uint32_t number) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw MapperError(number, std::string(operation) + SystemError(" system error "));
    if (st.st_size < mappedSize_)
        throw MapperError(number, std::string(operation) + ": block shrunk to " + std::to_string(st.st_size) +
                                      " of " + std::to_string(mappedSize_) + " bytes");
}

// The copies go through the file rather than a mapped view: a peer that cuts
// the block short between the check and the copy then shortens a read, where
// touching a mapped page past the end would kill the program with SIGBUS.
void MMapper::ReadMap(void* destination, int32_t size) const {
    if (size > mappedSize_) throw MapperError(5, "Size must not exceed mapped size");
    if (!IsOpen()) throw MapperError(0x80049308, "ReadMap: Map not open");
    if (size <= 0) return;
    CheckBlockSize("ReadMap", kReadFailed);
    if (::pread(fd_, destination, static_cast<size_t>(size), 0) == size) return;
    CheckBlockSize("ReadMap", kReadFailed);
    throw MapperError(kReadFailed, SystemError("ReadMap system error "));
}

void MMapper::WriteMap(const void* source, int32_t size) {
    if (size > mappedSize_) throw MapperError(5, "Size must not exceed mapped size");
    if (!IsOpen()) throw MapperError(0x8004930A, "WriteMap: Map not open");
    if (size <= 0) return;
    CheckBlockSize("WriteMap", kWriteFailed);
    if (::pwrite(fd_, source, static_cast<size_t>(size), 0) != size)
        throw MapperError(kWriteFailed, SystemError("WriteMap system error "));
}

void MMapper::CloseMap() {
    // The last holder removes the name, so the next program starts from zero.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) folder_->RemoveIfSame(fileName_, fd_);
    ::close(fd_);
    fd_ = -1;
    folder_.reset();
}

std::string MapperErrorText(const MapperError& error) {
    char number[16];
    if (error.number < 0x10000)
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(error.number));
    else
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(error.number));
    return std::string(error.source) + " error " + number + ": " + error.what();
}

std::string LinkStoppedText(const MapperError& error, const std::string& peer) {
    return MapperErrorText(error) + "\nThe link to " + peer + " has stopped.";
}

}  // namespace lumidrax

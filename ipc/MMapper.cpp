#include "ipc/MMapper.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumidrax {

namespace {
// Blocks are per user: the name carries the user id and the object is 0600.
std::string ObjectName(const std::string& name) {
    std::string safe;
    for (char ch : name) safe += (ch == '/' || ch == '\0') ? '_' : ch;
    return "/lumidrax-" + std::to_string(::getuid()) + "-" + safe;
}

std::string SystemError(const char* what) { return std::string(what) + std::to_string(errno); }

void CheckSize(int32_t size) {
    if (size < 1) throw MapperError(5, "Size must be at least 1 byte");
}
}  // namespace

MMapper::~MMapper() {
    if (IsOpen()) CloseMap();
}

bool MMapper::CreateMap(const std::string& name, int32_t size) {
    CheckSize(size);
    if (IsOpen()) CloseMap();
    const std::string object = ObjectName(name);
    bool existed = true;
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        existed = false;
    } else if (errno == EEXIST) {
        fd = ::shm_open(object.c_str(), O_RDWR, 0600);
    }
    if (fd < 0) throw MapperError(0x80049300, SystemError("CreateFileMapping system error "));
    // Every holder keeps a shared lock; a block nobody holds was left by a
    // program that died and starts again from zero.
    if (existed && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        existed = false;
        if (::ftruncate(fd, 0) != 0) {
            ::close(fd);
            throw MapperError(0x80049300, SystemError("CreateFileMapping system error "));
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_size < size && ::ftruncate(fd, size) != 0)) {
        ::close(fd);
        throw MapperError(0x80049300, SystemError("CreateFileMapping system error "));
    }
    ::flock(fd, LOCK_SH);
    fd_ = fd;
    objectName_ = object;
    MapView(size, 0x80049302);
    return existed;
}

void MMapper::OpenMap(const std::string& name, int32_t size) {
    CheckSize(size);
    if (IsOpen()) CloseMap();
    const std::string object = ObjectName(name);
    const int fd = ::shm_open(object.c_str(), O_RDWR, 0600);
    if (fd < 0) throw MapperError(0x80049304, SystemError("OpenFileMapping system error "));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < size) {
        ::close(fd);
        errno = EINVAL;
        throw MapperError(0x80049306, SystemError("MapViewOfFile system error "));
    }
    ::flock(fd, LOCK_SH);
    fd_ = fd;
    objectName_ = object;
    MapView(size, 0x80049306);
}

void MMapper::MapView(int32_t size, uint32_t errorNumber) {
    void* view = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED) {
        const std::string description = SystemError("MapViewOfFile system error ");
        ::close(fd_);
        fd_ = -1;
        throw MapperError(errorNumber, description);
    }
    view_ = static_cast<uint8_t*>(view);
    mappedSize_ = size;
}

void MMapper::ReadMap(void* destination, int32_t size) const {
    if (size > mappedSize_) throw MapperError(5, "Size must not exceed mapped size");
    if (!IsOpen()) throw MapperError(0x80049308, "ReadMap: Map not open");
    if (size > 0) std::memmove(destination, view_, static_cast<size_t>(size));
}

void MMapper::WriteMap(const void* source, int32_t size) {
    if (size > mappedSize_) throw MapperError(5, "Size must not exceed mapped size");
    if (!IsOpen()) throw MapperError(0x8004930A, "WriteMap: Map not open");
    if (size > 0) std::memmove(view_, source, static_cast<size_t>(size));
}

void MMapper::CloseMap() {
    if (view_) ::munmap(view_, static_cast<size_t>(mappedSize_));
    view_ = nullptr;
    // The last holder removes the name, so the next program starts from zero.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) ::shm_unlink(objectName_.c_str());
    ::close(fd_);
    fd_ = -1;
}

std::string MapperErrorText(const MapperError& error) {
    char number[16];
    if (error.number < 0x10000)
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(error.number));
    else
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(error.number));
    return std::string(error.source) + " error " + number + ": " + error.what();
}

}  // namespace lumidrax

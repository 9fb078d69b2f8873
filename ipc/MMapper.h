// A named block of shared memory, the one way LUMIDRAX, tonkavu and
// ORVELserial talk to each other.
//
// How to use:
//   MMapper map;
//   bool existed = map.CreateMap("MMDemo", 4410);  // either side may come first
//   map.WriteMap(bytes, 4410);  map.ReadMap(bytes, 4410);
//
// A block is a file in the user's private folder (ipc/private_folder.h), so
// only the processes of the same user see it.  It starts all zero and lives
// while at least one program holds it open: a block left by a crashed
// program is taken as new.  Every access first checks that the block still
// has the mapped size.  Every failure throws MapperError.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "ipc/private_folder.h"

namespace lumidrax {

struct MapperError : std::runtime_error {
    MapperError(uint32_t number, const std::string& description)
        : std::runtime_error(description), number(number) {}
    uint32_t number;
    const char* source = "MMapper";
};

class MMapper {
public:
    MMapper() = default;
    ~MMapper();
    MMapper(const MMapper&) = delete;
    MMapper& operator=(const MMapper&) = delete;

    // Creates the block or opens it when it exists; true when it already existed.
    bool CreateMap(const std::string& name, int32_t size);
    void OpenMap(const std::string& name, int32_t size);
    void ReadMap(void* destination, int32_t size) const;
    void WriteMap(const void* source, int32_t size);
    void CloseMap();
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Hold(int fd, int32_t size, std::unique_ptr<PrivateFolder> folder, const std::string& file);
    // Throws when the block is now shorter than the mapped size: a peer cut it.
    void CheckBlockSize(const char* operation, uint32_t number) const;

    int fd_ = -1;
    int32_t mappedSize_ = 0;
    std::unique_ptr<PrivateFolder> folder_;  // where the name is removed by the last holder
    std::string fileName_;
};

// What the user is shown when the mapper fails: its number and description.
std::string MapperErrorText(const MapperError& error);
// The same when a link's block failed under a running program, which goes on
// without that link.
std::string LinkStoppedText(const MapperError& error, const std::string& peer);

}  // namespace lumidrax

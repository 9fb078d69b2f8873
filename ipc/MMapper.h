// A named block of shared memory, the one way LUMIDRAX, tonkavu and
// ORVELserial talk to each other.
//
// How to use:
//   MMapper map;
//   bool existed = map.CreateMap("MMDemo", 4410);  // either side may come first
//   map.WriteMap(bytes, 4410);  map.ReadMap(bytes, 4410);
//
// A block is visible to the processes of the same user only, starts all
// zero, and lives while at least one program holds it open: a block left by
// a crashed program is taken as new.  Every failure throws MapperError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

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
    void MapView(int32_t size, uint32_t errorNumber);

    int fd_ = -1;
    uint8_t* view_ = nullptr;
    int32_t mappedSize_ = 0;
    std::string objectName_;
};

// What the user is shown when the mapper fails: its number and description.
std::string MapperErrorText(const MapperError& error);

}  // namespace lumidrax

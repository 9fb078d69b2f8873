#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>

#include "ipc/MMapper.h"

namespace lumidrax {
namespace {

std::string UniqueName(const char* base) { return std::string(base) + std::to_string(::getpid()); }

uint32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const MapperError& e) {
        return e.number;
    }
    return 0;
}

TEST(MMapper, TwoHoldersShareOneZeroedBlock) {
    const auto name = UniqueName("share");
    MMapper first, second;
    EXPECT_FALSE(first.CreateMap(name, 16));
    EXPECT_TRUE(second.CreateMap(name, 16));
    std::array<uint8_t, 16> bytes{};
    first.ReadMap(bytes.data(), 16);
    EXPECT_EQ(bytes, (std::array<uint8_t, 16>{}));
    bytes[0] = 0x42;
    bytes[15] = 0x99;
    first.WriteMap(bytes.data(), 16);
    std::array<uint8_t, 16> seen{};
    second.ReadMap(seen.data(), 16);
    EXPECT_EQ(seen, bytes);
}

TEST(MMapper, ErrorsCarryTheirNumbers) {
    const auto name = UniqueName("errors");
    MMapper never;
    uint8_t buffer[8] = {};
    EXPECT_EQ(ErrorOf([&] { never.CreateMap(name, 0); }), 5u);
    EXPECT_EQ(ErrorOf([&] { never.CreateMap(name, -3); }), 5u);
    EXPECT_FALSE(never.IsOpen());
    EXPECT_EQ(ErrorOf([&] { never.ReadMap(buffer, 1); }), 5u);  // the size check comes first
    EXPECT_EQ(ErrorOf([&] { never.OpenMap(UniqueName("absent"), 4); }), 0x80049304u);

    MMapper map;
    map.CreateMap(name, 8);
    EXPECT_EQ(ErrorOf([&] { map.ReadMap(buffer, 8); }), 0u);
    EXPECT_EQ(ErrorOf([&] { map.ReadMap(buffer, 9); }), 5u);
    map.CloseMap();
    EXPECT_EQ(ErrorOf([&] { map.WriteMap(buffer, 8); }), 0x8004930Au);
    EXPECT_EQ(ErrorOf([&] { map.ReadMap(buffer, 8); }), 0x80049308u);
    try {
        map.WriteMap(buffer, 1);
    } catch (const MapperError& e) {
        EXPECT_STREQ(e.what(), "WriteMap: Map not open");
        EXPECT_STREQ(e.source, "MMapper");
    }
}

TEST(MMapper, BlockLeftByADeadProgramStartsFromZero) {
    const auto name = UniqueName("dead");
    const pid_t child = ::fork();
    if (child == 0) {
        MMapper map;
        map.CreateMap(name, 4);
        const uint8_t junk[4] = {1, 2, 3, 4};
        map.WriteMap(junk, 4);
        ::_exit(0);  // dies holding the block
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    MMapper map;
    EXPECT_FALSE(map.CreateMap(name, 4));
    uint8_t seen[4] = {9, 9, 9, 9};
    map.ReadMap(seen, 4);
    EXPECT_EQ(seen[0] + seen[1] + seen[2] + seen[3], 0);
}

}  // namespace
}  // namespace lumidrax

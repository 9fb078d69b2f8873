/*
 * Checks a named block of memory shared between programs through MMapper. One holder creates the
 * block, later ones join it, and all of them read and write the same bytes until they close it.
 * The tests follow that life: sharing, the error number of each misuse, and a block left behind by
 * a process that died. The rest put something unfit where the block belongs, or cut the file short
 * while it is held, and expect an error with a clear text. Block names carry the process id, so
 * test programs running side by side do not meet.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ipc/MMapper.h"
#include "tests/ScopedRuntime.h"

namespace lumidrax {
namespace {

std::string UniqueName(const char* base) { return std::string(base) + std::to_string(::getpid()); }

namespace fs = std::filesystem;

// Runs the call and returns the number of its MapperError, or 0 if nothing was thrown. Other
// exceptions pass through. The description is written only on an error, so after a success it
// still holds the earlier text.
uint32_t ErrorOf(const std::function<void()>& call, std::string* description = nullptr) {
    try {
        call();
    } catch (const MapperError& e) {
        if (description) *description = e.what();
        return e.number;
    }
    return 0;
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MMapper, TwoHoldersShareOneZeroedBlock) {
    const auto name = UniqueName("share");
    MMapper first, second;
    // The result says whether the block was already there: false for the holder that makes it,
    // true for one that joins.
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
    // OpenMap does not create a block, so a name nobody has made is an error.
    EXPECT_EQ(ErrorOf([&] { never.OpenMap(UniqueName("absent"), 4); }), 0x80049304u);

    MMapper map;
    map.CreateMap(name, 8);
    EXPECT_EQ(ErrorOf([&] { map.ReadMap(buffer, 8); }), 0u);
    EXPECT_EQ(ErrorOf([&] { map.ReadMap(buffer, 9); }), 5u);
    map.CloseMap();
    // Eight bytes still pass the size check after closing, so the error is the one for a map that
    // is not open, and reading and writing each have their own number.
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
        // _exit runs no destructors, so this map is never closed and the block stays behind with
        // its junk, as after a crash.
        MMapper map;
        map.CreateMap(name, 4);
        const uint8_t junk[4] = {1, 2, 3, 4};
        map.WriteMap(junk, 4);
        ::_exit(0);  // dies holding the block
    }
    // The parent has to wait for the child to end; otherwise the child could still hold the block,
    // and CreateMap would rightly join it.
    int status = 0;
    ::waitpid(child, &status, 0);
    MMapper map;
    EXPECT_FALSE(map.CreateMap(name, 4));
    // Filled with 9 so that the zeros below must come from the read.
    uint8_t seen[4] = {9, 9, 9, 9};
    map.ReadMap(seen, 4);
    EXPECT_EQ(seen[0] + seen[1] + seen[2] + seen[3], 0);
}

// The names other users could take first in the system-wide namespace are
// not where the blocks are: a squatter's block there is not adopted.
TEST(MMapper, ABlockOfTheSameNameInTheSystemWideNamespaceIsNotAdopted) {
    const auto name = UniqueName("squat");
    const std::string squatted = "/lumidrax-" + std::to_string(::getuid()) + "-" + name;
    // O_EXCL makes sure the object is new, and the fchmod sets the full 0666 that the umask may
    // have cut down.
    const int fd = ::shm_open(squatted.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ::fchmod(fd, 0666);
    {
        MMapper map;
        EXPECT_FALSE(map.CreateMap(name, 16));
        const std::array<uint8_t, 16> injected = {0xAA, 0xAA, 0xAA, 0xAA};
        // The new object is empty, so this write also gives it its 16 bytes. It comes after
        // CreateMap, so a map that had adopted the object would now show the 0xAA bytes.
        ASSERT_EQ(::pwrite(fd, injected.data(), injected.size(), 0), 16);
        std::array<uint8_t, 16> seen{};
        seen.fill(9);
        map.ReadMap(seen.data(), 16);
        EXPECT_EQ(seen, (std::array<uint8_t, 16>{}));
    }
    ::close(fd);
    ::shm_unlink(squatted.c_str());
}

// Only a regular file of this user's, mode 0600, is ever used as a block:
// whatever else stands in its place stays as it is.
TEST(MMapper, AnythingButTheUsersOwnPrivateFileInTheBlocksPlaceIsNotUsed) {
    const ScopedRuntime runtime;
    // Made by hand, because each case plants its object before CreateMap runs.
    fs::create_directory(PrivateFolderPath());
    ::chmod(PrivateFolderPath().c_str(), 0700);
    const fs::path outside = runtime.Base() / "outside";
    // As long as the block asked for below, so the size cannot be the reason for a refusal.
    const std::vector<uint8_t> theirs(16, 0xAA);
    // Returns a maker for a file of the given mode. The mode is captured by value, since the
    // parameter is gone by the time the maker runs. The chmod comes after the write, so that 0400
    // does not block it and the umask has no say.
    const auto fileOfMode = [&](mode_t mode) {
        return [&theirs, mode](const fs::path& path) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(theirs.data()), 16);
            ::chmod(path.c_str(), mode);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path& block)> make;
        bool asRoot;
    } cases[] = {
        {"open to all", fileOfMode(0666), false},
        {"others may read", fileOfMode(0644), false},
        {"no rights", fileOfMode(0400), false},
        {"a link out",
         [&](const fs::path& block) {
             // The target is a proper 0600 file of this user's, so the link is the only thing
             // wrong.
             fileOfMode(0600)(outside);
             fs::create_symlink(outside, block);
         },
         false},
        {"a pipe", [](const fs::path& block) { ::mkfifo(block.c_str(), 0600); }, false},
        {"a folder", [](const fs::path& block) { fs::create_directory(block); }, false},
        {"another user's",
         [&](const fs::path& block) {
             // The mode is right here, which leaves the owner as the only ground for refusal.
             fileOfMode(0600)(block);
             ASSERT_EQ(::chown(block.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asRoot && ::getuid() != 0) continue;  // only root can give a file away
        const auto name = UniqueName("foreign");
        const fs::path block = BlockFile(name);
        c.make(block);
        const std::string problem =
            "The block " + block.string() + " is not a private file of this user's; it is not used.";
        MMapper map;
        std::string description;
        EXPECT_EQ(ErrorOf([&] { map.CreateMap(name, 16); }, &description), 0x80049300u);
        EXPECT_EQ(description, problem);
        // Opening gives another number than creating, but the same text.
        EXPECT_EQ(ErrorOf([&] { map.OpenMap(name, 16); }, &description), 0x80049304u);
        EXPECT_EQ(description, problem);
        EXPECT_FALSE(map.IsOpen());
        // This follows links, so the link case is compared as well. Pipes and folders are left
        // out; opening a pipe nobody writes to would hang.
        if (fs::is_regular_file(block)) {
            EXPECT_EQ(FileBytes(block), theirs);
        }
        if (fs::exists(outside)) {
            EXPECT_EQ(FileBytes(outside), theirs);
        }
        // Removes a link without touching its target, which is why the outside file is removed
        // separately.
        fs::remove_all(block);
        fs::remove(outside);
    }
    // Comes last so that the other cases have run before the test is marked as skipped.
    if (::getuid() != 0) GTEST_SKIP() << "another user's block needs root to make";
}

// A block cut short under a holder: every access says so, none faults.
TEST(MMapper, ABlockShrunkByAPeerFailsEveryAccessWithAMessage) {
    for (const int shrunkTo : {4, 0}) {
        const auto name = UniqueName("shrunk");
        MMapper map, peer;
        map.CreateMap(name, 16);
        peer.CreateMap(name, 16);
        // Both maps stay open over a file that is now too short. Touching mapped pages beyond its
        // end would raise SIGBUS, so the length has to be looked at before the bytes are.
        ASSERT_EQ(::truncate(BlockFile(name).c_str(), shrunkTo), 0);
        std::array<uint8_t, 16> bytes{};
        std::string description;
        EXPECT_EQ(ErrorOf([&] { map.ReadMap(bytes.data(), 16); }, &description), 0x8004930Cu);
        EXPECT_EQ(description, "ReadMap: block shrunk to " + std::to_string(shrunkTo) + " of 16 bytes");
        // A single byte would still fit in the 4 left, yet the write fails: the block must have
        // its full size for any access.
        EXPECT_EQ(ErrorOf([&] { peer.WriteMap(bytes.data(), 1); }, &description), 0x8004930Eu);
        EXPECT_EQ(description, "WriteMap: block shrunk to " + std::to_string(shrunkTo) + " of 16 bytes");
        // The failed calls must not grow the file back.
        EXPECT_EQ(fs::file_size(BlockFile(name)), static_cast<uintmax_t>(shrunkTo));
    }
}

}  // namespace
}  // namespace lumidrax

// The user's private folder, where the shared blocks and the instance locks
// of all three programs live: a folder another user could have made or can
// write into is refused with a message naming it, never adopted.
#include "ipc/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ipc/MMapper.h"
#include "ipc/instance_lock.h"
#include "tests/ScopedRuntime.h"

namespace lumidrax {
namespace {

namespace fs = std::filesystem;

// Checks where the private folder is placed, what permissions it gets, and that a folder in an
// unacceptable state stops both InstanceLock and MMapper. Each refusal case gets a new
// ScopedRuntime, plants the folder before anything else touches it, and compares the lock's
// Problem with the text of the exception from CreateMap.
constexpr uid_t kOtherUser = 65534;  // nobody

TEST(PrivateFolder, IsTheRuntimeFolderOrOneOfTheUsersOwnInTheTempFolder) {
    {
        // The inner scope ends this runtime before the TempOnly one is built, so the two setups
        // don't overlap.
        ScopedRuntime runtime;
        EXPECT_EQ(PrivateFolderPath(), runtime.Base() / "lumidrax");
        MMapper block;
        block.CreateMap("where", 4);
        EXPECT_TRUE(fs::is_regular_file(runtime.Base() / "lumidrax" / "where.block"));
        EXPECT_EQ(fs::status(PrivateFolderPath()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    ScopedRuntime temp(ScopedRuntime::Kind::TempOnly);
    // The user id in the name keeps users apart in a temp folder they share.
    EXPECT_EQ(PrivateFolderPath(), temp.Base() / ("lumidrax-" + std::to_string(::getuid())));
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Acquired);
    EXPECT_TRUE(CaptionRunning("LUMIDRAX"));
    EXPECT_EQ(fs::status(PrivateFolderPath()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(PrivateFolder, AFolderThatIsNotSafelyTheUsersIsRefusedByLocksAndBlocks) {
    const auto folderOfMode = [](mode_t mode) {
        return [mode](const fs::path& folder, const fs::path&) {
            // The mode is set by a separate chmod because the umask trims the one given at
            // creation; 0777 could end up as 0755.
            fs::create_directory(folder);
            ::chmod(folder.c_str(), mode);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& elsewhere)> make;
        const char* problem;
        bool asRoot;
    } cases[] = {
        {"open to all", folderOfMode(0777), "is open to other users (mode 0777)", false},
        {"group may read", folderOfMode(0750), "is open to other users (mode 0750)", false},
        {"a link", [](const fs::path& f, const fs::path& e) { fs::create_directory_symlink(e, f); },
         "is not a folder of its own (a link or a file)", false},
        {"a file", [](const fs::path& f, const fs::path&) { std::ofstream{f}; },
         "is not a folder of its own (a link or a file)", false},
        {"another user's",
         [&](const fs::path& f, const fs::path& e) {
             folderOfMode(0700)(f, e);
             ASSERT_EQ(::chown(f.c_str(), kOtherUser, kOtherUser), 0);
         },
         "belongs to another user", true},
    };
    for (const auto kind : {ScopedRuntime::Kind::Runtime, ScopedRuntime::Kind::TempOnly}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.asRoot && ::getuid() != 0) continue;  // only root can give a folder away
            // Built anew for each case, so a planted folder, link or file can't leak into the next
            // one.
            ScopedRuntime runtime(kind);
            const fs::path elsewhere = runtime.Base() / "elsewhere";
            fs::create_directory(elsewhere);
            c.make(runtime.Folder(), elsewhere);
            const std::string problem = "The private folder " + runtime.Folder().string() + " " + c.problem;

            InstanceLock lock;
            EXPECT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Unavailable);
            // Finding the text at position 0 is a starts-with test: the message may go on after
            // the part checked here.
            EXPECT_EQ(lock.Problem().rfind(problem, 0), 0u) << lock.Problem();
            EXPECT_FALSE(CaptionRunning("LUMIDRAX"));
            MMapper block;
            try {
                block.CreateMap("MMDemo", 4410);
                // Without this, a CreateMap that returns normally would skip the catch block and
                // pass unnoticed.
                ADD_FAILURE() << "the block was made";
            } catch (const MapperError& e) {
                EXPECT_EQ(e.number, 0x80049300u);
                EXPECT_EQ(std::string(e.what()), lock.Problem());
            }
            // Matters for the link case: a lock or block made through the link would have left its
            // file here.
            EXPECT_TRUE(fs::is_empty(elsewhere));
        }
    }
    // Comes after the loops, so the four cases that need no root have already been checked in both
    // kinds of runtime.
    if (::getuid() != 0) GTEST_SKIP() << "another user's folder needs root to make";
}

}  // namespace
}  // namespace lumidrax

/*
 * Exercises the per-caption instance lock, and the lock files beneath it, against a real folder,
 * with separate lock objects, a helper thread and a forked child acting as rivals. The fixture
 * points XDG_RUNTIME_DIR at an emptied folder before a test takes a lock, and LockFolder()
 * resolves to the lumidrax folder below it. The tests judge a holder by three signs: what Acquire
 * returns to a rival, what CaptionRunning answers, and which files remain in the folder.
 */
#include "ipc/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "cards/serial.h"

namespace lumidrax {
namespace {

namespace fs = std::filesystem;

// Points the lock folder at a fresh private runtime folder of the test's own.
class InstanceLockTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // The value is copied into saved_ at once, because the setenv below may invalidate the
        // pointer getenv returned.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        if (old) saved_ = old;
        // Kept apart from saved_ so that TearDown can tell a variable that was set but empty from
        // one that was not set.
        hadOld_ = old != nullptr;
        // The process id keeps test processes running side by side out of each other's folders;
        // remove_all then clears what an earlier run with the same id may have left.
        runtime_ = fs::temp_directory_path() / ("lumidrax-lock-test-" + std::to_string(::getpid()));
        fs::remove_all(runtime_);
        fs::create_directories(runtime_);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_)
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(runtime_);
    }
    fs::path runtime_;
    std::string saved_;
    bool hadOld_ = false;
};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstReleases) {
    EXPECT_FALSE(CaptionRunning("LUMIDRAX"));
    // Both objects live in one process, so a lock owned by the process, as fcntl record locks are,
    // would let the second one in.
    InstanceLock first, second;
    ASSERT_EQ(first.Acquire("LUMIDRAX"), LockResult::Acquired);
    EXPECT_TRUE(CaptionRunning("LUMIDRAX"));
    EXPECT_FALSE(CaptionRunning("ORVELUART"));
    EXPECT_EQ(second.Acquire("LUMIDRAX"), LockResult::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_FALSE(CaptionRunning("LUMIDRAX"));
    EXPECT_EQ(second.Acquire("LUMIDRAX"), LockResult::Acquired);
    // The mask keeps the set-id and sticky bits in the comparison too, so the folder must be
    // exactly 0700.
    EXPECT_EQ(fs::status(LockFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// CaptionRunning takes the lock shared for a moment: a start at that moment
// still gets the lock instead of taking the question for a holder.
TEST_F(InstanceLockTest, AStartDuringAnotherProcesssQuestionStillGetsTheLock) {
    // SetUp makes only the parent folder, so the open below succeeds only if LockFolder() has
    // created the lock folder itself.
    const fs::path file = LockFolder() / PrivateFileName("Korvane", ".lock");
    const int question = ::open(file.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(question, 0);
    // A shared flock shuts out an exclusive one until the thread closes the only descriptor, about
    // 10 ms later. Acquire therefore has to keep trying rather than give up at the first refusal.
    ASSERT_EQ(::flock(question, LOCK_SH), 0);
    std::thread answered([question] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(question);
    });
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("Korvane"), LockResult::Acquired);
    answered.join();
    EXPECT_TRUE(lock.Held());
}

TEST_F(InstanceLockTest, AKilledHolderLeavesNoLockBehind) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child is ended with SIGKILL, so this object's destructor never runs and only the
        // kernel's closing of its descriptors can free the lock.
        InstanceLock lock;
        const char ok = lock.Acquire("LUMIDRAX") == LockResult::Acquired ? 'y' : 'n';
        // This byte tells the parent that the attempt is over; without it CaptionRunning could be
        // asked before the child holds anything.
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    EXPECT_TRUE(CaptionRunning("LUMIDRAX"));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has returned by now, so the child is gone and its descriptors are closed.
    EXPECT_FALSE(CaptionRunning("LUMIDRAX"));
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Acquired);
}

// Released locks take their files with them; one who waited on a file its
// holder removed ends up holding the file that bears the name.
TEST_F(InstanceLockTest, ReleasedLocksLeaveNoFiles) {
    {
        InstanceLock lock;
        ASSERT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Acquired);
        LockFile blockFile;
        SerialBlockLock block(blockFile, "MMRS232");
        // One file belongs to the caption and the other to the serial block.
        EXPECT_EQ(std::distance(fs::directory_iterator(LockFolder()), fs::directory_iterator()), 2);
    }
    EXPECT_TRUE(fs::is_empty(LockFolder()));

    LockFile first;
    ASSERT_EQ(first.Acquire("block-x.lock", std::chrono::milliseconds(0)), LockResult::Acquired);
    std::atomic<bool> waited{false};
    LockFile second;
    std::thread waiter([&] {
        // The minute is only a ceiling: the release comes after about 50 ms, and the waiter has to
        // notice it by itself.
        EXPECT_EQ(second.Acquire("block-x.lock", std::chrono::seconds(60)), LockResult::Acquired);
        waited = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the waiter keeps trying
    EXPECT_FALSE(waited);
    first.Release();
    waiter.join();
    // Had the waiter locked the file that first removed, the name would be free, and third could
    // create a new file and hold "the same" lock beside it.
    EXPECT_TRUE(fs::exists(LockFolder() / "block-x.lock"));
    LockFile third;
    EXPECT_EQ(third.Acquire("block-x.lock", std::chrono::milliseconds(0)), LockResult::HeldElsewhere);
    EXPECT_EQ(third.Acquire("block-x.lock", kBlockLockWait), LockResult::HeldElsewhere);  // gives up
    second.Release();
    EXPECT_TRUE(fs::is_empty(LockFolder()));
}

TEST_F(InstanceLockTest, CaptionsStayInsideTheLockFolder) {
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire("../I/O card"), LockResult::Acquired);
    EXPECT_TRUE(CaptionRunning("../I/O card"));
    // Used raw as a path, this caption would climb out of the lock folder into runtime_, so
    // runtime_ is the folder searched for strays.
    for (const auto& entry : fs::directory_iterator(runtime_)) EXPECT_EQ(entry.path().filename(), "lumidrax");
}

TEST_F(InstanceLockTest, AFolderOthersCanWriteOrASymlinkIsNotUsed) {
    fs::create_directory(runtime_ / "lumidrax");
    ::chmod((runtime_ / "lumidrax").c_str(), 0777);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Unavailable);
    // A folder that is refused reads as "not running", not as a holder.
    EXPECT_FALSE(CaptionRunning("LUMIDRAX"));

    // fs::remove takes only an empty folder, so this also fails if the refused Acquire left a file
    // inside.
    fs::remove(runtime_ / "lumidrax");
    fs::create_directory(runtime_ / "elsewhere");
    fs::create_directory_symlink(runtime_ / "elsewhere", runtime_ / "lumidrax");
    EXPECT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Unavailable);

    fs::remove(runtime_ / "lumidrax");
    fs::create_directory(runtime_ / "lumidrax");
    ::chmod((runtime_ / "lumidrax").c_str(), 0700);
    // The link's target does not exist. An open that followed the link with O_CREAT would create
    // it, which the last check of this test rules out.
    fs::create_symlink(runtime_ / "elsewhere" / "target", runtime_ / "lumidrax" / "LUMIDRAX.lock");
    EXPECT_EQ(lock.Acquire("LUMIDRAX"), LockResult::Unavailable);
    EXPECT_FALSE(fs::exists(runtime_ / "elsewhere" / "target"));
}

}  // namespace
}  // namespace lumidrax

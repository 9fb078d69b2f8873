// Where LUMIDRAX starts its companions from: beside its own program file
// (or the install's program folder), never the working folder, which holds
// the user's downloads and disk images.
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <fstream>

#include "gui/QtHost.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

namespace fs = std::filesystem;

// A companion stand-in that leaves its mark when it runs.
void WriteCompanion(const fs::path& file, const fs::path& mark) {
    std::ofstream(file) << "#!/bin/sh\ntouch '" << mark.string() << "'\n";
    ::chmod(file.c_str(), 0755);
}

TEST(QtHostTest, CompanionsStartFromBesideTheProgramNeverFromTheWorkingFolder) {
    struct Case {
        const char* what;
        bool inWorkingFolder, besideProgram;
    } cases[] = {
        {"only in the working folder", true, false},
        {"beside the program", false, true},
        {"in both", true, true},
    };
    const std::string program = "companion-test-" + std::to_string(::getpid());
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / program;
    const fs::path before = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir work, marks;
        fs::current_path(work.path());
        if (c.inWorkingFolder) WriteCompanion(work / program, marks / "from-working-folder");
        if (c.besideProgram) WriteCompanion(beside, marks / "from-beside");
        QtHost host;
        EXPECT_EQ(host.StartProgram(program), c.besideProgram);
        if (c.besideProgram) {
            QTRY_VERIFY_WITH_TIMEOUT(fs::exists(marks / "from-beside"), 5000);
        }
        QTest::qWait(100);
        EXPECT_FALSE(fs::exists(marks / "from-working-folder"));
        fs::current_path(before);
        fs::remove(beside);
    }
}

// A stand-in that runs on and leaves a file named by its pid.
TEST(QtHostTest, EndProgramEndsWhatItStartedAndLeavesTheUsersCopy) {
    TempDir marks;
    const std::string program = "companion-end-test-" + std::to_string(::getpid());
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / program;
    std::ofstream(beside) << "#!/bin/sh\ntouch '" << marks.path().string() << "'/$$\nexec sleep 60\n";
    ::chmod(beside.c_str(), 0755);
    QProcess users;  // the same program, started by its user
    users.start(QString::fromStdString(beside.string()), {});
    ASSERT_TRUE(users.waitForStarted());
    QtHost host;
    ASSERT_TRUE(host.StartProgram(program));
    pid_t started = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const auto& entry : fs::directory_iterator(marks.path()))
                if (entry.path().filename() != std::to_string(users.processId()))
                    started = std::stoi(entry.path().filename());
            return started != 0;
        }(),
        5000);
    host.EndProgram(program);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(started, 0) != 0, 5000);
    host.EndProgram(program);  // nothing more of its own to end
    QTest::qWait(50);
    EXPECT_EQ(users.state(), QProcess::Running);
    users.kill();
    users.waitForFinished();
    fs::remove(beside);
}

}  // namespace
}  // namespace lumidrax

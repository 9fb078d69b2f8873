#include "gui/QtHost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ipc/instance_lock.h"
#include "platform/posix_time.h"
#include "gui/MachineController.h"

namespace lumidrax {

namespace {

QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString FromCore(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The companion's file beside the running program, else in the working folder.
std::filesystem::path CompanionPath(const std::string& program) {
    std::error_code ec;
    const auto own = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (const auto& candidate : {own.parent_path() / program, std::filesystem::current_path(ec) / program})
        if (!candidate.parent_path().empty() && ::access(candidate.c_str(), X_OK) == 0 &&
            std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    return {};
}

extern "C" char** environ;

}  // namespace

// The host is made on the window thread, which runs and paces the machine.
QtHost::QtHost() { WakeOnTimeInThisThread(); }

MsgAnswer QtHost::ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                              MsgButtons buttons) {
    // A copy on stderr tells a user who started the program from a terminal
    // why it ended.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    const bool yesNo = buttons == MsgButtons::YesNoCancel;
    QMessageBox box(BoxIcon(icon), FromCore(caption), FromCore(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Ok: return MsgAnswer::Ok;
        default: return yesNo ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
}

void QtHost::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // deleteLater() of a window's handler must not wait for an idle event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double QtHost::NowMs() { return MonotonicMs(); }
void QtHost::SleepMs(double ms) { SleepPrecise(ms); }

void QtHost::MonitorRedraw() {
    if (controller) emit controller->redrawWanted();
}

void QtHost::RunLoopStopped() {
    if (controller) emit controller->stopped();
}

bool QtHost::StartProgram(const std::string& program) {
    const auto path = CompanionPath(program);
    if (path.empty()) return false;
    // Detached: a session of its own, no terminal, none of our descriptors.
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string file = path.string(), minimised = "--minimised";
    char* argv[] = {file.data(), minimised.data(), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, file.c_str(), &files, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed) return false;
    // The companion usually outlives us; should it end first, it leaves no zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool QtHost::WindowExists(const std::string& caption) { return CaptionRunning(caption); }

}  // namespace lumidrax

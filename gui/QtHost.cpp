#include "gui/QtHost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ipc/instance_lock.h"
#include "platform/posix_time.h"
#include "gui/MachineController.h"
#include "gui/Translations.h"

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

// The companion's file beside the running program, else in the install's
// program folder.  Never the working folder: that holds the user's data
// (downloads, disk images), not programs to run.
std::filesystem::path CompanionPath(const std::string& program) {
    std::error_code ec;
    const auto own = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (const auto& folder : {own, std::filesystem::path(LUMIDRAX_INSTALL_BINDIR)}) {
        const auto candidate = folder / program;
        if (folder.is_absolute() && ::access(candidate.c_str(), X_OK) == 0 &&
            std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

// A process handle that stays with the process (Linux 5.3); glibc's own
// wrappers lack C linkage in its C++ header.
int PidFdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
void PidFdSignal(int pidfd, int signal) { ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0); }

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
    QMessageBox box(BoxIcon(icon), TranslatedMessage(caption), TranslatedMessage(text),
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

void QtHost::ShowStatus(std::string_view text) {
    std::fprintf(stderr, "%s: %.*s\n", kAppTitle, static_cast<int>(text.size()), text.data());
    if (controller) emit controller->statusNoted(TranslatedMessage(text));
}

void QtHost::ShowNotice(std::string_view text, std::string_view caption, MsgIcon icon) {
    const QString message = TranslatedMessage(text);
    std::erase_if(notices_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
    for (const QPointer<QMessageBox>& box : notices_)
        if (box->text() == message) return;
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    auto* box = new QMessageBox(BoxIcon(icon), TranslatedMessage(caption), message, QMessageBox::Ok);
    box->setObjectName("Notice");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    notices_.emplace_back(box);
}

void QtHost::DoEvents() {
    if (controller) controller->FrameEnd();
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
    // Opened before anyone can reap the child, so it names this very process.
    if (const int pidfd = PidFdOpen(pid); pidfd >= 0) started_.emplace_back(program, pidfd);
    // The companion usually outlives us; should it end first, it leaves no zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

void QtHost::EndProgram(const std::string& program) {
    std::erase_if(started_, [&program](const std::pair<std::string, int>& entry) {
        if (entry.first != program) return false;
        PidFdSignal(entry.second, SIGTERM);
        ::close(entry.second);
        return true;
    });
}

QtHost::~QtHost() {
    for (const auto& entry : started_) ::close(entry.second);
    for (const QPointer<QMessageBox>& box : notices_) delete box.data();
}

bool QtHost::WindowExists(const std::string& caption) { return CaptionRunning(caption); }

}  // namespace lumidrax

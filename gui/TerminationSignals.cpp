/*
 * Turns termination signals into a window close through a process-wide pipe, made by the first
 * object, reused by later ones and left open when they go.
 */
#include "gui/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

namespace lumidrax {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

int terminationPipe[2] = {-1, -1};

// Only async-signal-safe calls may run here, and write() is one. On a full pipe the non-blocking
// write fails instead of hanging; the bytes already waiting ask for the close anyway.
void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationPipe[1], &byte, 1);
}

}  // namespace

CloseOnTerminationSignals::CloseOnTerminationSignals(QWidget& window) {
    // Without a pipe notifier_ stays null, the signals keep their former action and the destructor
    // leaves them alone.
    if (terminationPipe[0] < 0 && ::pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(terminationPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &window, [&window] {
        char byte;
        // Signals that came together end in one close; the emptied non-blocking pipe returns -1.
        while (::read(terminationPipe[0], &byte, 1) > 0) {
        }
        // A message box up blocks the window's close: it goes first.
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other->isModal() && other->isVisible()) other->close();
        window.close();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
}

CloseOnTerminationSignals::~CloseOnTerminationSignals() {
    if (notifier_)
        for (int signal : kTerminationSignals) std::signal(signal, SIG_DFL);
}

}  // namespace lumidrax

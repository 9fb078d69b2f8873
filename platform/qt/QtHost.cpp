/*
 * Carries the core's requests over to Qt: messages become modal boxes whose button is mapped back
 * to an answer, and DoEvents pumps the event queue once. Clock and sleep go straight to the
 * monotonic helpers, and the two notifications are forwarded to hooks in AppWindows.
 */
#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

#include "platform/posix_time.h"
#include "platform/qt/AppWindows.h"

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
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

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
    // exec() runs its own event loop until the box is closed, so timers and repaints still happen
    // while the caller waits.
    switch (box.exec()) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Ok: return MsgAnswer::Ok;
        // Catches Cancel as well as any other result, so a box with only an Ok button answers Ok
        // however it is closed.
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
    // Does nothing until both the windows pointer and the hook have been set.
    if (windows && windows->monitorRedraw) windows->monitorRedraw();
}

void QtHost::RunLoopStopped() {
    if (windows && windows->runLoopStopped) windows->runLoopStopped();
}

}  // namespace lumidrax

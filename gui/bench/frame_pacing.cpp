// frame_pacing MODE [SECONDS]: LUMIDRAX as its user starts it (the same
// program object, host and windows) at "Normal", in the current folder, for
// SECONDS (60) after a 3 s settling time, with
//   steady     nothing done to it (any load comes from outside: see
//              bench/frame_pacing.sh),
//   stops      the process stopped for 15 ms every 200 ms (SIGSTOP, SIGCONT),
//   long-stop  the process stopped once for 3 s half-way through.
// A 1 ms timer samples the clock and the frame count at every frame end
// (window events run only there), and plays the machine's sound through
// FrameSound, frame by frame.  Prints one line: frames/s, the largest gap
// between frame ends (a sample that saw two frames counts as one gap), the
// frames in the 200 ms after the 3 s stop (more than 11: a burst) and the
// sound's underruns, then closes the main window.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Machine.h"
#include "gui/AppIcon.h"
#include "gui/LumidraxApp.h"
#include "gui/MainWindow.h"
#include "gui/QtHost.h"
#include "platform/audio/frame_sound.h"
#include "platform/posix_time.h"

namespace {

using namespace lumidrax;

constexpr int kSettleMs = 3000;
constexpr double kLongStopMs = 3000, kBurstWindowMs = 200;

void SleepUntil(double ms) { SleepPrecise(ms - MonotonicMs()); }

// A child that stops and continues the parent; ends when the parent is gone.
pid_t StartStopper(const std::string& mode, double runMs) {
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0) return child;
    WakeOnTimeInThisThread();
    double next = MonotonicMs() + kSettleMs;
    if (mode == "long-stop") {
        SleepUntil(next + runMs / 2);
        ::kill(parent, SIGSTOP);
        SleepPrecise(kLongStopMs);
        ::kill(parent, SIGCONT);
    } else {
        for (;;) {
            next += 200;
            SleepUntil(next - 15);
            if (::kill(parent, SIGSTOP) != 0) break;
            SleepPrecise(15);
            ::kill(parent, SIGCONT);
        }
    }
    ::_exit(0);
}

struct Watch {
    double startMs = 0, lastMs = 0, largestGapMs = 0, stopEndedMs = -1;
    int64_t startFrame = 0, lastFrame = 0, framesAfterStop = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "steady";
    const double runMs = 1000 * (argc > 2 ? std::atof(argv[2]) : 60.0);
    if (mode != "steady" && mode != "stops" && mode != "long-stop") {
        std::fprintf(stderr, "usage: %s steady|stops|long-stop [SECONDS]\n", argv[0]);
        return 2;
    }
    QApplication qt(argc, argv);
    qt.setWindowIcon(LumidraxIcon());
    QtHost host;
    LumidraxApp app(host);
    host.controller = &app.controller();
    if (!app.StartUp()) return app.ExitStatus();
    const Machine& m = app.machine();

    FrameSound sound;
    if (!sound.Open()) std::fprintf(stderr, "frame_pacing: no audio device; no underruns counted\n");
    const pid_t stopper = mode == "steady" ? 0 : StartStopper(mode, runMs);
    const double begin = MonotonicMs();
    Watch w;
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        const double now = MonotonicMs();
        const int64_t frame = m.ClockCycles / kFrameTStates;
        if (frame == w.lastFrame) return;
        for (int64_t k = w.lastFrame; k < frame; ++k) sound.Push(m.sound.OutputLevels);
        if (now - begin < kSettleMs) {
            w = {now, now, 0, -1, frame, frame, 0};
            return;
        }
        const double gap = now - w.lastMs;
        if (gap > kLongStopMs / 2) w.stopEndedMs = now;  // the long stop: not a gap of the pacing
        else w.largestGapMs = std::max(w.largestGapMs, gap);
        if (w.stopEndedMs >= 0 && now - w.stopEndedMs < kBurstWindowMs) w.framesAfterStop += frame - w.lastFrame;
        w.lastMs = now;
        w.lastFrame = frame;
    });
    frames.start(1);
    QTimer::singleShot(kSettleMs + static_cast<int>(runMs), [&] {
        const double seconds = (w.lastMs - w.startMs) / 1000.0;
        const double stoppedSeconds = mode == "long-stop" ? kLongStopMs / 1000 : 0;
        std::printf("%s: %.2f frames/s, largest frame gap %.1f ms, ", mode.c_str(),
                    static_cast<double>(w.lastFrame - w.startFrame) / (seconds - stoppedSeconds),
                    w.largestGapMs);
        if (mode == "long-stop")
            std::printf("%lld frames in the %.0f ms after the 3 s stop (%s), ",
                        static_cast<long long>(w.framesAfterStop), kBurstWindowMs,
                        w.framesAfterStop > 11 ? "a burst" : "no burst");
        std::printf("%llu sound underruns in %llu callbacks\n", static_cast<unsigned long long>(sound.Underruns()),
                    static_cast<unsigned long long>(sound.Callbacks()));
        std::fflush(stdout);
        if (stopper > 0) {
            ::kill(stopper, SIGKILL);
            ::kill(::getpid(), SIGCONT);
            ::waitpid(stopper, nullptr, 0);
        }
        app.screen().close();
    });
    return app.RunToEnd();
}

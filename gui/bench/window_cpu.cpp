// window_cpu MODE [SECONDS]: LUMIDRAX as its user starts it (the same
// program object, host and windows), run in the current folder, with
//   start   the start-up windows only,
//   tools   every tool window shown as well,
//   full    the full-screen view,
// measuring the process's own CPU time (utime + stime of /proc/self/stat)
// and the emulated frames over SECONDS (10) after a 3 s settling time.
// Prints one line, e.g. "full: 4.1 % of one core, 50.0 frames/s", then
// closes the main window.  bench/window_cpu.sh runs it under Xvfb.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "core/Machine.h"
#include "gui/AppIcon.h"
#include "gui/AppWindows.h"
#include "gui/LumidraxApp.h"
#include "gui/QtHost.h"
#include "gui/FloppyWindow.h"
#include "gui/MainWindow.h"
#include "gui/TapeWindow.h"
#include "platform/posix_time.h"

namespace {

using namespace lumidrax;

// utime + stime of this process, in seconds.
double CpuSeconds() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after "pid (comm) "
    std::string field;
    long long utime = 0, stime = 0;
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::stoll(field);
        if (k == 15) stime = std::stoll(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Sample {
    double cpu, wallMs;
    int64_t tStates;
    static Sample Take(const Machine& m) { return {CpuSeconds(), MonotonicMs(), m.ClockCycles + m.TStates}; }
};

void ShowEveryToolWindow(const AppWindows& w) {
    for (QWidget* window : std::initializer_list<QWidget*>{w.tape, w.floppy, w.hardwareMonitor, w.z80Monitor, w.assembler, w.print,
                                                           w.serial, w.saa, w.errorSim, w.tools})
        ShowWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "start";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (mode != "start" && mode != "tools" && mode != "full") {
        std::fprintf(stderr, "usage: %s start|tools|full [SECONDS]\n", argv[0]);
        return 2;
    }
    QApplication qt(argc, argv);
    qt.setWindowIcon(LumidraxIcon());
    QtHost host;
    LumidraxApp app(host);
    host.controller = &app.controller();
    if (!app.StartUp()) return app.ExitStatus();

    const Machine& m = app.machine();
    Sample first{};
    QTimer::singleShot(500, [&] {
        if (mode == "tools") ShowEveryToolWindow(app.windows());
        if (mode == "full") app.screen().findChild<QAction*>("xFullsc")->trigger();
    });
    QTimer::singleShot(3000, [&] { first = Sample::Take(m); });
    QTimer::singleShot(3000 + static_cast<int>(seconds * 1000), [&] {
        const Sample last = Sample::Take(m);
        const double wall = (last.wallMs - first.wallMs) / 1000.0;
        std::printf("%s: %.1f %% of one core, %.1f frames/s\n", mode.c_str(), 100.0 * (last.cpu - first.cpu) / wall,
                    static_cast<double>(last.tStates - first.tStates) / kFrameTStates / wall);
        std::fflush(stdout);
        app.screen().close();
    });
    return app.RunToEnd();
}

/*
 * Reads and sleeps on CLOCK_MONOTONIC, so setting the wall clock does not disturb timing.
 */
#include "platform/posix_time.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

namespace lumidrax {

double MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void SleepPrecise(double ms) {
    if (ms <= 0) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ms / 1000.0);
    // The part below a whole second, in nanoseconds: 1002.5 ms gives 1 s and 2500000 ns.
    ts.tv_nsec = static_cast<long>((ms - static_cast<double>(ts.tv_sec) * 1000.0) * 1e6);
    // A signal ends the sleep early and leaves the remaining time in ts, so the next pass sleeps
    // only that.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
}

void WakeOnTimeInThisThread() { ::prctl(PR_SET_TIMERSLACK, 1UL); }

}  // namespace lumidrax

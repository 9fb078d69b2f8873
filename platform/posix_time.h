// The host's clock and sleep, on the monotonic clock.
#pragma once

namespace lumidrax {

double MonotonicMs();
void SleepPrecise(double ms);
// Lets this thread's sleeps end on time rather than up to 50 us late (the
// kernel's default timer slack), so frame pacing spins less.
void WakeOnTimeInThisThread();

}  // namespace lumidrax

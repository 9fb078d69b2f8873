// The host's clock and sleep, on the monotonic clock.
#pragma once

namespace lumidrax {

double MonotonicMs();
void SleepPrecise(double ms);

}  // namespace lumidrax

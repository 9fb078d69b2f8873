// What every test program runs with, whatever desktop it is started from:
// no D-Bus session bus, which the tests never need (without one, libdbus
// would try to start one on the X display that SDL finds, and keep what it
// allocated for it; with one, the tests would talk to the desktop's), and
// SDL's silent audio driver unless another is named.
#pragma once

#include <stdlib.h>

namespace lumidrax {

inline void KeepTestsOffTheDesktop() {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);  // names no transport: every connection fails at once
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace lumidrax

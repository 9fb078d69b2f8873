// libFuzzer target: the settings files of LUMIDRAX and tonkavu.
#include <stdlib.h>

#include <QApplication>

#include "gui/fuzz/settings_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QApplication* app = [] {
        // No display and no sound device are needed.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        static int argc = 1;
        static char name[] = "fuzz_settings";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
    static lumidrax::SettingsFuzzBench bench;
    if (!lumidrax::SettingsInput(bench, data, size)) __builtin_trap();
    return 0;
}

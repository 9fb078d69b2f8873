#include "gui/AppSettings.h"

#include <QSettings>
#include <QWidget>
#include <utility>
#include <vector>

#include "core/Machine.h"
#include "gui/AppWindows.h"
#include "gui/FloppyWindow.h"
#include "gui/MainWindow.h"
#include "gui/TapeWindow.h"

namespace lumidrax {

namespace {

constexpr std::pair<const char*, bool Machine::*> kMarks[] = {
    {"Options/ScreenBW", &Machine::ScreenBW},
    {"Options/ScreenNoise", &Machine::ScreenNoise},
    {"Options/Sound", &Machine::SoundOn},
    {"Options/IgnoreCpuError", &Machine::IgnoreCpuError},
    {"Options/32K", &Machine::Option32K},
    {"Options/Undocumented", &Machine::UndocumentedMode},
    {"Options/Basic22", &Machine::Basic22},
    {"Cards/IoCard0Floppy", &Machine::IoCard0Floppy},
    {"Cards/IoCard1", &Machine::IoCard1},
    {"Cards/IoCard2", &Machine::IoCard2},
    {"Cards/IoCard3", &Machine::IoCard3},
};

// "Pause" is not kept: every start runs the machine.
constexpr std::pair<const char*, bool Machine::SpeedMarks::*> kSpeedMarks[] = {
    {"Speed/Slow", &Machine::SpeedMarks::Slow},
    {"Speed/Normal", &Machine::SpeedMarks::Normal},
    {"Speed/Fast", &Machine::SpeedMarks::Fast},
};

QSettings Settings() { return QSettings("LUMIDRAX", "LUMIDRAX"); }

std::vector<QWidget*> Windows(const AppWindows& w) {
    return {w.screen, w.tape, w.floppy, w.tvcMon, w.cpuMon, w.assembler, w.print, w.serial, w.saa, w.errorSim, w.tools};
}

}  // namespace

void RestoreMachineSettings(Machine& machine) {
    QSettings settings = Settings();
    for (const auto& [key, mark] : kMarks) machine.*mark = settings.value(key, machine.*mark).toBool();
    for (const auto& [key, mark] : kSpeedMarks)
        machine.SpeedItems.*mark = settings.value(key, machine.SpeedItems.*mark).toBool();
    machine.SpeedItems.Pause = false;
    machine.SpeedMode = machine.SpeedItems.Fast ? Speed::Fast : machine.SpeedItems.Slow ? Speed::Slow : Speed::Normal;
}

void SaveMachineSettings(const Machine& machine) {
    QSettings settings = Settings();
    for (const auto& [key, mark] : kMarks) settings.setValue(key, machine.*mark);
    for (const auto& [key, mark] : kSpeedMarks) settings.setValue(key, machine.SpeedItems.*mark);
}

void ForgetRomSetSettings() {
    QSettings settings = Settings();
    settings.remove("Options/Basic22");
    settings.remove("Cards/IoCard0Floppy");
}

void RestoreWindowPositions(const AppWindows& windows) {
    const QSettings settings = Settings();
    // The zoom and the bar size the main window: they come before its
    // geometry, which then gives back the size it was left at.
    if (windows.screen) {
        if (const QVariant zoom = settings.value("View/Zoom"); zoom.isValid()) windows.screen->SetZoom(zoom.toInt());
        if (const QVariant bar = settings.value("View/StatusBar"); bar.isValid())
            windows.screen->SetStatusBarShown(bar.toBool());
    }
    for (QWidget* window : Windows(windows)) {
        if (!window) continue;
        const QVariant geometry = settings.value("Windows/" + window->objectName());
        if (geometry.isValid()) window->restoreGeometry(geometry.toByteArray());
    }
}

void SaveWindowPositions(const AppWindows& windows) {
    QSettings settings = Settings();
    if (windows.screen) {
        settings.setValue("View/Zoom", windows.screen->Zoom());
        settings.setValue("View/StatusBar", windows.screen->StatusBarShown());
    }
    for (QWidget* window : Windows(windows))
        if (window) settings.setValue("Windows/" + window->objectName(), window->saveGeometry());
}

}  // namespace lumidrax

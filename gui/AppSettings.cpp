#include "gui/AppSettings.h"

#include <QSettings>
#include <QWidget>
#include <utility>
#include <vector>

#include "core/Machine.h"
#include "gui/AppWindows.h"
#include "gui/FloppyWindow.h"
#include "gui/MainWindow.h"
#include "gui/ScreenFit.h"
#include "gui/TapeWindow.h"

namespace lumidrax {

namespace {

constexpr std::pair<const char*, bool Options::*> kMarks[] = {
    {"Options/ScreenBW", &Options::ScreenBW}, {"Options/ScreenNoise", &Options::ScreenNoise},
    {"Options/Sound", &Options::SoundOn},     {"Options/IgnoreCpuError", &Options::IgnoreCpuError},
    {"Options/32K", &Options::Option32K},     {"Options/Undocumented", &Options::UndocumentedMode},
    {"Options/Basic22", &Options::Basic22},
};

// The "I/O card N" marks, slot 0 first.
constexpr const char* kCardMarks[] = {"Cards/IoCard0Floppy", "Cards/IoCard1", "Cards/IoCard2",
                                      "Cards/IoCard3"};

// "Pause" is not kept: every start runs the machine.
constexpr std::pair<const char*, bool Options::SpeedMarks::*> kSpeedMarks[] = {
    {"Speed/Slow", &Options::SpeedMarks::Slow},
    {"Speed/Normal", &Options::SpeedMarks::Normal},
    {"Speed/Fast", &Options::SpeedMarks::Fast},
};

// QSettings cannot be copied; the returned temporary is built directly in the caller's variable.
// Its destructor writes out pending changes.
QSettings Settings() { return QSettings("LUMIDRAX", "LUMIDRAX"); }

std::vector<QWidget*> Windows(const AppWindows& w) {
    return {w.screen, w.tape,   w.floppy, w.hardwareMonitor, w.z80Monitor, w.assembler,
            w.print,  w.serial, w.saa,    w.errorSim,        w.tools, w.gamepad};
}

}  // namespace

Options RestoredOptions(const Options& defaults) {
    QSettings settings = Settings();
    Options o = defaults;
    for (const auto& [key, mark] : kMarks) o.*mark = settings.value(key, o.*mark).toBool();
    for (size_t card = 0; card < o.IoCards.size(); ++card)
        o.IoCards[card] = settings.value(kCardMarks[card], o.IoCards[card]).toBool();
    // The menu marks one speed at most; a file that marks more keeps the default.
    Options::SpeedMarks speeds = o.SpeedItems;
    int marked = 0;
    for (const auto& [key, mark] : kSpeedMarks) {
        speeds.*mark = settings.value(key, speeds.*mark).toBool();
        marked += speeds.*mark ? 1 : 0;
    }
    if (marked <= 1) o.SpeedItems = speeds;
    o.SpeedItems.Pause = false;
    o.SpeedMode = o.SpeedItems.Fast ? Speed::Fast : o.SpeedItems.Slow ? Speed::Slow : Speed::Normal;
    return o;
}

void SaveOptions(const Options& o) {
    QSettings settings = Settings();
    for (const auto& [key, mark] : kMarks) settings.setValue(key, o.*mark);
    for (size_t card = 0; card < o.IoCards.size(); ++card)
        settings.setValue(kCardMarks[card], o.IoCards[card]);
    for (const auto& [key, mark] : kSpeedMarks) settings.setValue(key, o.SpeedItems.*mark);
}

PadMap RestoredPadMap() {
    const QVariant kept = Settings().value("Gamepad/Map");
    if (!kept.isValid()) return DefaultPadMap();
    const PadMapParse parsed = ParsePadMap(kept.toString().toStdString());
    return parsed.error.empty() ? parsed.map : DefaultPadMap();
}

void SavePadMap(const PadMap& map) {
    Settings().setValue("Gamepad/Map", QString::fromStdString(PadMapText(map)));
}

// With these keys gone, the next restore keeps whatever the machine holds for the two marks.
void ForgetRomSetSettings() {
    QSettings settings = Settings();
    settings.remove("Options/Basic22");
    settings.remove("Cards/IoCard0Floppy");
}

void RestoreWindowPositions(const AppWindows& windows) {
    const QSettings settings = Settings();
    // The zoom and the bar size the main window: they come before its
    // geometry, which then gives back the size it was left at.  A zoom the
    // menu does not offer is not taken.
    if (windows.screen) {
        bool number = false;
        const int zoom = settings.value("View/Zoom").toInt(&number);
        if (number && zoom >= 1 && zoom <= MainWindow::kMaxZoom) windows.screen->SetZoom(zoom);
        if (const QVariant bar = settings.value("View/StatusBar"); bar.isValid())
            windows.screen->SetStatusBarShown(bar.toBool());
        windows.screen->SetQuickSlot(settings.value("File/QuickSlot", 1).toInt());
        windows.screen->SetScreenshotAtZoom(settings.value("File/ScreenshotAtZoom", false).toBool());
    }
    for (QWidget* window : Windows(windows)) {
        if (!window) continue;
        const QVariant geometry = settings.value("Windows/" + window->objectName());
        if (geometry.isValid()) window->restoreGeometry(geometry.toByteArray());
        KeepOnScreen(window);  // a screen may be smaller or gone since
    }
    if (windows.screen) windows.screen->FitZoomToScreen();
}

void SaveWindowPositions(const AppWindows& windows) {
    QSettings settings = Settings();
    if (windows.screen) {
        settings.setValue("View/Zoom", windows.screen->Zoom());
        settings.setValue("View/StatusBar", windows.screen->StatusBarShown());
        settings.setValue("File/QuickSlot", windows.screen->QuickSlot());
        settings.setValue("File/ScreenshotAtZoom", windows.screen->ScreenshotAtZoom());
    }
    // Earlier versions kept the tape, floppy, printer and serial windows under
    // one nameless key, each over the other's place: drop it with the old
    // places before each is written anew.
    settings.remove("Windows");
    for (QWidget* window : Windows(windows))
        if (window) settings.setValue("Windows/" + window->objectName(), window->saveGeometry());
}

}  // namespace lumidrax

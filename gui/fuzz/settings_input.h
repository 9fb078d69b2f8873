// The fuzzing target of the settings files of LUMIDRAX and tonkavu (Qt's
// settings, INI text): the one input is both files.  The libFuzzer target
// and the replay of tests/fuzz_corpus/ run this code; both need a
// QApplication.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QSettings>
#include <QSlider>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "companions/sound/KorvaneWindow.h"
#include "core/options.h"
#include "gui/AppSettings.h"
#include "gui/AppWindows.h"
#include "gui/SettingsFile.h"

namespace lumidrax {

// A settings folder of its own, tonkavu's window on blocks of its own, and
// stand-ins for the windows whose places are kept.
class SettingsFuzzBench {
   public:
    SettingsFuzzBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumidrax-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        const std::string pid = std::to_string(::getpid());
        korvane = std::make_unique<tonkavu::KorvaneWindow>("fuzz-settings-" + pid, "fuzz-settings2-" + pid);
        for (const char* name : {"TVCmon", "CPUmon", "asse", "ErrorSim", "TTools", "Fsaa"}) {
            windows.emplace_back(std::make_unique<QWidget>());
            windows.back()->setObjectName(name);
        }
        app.hardwareMonitor = windows[0].get();
        app.z80Monitor = windows[1].get();
        app.assembler = windows[2].get();
        app.errorSim = windows[3].get();
        app.tools = windows[4].get();
        app.saa = windows[5].get();
    }
    ~SettingsFuzzBench() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    SettingsFuzzBench(const SettingsFuzzBench&) = delete;
    SettingsFuzzBench& operator=(const SettingsFuzzBench&) = delete;

    std::filesystem::path dir;
    std::unique_ptr<tonkavu::KorvaneWindow> korvane;
    std::vector<std::unique_ptr<QWidget>> windows;
    AppWindows app;
    int runs = 0;
};

inline QByteArray FileBytes(const std::filesystem::path& path) {
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whatever the files hold, the marks come back with "Pause" off and the
// speed of the marks; every slider of tonkavu lies in its range and the
// effects chain runs with what its controls show; the windows keep a size;
// and reading leaves both files as they were.
inline bool SettingsInput(SettingsFuzzBench& bench, const uint8_t* data, size_t size) {
    // A folder of each run's own: Qt keeps what it read of a file by name.
    const std::filesystem::path folder = bench.dir / std::to_string(bench.runs++);
    std::filesystem::create_directories(folder / "LUMIDRAX");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.string()));
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::filesystem::path files[] = {folder / "LUMIDRAX" / "LUMIDRAX.conf", folder / "LUMIDRAX" / "tonkavu.conf"};
    for (const auto& path : files) {
        QFile f(QString::fromStdString(path.string()));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) std::abort();
        f.close();
        DropStreamedVariants(QString::fromStdString(path.string()));  // as each program starts
    }

    bool ok = true;
    const Options o = RestoredOptions(Options{});
    const Speed speed = o.SpeedItems.Fast ? Speed::Fast : o.SpeedItems.Slow ? Speed::Slow : Speed::Normal;
    ok = ok && !o.SpeedItems.Pause && o.SpeedMode == speed;
    RestoreWindowPositions(bench.app);
    for (const auto& window : bench.windows) ok = ok && window->width() >= 0 && window->height() >= 0;

    tonkavu::KorvaneWindow& k = *bench.korvane;
    {
        const QSettings settings("LUMIDRAX", "tonkavu");
        k.RestoreSettings(settings);
    }
    const tonkavu::EffectSettings& s = k.Feed().chain.settings;
    const std::pair<const QSlider*, int> sliders[] = {{k.VolumeIn, s.VolumeIn},       {k.VolumeOut, s.VolumeOut},
                                                      {k.CutOff, s.CutOff},           {k.DelayLength, s.DelayLength},
                                                      {k.Feedback, s.Feedback},       {k.DryWet, s.DryWet}};
    for (const auto& [slider, setting] : sliders)
        ok = ok && slider->value() == setting && setting >= slider->minimum() && setting <= slider->maximum();
    ok = ok && s.VolumeIn >= 0 && s.VolumeIn <= 800 && s.VolumeOut >= 0 && s.VolumeOut <= 800 && s.CutOff >= 1 &&
         s.CutOff <= 100 && s.DelayLength >= 0 && s.DelayLength <= 2204 && s.Feedback >= 0 && s.Feedback <= 100 &&
         s.DryWet >= 0 && s.DryWet <= 100;
    for (int e = 0; e < tonkavu::EffectCount; ++e) ok = ok && k.EffectChecks[e]->isChecked() == s.Effect[size_t(e)];

    // Reading leaves the files as the start left them: the text without its
    // "@Variant(" lines, which no setting of ours is written as.
    const QByteArray kept = WithoutStreamedVariants(text);
    for (const auto& path : files) ok = ok && FileBytes(path) == kept;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return ok;
}

}  // namespace lumidrax

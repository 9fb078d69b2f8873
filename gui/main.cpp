// LUMIDRAX: the emulator with its windows.  Every file it reads or writes is
// named relative to its working folder: the folder it is started in, the
// one --dir names, or the per-user one of --user-folder (gui/CommandLine.h).
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "core/file_io.h"
#include "gui/AppIcon.h"
#include "gui/CommandLine.h"
#include "gui/LumidraxApp.h"
#include "gui/QtHost.h"
#include "gui/Translations.h"
#include "gui/MainWindow.h"
#include "platform/user_folder.h"

namespace {

constexpr int kExitBadCommandLine = 2;

// The command line is read before any window exists, so --help needs no display.
lumidrax::CommandLine ReadCommandLine(int argc, char** argv) {
    const QCoreApplication reader(argc, argv);
    return lumidrax::ParseCommandLine(QCoreApplication::arguments());
}

}  // namespace

int main(int argc, char** argv) {
    lumidrax::FailWritesPastFileSizeLimit();
    const lumidrax::CommandLine line = ReadCommandLine(argc, argv);
    if (line.version) {
        std::printf("LUMIDRAX %s\n", LUMIDRAX_VERSION);
        return 0;
    }
    if (line.help) {
        std::fputs(line.helpText.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "LUMIDRAX: %s\n\n%s", line.error.toLocal8Bit().constData(),
                     line.helpText.toLocal8Bit().constData());
        return kExitBadCommandLine;
    }
    std::error_code ec;
    std::filesystem::path workingDir = line.workingDir;
    const bool inUserFolder = workingDir.empty() && line.userFolder;
    if (inUserFolder) {
        workingDir = lumidrax::UserWorkFolder();
        const auto program = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        const std::string problem = lumidrax::PrepareWorkFolder(lumidrax::InstalledDataFolder(program), workingDir);
        if (!problem.empty()) std::fprintf(stderr, "LUMIDRAX: %s\n", problem.c_str());
    }
    if (!workingDir.empty() && !std::filesystem::is_directory(workingDir, ec)) {
        std::fprintf(stderr, "LUMIDRAX: %s is no folder\n", workingDir.c_str());
        return kExitBadCommandLine;
    }

    QApplication qt(argc, argv);
    const lumidrax::Translations translations(QLocale::system());  // LANG=hu_HU.UTF-8: Hungarian
    qt.setWindowIcon(lumidrax::LumidraxIcon());
    lumidrax::QtHost host;
    lumidrax::LumidraxApp app(host, workingDir);
    host.controller = &app.controller();
    // Without ROM images of their own, the user is shown the way to the self-test firmware.
    if (!inUserFolder) app.SetRomHint("\nLUMIDRAX --user-folder starts with the self-test firmware.");
    if (!app.StartUp(line.file)) return app.ExitStatus();
    if (!line.file.empty()) app.screen().OpenFile(line.file);
    return app.RunToEnd();
}

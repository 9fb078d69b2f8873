// LUMIDRAX's command line:
//
//   LUMIDRAX [--dir DIR | --user-folder] [FILE]
//
// --dir chooses the working folder (by default the folder it is started
// in); --user-folder, which the desktop entry gives, chooses the per-user
// one (platform/user_folder.h); FILE, of any folder, opens as dropping it
// onto the main window does.  --help lists them, --version says the version.  Without arguments the program starts as it always has.
#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

namespace lumidrax {

struct CommandLine {
    std::filesystem::path workingDir;  // empty: the current folder
    std::filesystem::path file;        // empty: none; made absolute against the starting folder
    bool userFolder = false;  // --user-folder; --dir goes first
    bool help = false;
    bool version = false;  // --version: "LUMIDRAX 1.0.0"
    QString helpText;
    QString error;  // a bad command line, said in one line
};

// arguments: as QCoreApplication::arguments() gives them, the program first.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace lumidrax

/*
 * Turns the program's arguments into a CommandLine and leaves acting on them to the caller.
 * Options are declared first, then the help text is taken, and then the arguments are parsed. On a
 * bad command line the function returns early with error set and later fields at their defaults,
 * so error should be looked at before the paths are used.
 */
#include "gui/CommandLine.h"

#include <QCommandLineParser>
#include <QFile>

namespace lumidrax {

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription("LUMIDRAX, the Videoton TV Computer emulator.");
    const QCommandLineOption dir("dir", "Use DIR as the working folder, where the ROM images and every file "
                                        "of the machine are (default: the current folder).",
                                 "DIR");
    parser.addOption(dir);
    const QCommandLineOption userFolder("user-folder", "Use the per-user working folder $XDG_DATA_HOME/lumidrax "
                                                       "(~/.local/share/lumidrax), filled in from the installed "
                                                       "firmware and card files on every start; your own files "
                                                       "there are never overwritten.");
    parser.addOption(userFolder);
    const QCommandLineOption version("version", "Show the program's version.");
    parser.addOption(version);
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    parser.addOption(help);
    parser.addPositionalArgument("FILE", "A .cas, .tvs or .crt file to open as the file panel's Open does, a .wav "
                                         "for the tape deck or a .dsk for drive A, from any folder.",
                                 "[FILE]");
    CommandLine line;
    // Taken after the last option is declared, so that it lists them all, and before parsing, so
    // that it is there even when parsing fails.
    line.helpText = parser.helpText();
    // parse() reports a failure to the caller, whereas QCommandLineParser's process() would print
    // the error and end the program itself.
    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    line.help = parser.isSet(help);
    line.version = parser.isSet(version);
    line.userFolder = parser.isSet(userFolder);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        line.error = "One FILE at most, not " + QString::number(files.size());
        return line;
    }
    if (parser.isSet(dir)) line.workingDir = QFile::encodeName(parser.value(dir)).toStdString();
    if (!files.isEmpty()) {
        // A relative name is joined to the current folder, so this has to run before anything
        // changes that folder: games/a.cas given in /tmp becomes /tmp/games/a.cas. The error code
        // form does not throw for a failed lookup; the name is then kept as typed.
        std::error_code ec;
        const std::filesystem::path file = QFile::encodeName(files[0]).toStdString();
        line.file = std::filesystem::absolute(file, ec);
        if (ec) line.file = file;
    }
    return line;
}

}  // namespace lumidrax

// LUMIDRAX: the emulator with its windows.  Every file it reads or writes is
// named relative to the folder it is started in.
#include <QApplication>

#include "core/file_io.h"
#include "gui/AppIcon.h"
#include "gui/LumidraxApp.h"
#include "gui/QtHost.h"

int main(int argc, char** argv) {
    lumidrax::FailWritesPastFileSizeLimit();
    QApplication qt(argc, argv);
    qt.setWindowIcon(lumidrax::LumidraxIcon());
    lumidrax::QtHost host;
    lumidrax::LumidraxApp app(host);
    host.controller = &app.controller();
    if (!app.StartUp()) return app.ExitStatus();
    return app.RunToEnd();
}

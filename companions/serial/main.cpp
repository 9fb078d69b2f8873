// ORVELserial: carries the emulated serial card's bytes between LUMIDRAX and
// a serial port.  The port's device is the setting "port" of
// ~/.config/LUMIDRAX/ORVELserial.conf (default /dev/ttyS0).  LUMIDRAX starts
// it with --minimised; it ends by itself within 5 s of LUMIDRAX.
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <cstdio>

#include "companions/serial/UartWindow.h"
#include "gui/InfoOptions.h"
#include "gui/SettingsFile.h"
#include "gui/TerminationSignals.h"
#include "gui/Translations.h"
#include "ipc/instance_lock.h"

namespace {

const char kHelp[] =
    "usage: ORVELserial [--minimised]\n"
    "LUMIDRAX's serial companion: carries the emulated serial card's bytes to the serial\n"
    "port named by \"port\" in ~/.config/LUMIDRAX/ORVELserial.conf (default /dev/ttyS0);\n"
    "it ends within 5 s of LUMIDRAX.\n"
    "  --minimised  start with the window minimised, as LUMIDRAX starts it\n"
    "  --version    show the program's version\n"
    "  --help       show this help\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace lumidrax;
    if (AnswerInfoOption(argc, argv, "ORVELserial", kHelp)) return 0;
    QApplication qt(argc, argv);
    const Translations translations(QLocale::system());
    QCoreApplication::setOrganizationName("LUMIDRAX");
    QCoreApplication::setApplicationName(orvel::kProgramTitle);
    // The lock under the window's caption is how LUMIDRAX finds this program.
    InstanceLock lock;
    const LockResult locked = lock.Acquire(orvel::kWindowCaption);
    if (locked != LockResult::Acquired) {
        const std::string message =
            locked == LockResult::HeldElsewhere ? "Application is already running!" : lock.Problem();
        // A copy on stderr, for a user who started it from a terminal.
        std::fprintf(stderr, "ORVELserial: %s\n", message.c_str());
        QMessageBox::critical(nullptr, orvel::kProgramTitle, TranslatedMessage(message));
        return 1;
    }
    lumidrax::DropStreamedVariants(QSettings().fileName());
    QSettings settings;
    if (!settings.contains("port")) settings.setValue("port", orvel::kDefaultDevice);
    const std::string device = settings.value("port").toString().toStdString();
    try {
        orvel::UartWindow window(device);
        if (qt.arguments().contains("--minimised")) {
            // A window manager minimises only a window that allows it, even at
            // its start: the window started minimised gets the minimise button.
            window.setWindowFlag(Qt::WindowMinimizeButtonHint);
            window.showMinimized();
        } else {
            window.show();
        }
        const CloseOnTerminationSignals closer(window);
        return QApplication::exec();
    } catch (const MapperError& error) {
        QMessageBox::critical(nullptr, orvel::kProgramTitle, TranslatedMessage(MapperErrorText(error)));
        return 1;
    }
}

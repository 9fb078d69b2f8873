// tonkavu, LUMIDRAX's sound companion: plays the SAA1099 card's sound that
// the emulator hands over in shared memory, through an effects chain.
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <cstdio>

#include "companions/sound/KorvaneWindow.h"
#include "gui/InfoOptions.h"
#include "gui/SettingsFile.h"
#include "gui/TerminationSignals.h"
#include "gui/Translations.h"
#include "ipc/instance_lock.h"

namespace {

const char kHelp[] =
    "usage: tonkavu [--minimised]\n"
    "LUMIDRAX's sound companion: plays the SAA1099 sound card's output through an effects chain.\n"
    "  --minimised  start with the window minimised, as LUMIDRAX starts it; left so,\n"
    "               it ends with the LUMIDRAX running then\n"
    "  --version    show the program's version\n"
    "  --help       show this help\n";

}  // namespace

int main(int argc, char** argv) {
    using lumidrax::CloseOnTerminationSignals;
    if (lumidrax::AnswerInfoOption(argc, argv, "tonkavu", kHelp)) return 0;
    QApplication app(argc, argv);
    const lumidrax::Translations translations(QLocale::system());
    // Two players would take turns at the emulator's blocks: one is enough.
    lumidrax::InstanceLock lock;
    const lumidrax::LockResult locked = lock.Acquire("Korvane");
    if (locked == lumidrax::LockResult::HeldElsewhere) {
        std::fprintf(stderr, "tonkavu: already running\n");
        return 0;
    }
    if (locked == lumidrax::LockResult::Unavailable) {
        std::fprintf(stderr, "tonkavu: %s\n", lock.Problem().c_str());
        QMessageBox::critical(nullptr, "tonkavu", lumidrax::TranslatedMessage(lock.Problem()));
        return 1;
    }
    try {
        lumidrax::tonkavu::KorvaneWindow window;
        // Sound that played when the user last closed the window plays on
        // at this start; the first start waits for "Play".
        lumidrax::DropStreamedVariants("LUMIDRAX", "tonkavu");
        QSettings settings("LUMIDRAX", "tonkavu");
        if (window.RestoreSettings(settings)) QTimer::singleShot(0, &window, &lumidrax::tonkavu::KorvaneWindow::Play);
        // LUMIDRAX starts its companion minimised; left so, it ends with LUMIDRAX.
        if (QApplication::arguments().contains("--minimised")) {
            window.showMinimized();
            window.EndWithEmulator([] { return lumidrax::CaptionRunning("LUMIDRAX"); });
        } else {
            window.show();
        }
        const CloseOnTerminationSignals closer(window);
        const int status = app.exec();
        window.SaveSettings(settings);
        return status;
    } catch (const lumidrax::MapperError& error) {
        QMessageBox::critical(nullptr, "tonkavu",
                              QCoreApplication::translate("Message", "Error %1 (%2): %3")
                                  .arg(error.number)
                                  .arg(error.source)
                                  .arg(QString::fromStdString(error.what())));
        return 1;
    }
}

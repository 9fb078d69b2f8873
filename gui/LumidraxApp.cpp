#include "gui/LumidraxApp.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include "cards/serial.h"
#include "gui/AppSettings.h"
#include "gui/MainWindow.h"
#include "gui/ScreenFit.h"
#include "gui/SettingsFile.h"
#include "gui/TerminationSignals.h"

namespace lumidrax {

namespace {

constexpr int kExitRefused = 1;

// The card window opens beside the main window, unless it has a place of
// its own, and leaves the main window in front with the keyboard.
void ShowCardWindowBehind(QWidget& card, MainWindow& screen) {
    if (!card.testAttribute(Qt::WA_Moved)) PlaceBeside(&card, screen);
    card.setAttribute(Qt::WA_ShowWithoutActivating);
    card.show();
    card.setAttribute(Qt::WA_ShowWithoutActivating, false);  // "SAA1099" in the menu brings it forward
    screen.raise();
    screen.activateWindow();
    screen.Picture()->setFocus();
}

}  // namespace

bool TrueColourDisplay(int bitsPerPixel) { return bitsPerPixel >= 24; }

LumidraxApp::LumidraxApp(Host& host, std::filesystem::path workingDir) : machine_(host), controller_(machine_) {
    controller_.SetWorkingFolder(workingDir);
    controller_.AttachGamepads(&gamepads_);
    DropStreamedVariants("LUMIDRAX", "LUMIDRAX");  // before anything reads the settings
    QApplication::setQuitOnLastWindowClosed(false);  // the full-screen view hides the main window
    screen_ = std::make_unique<MainWindow>(debugger_, controller_, windows_);
    windows_.screen = screen_.get();
    // Only a running event loop can be left; before it runs, RunToEnd sees EndRequested.
    screen_->onEnd = [this](int status) {
        if (inEventLoop_) QCoreApplication::exit(status);
    };
    CreateWindows(windows_, debugger_, controller_);
}

LumidraxApp::~LumidraxApp() {
    // A program that ends with an error (a bad tone table, a CPU error) takes
    // the sound companion it started along; after a clean end one the user
    // restored plays on, and one left minimised ends by itself.
    if (exitStatus_ != 0) machine_.host.EndProgram("tonkavu");
}

bool LumidraxApp::StartUp(const std::filesystem::path& file) {
    const LockResult lock = lock_.Acquire(kAppTitle);
    if (lock == LockResult::HeldElsewhere) {
        if (HandOver(kAppTitle, file)) return false;  // the running copy has it: exit status 0
        machine_.host.ShowMessage("Application is already running!", kAppTitle, MsgIcon::Critical,
                                  MsgButtons::Ok);
        exitStatus_ = kExitRefused;
        return false;
    }
    // Without a private folder neither the lock nor the shared blocks are safe.
    if (lock == LockResult::Unavailable) {
        machine_.host.ShowMessage(lock_.Problem(), kAppTitle, MsgIcon::Critical, MsgButtons::Ok);
        exitStatus_ = kExitRefused;
        return false;
    }

    // A second start finds this copy here; without the socket it is refused as always.
    if (handOver_.Listen(kAppTitle)) {
        handOverReady_ = std::make_unique<QSocketNotifier>(handOver_.Fd(), QSocketNotifier::Read);
        QObject::connect(handOverReady_.get(), &QSocketNotifier::activated, screen_.get(), [this] {
            const auto handed = handOver_.Take();
            if (!handed) return;
            screen_->ComeToFront();
            if (!handed->empty()) screen_->OpenFile(*handed);
        });
    }

    controller_.RestoreOptions(RestoredOptions(machine_.options));
    controller_.SetPadMap(RestoredPadMap());
    RestoreWindowPositions(windows_);
    screen_->AfterCommand();  // the marks as restored
    termination_ = std::make_unique<CloseOnTerminationSignals>(*screen_);
    screen_->show();
    QCoreApplication::processEvents();  // let the window paint before the ROMs load

    StartOptions start;  // the marks as the settings left them
    start.workingDir = machine_.WorkingDir;
    start.programDir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    start.basic22 = machine_.options.Basic22;
    start.ioCards = machine_.options.IoCards;
    start.links = true;
    start.romHint = romHint_;
    // The serial window, loaded hidden since the program began, pumps from here on.
    switch (controller_.StartUp(start)) {  // any failure's message is shown
        case StartFailure::None: break;
        case StartFailure::Roms:
            ForgetRomSetSettings();  // the next start reads the ROMs a first start reads
            exitStatus_ = screen_->ExitStatus();
            return false;
        case StartFailure::SerialLink: exitStatus_ = kExitRefused; return false;
        default: exitStatus_ = screen_->ExitStatus(); return false;
    }

    const QScreen* display = QGuiApplication::primaryScreen();
    if (display && !TrueColourDisplay(display->depth()))
        machine_.host.ShowMessage("Screen Color Depth Error! Set to 32 bits/pixel!", "Screen Error!",
                                  MsgIcon::Critical, MsgButtons::Ok);
    ShowCardWindowBehind(*windows_.saa, *screen_);
    return true;
}

int LumidraxApp::RunToEnd() {
    controller_.Run();  // the Z80 monitor's "Run"; its Stop button is not red yet
    if (!machine_.EndRequested) {
        inEventLoop_ = true;
        QApplication::exec();
        inEventLoop_ = false;
    }
    SaveOptions(machine_.options);
    SavePadMap(controller_.padMap());
    SaveWindowPositions(windows_);
    controller_.FinishSession();
    exitStatus_ = screen_->ExitStatus();
    return exitStatus_;
}

}  // namespace lumidrax

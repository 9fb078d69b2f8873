/*
 * Runs the emulator's main window: it paints the picture and its border, builds the menus and
 * passes keys, pen moves and dropped files or text to the controller. A timer drives Redraw, which
 * fetches the changed lines and strip colours, updates the widget areas they cover and adds the
 * same areas to a damage record that the full-screen view takes later. A resize of the surface
 * leads to Relayout, which sets the scale that ScaledRect then uses to place the picture and find
 * the strips. Menu items built by AddItem run their command and then AfterCommand, so marks, a
 * pending program end and the keyboard focus are settled in one place. The machine's fields are
 * the truth for the marks; the window only reads them and changes them through the controller.
 */
#include "gui/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Machine.h"
#include "files/cartridge.h"
#include "files/cas.h"
#include "files/memory_dump.h"
#include "files/open_file.h"
#include "files/snapshot.h"
#include "gui/FullScreenWindow.h"
#include "gui/FloppyWindow.h"
#include "gui/TapeWindow.h"
#include "gui/AppWindows.h"
#include "gui/MachineController.h"
#include "gui/ScreenFit.h"
#include "gui/qt_keys.h"
#include "gui/qt_text.h"
#include "gui/Translations.h"
#include "machine/keyboard.h"
#include "tools/debugger.h"

namespace lumidrax {

namespace {

constexpr QRgb kDarkGrey = qRgb(64, 64, 64);
// The window's own keys: ones that the TVC's keyboard map leaves free, so
// no key the machine reads is ever taken from it.
constexpr int kVkPause = 19, kVkF3 = 114, kVkF4 = 115, kVkF11 = 122, kVkF12 = 123;
// At 18 ms the timer asks for about 55 redraws a second.
constexpr int kRedrawMs = 18;
// The picture height is clamped to this limit, so painting never reads a row beyond the image laid
// over ScreenBits.
constexpr int kPictureLines = 512;  // of ScreenBits

// The window's client area: the border strips, and dark grey beside them
// when the window is not of the picture's shape.
class SurfaceView : public QWidget {
   public:
    explicit SurfaceView(MainWindow& screen) : screen_(screen) {
        setObjectName("Surface");
        setMinimumSize(MainWindow::kClientWidth / 2, MainWindow::kClientHeight / 2);
        // Qt does not clear the background of an opaque widget, so paintEvent has to cover all of
        // the exposed area itself: the bars first, then the strips.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override {
        // SetZoom and FitWindowToClientArea size the window from this hint; zoom 2 gives 1150 x
        // 1148.
        return QSize(MainWindow::kClientWidth, MainWindow::kClientHeight) * screen_.Zoom();
    }

   protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect content = screen_.ContentRect();
        // What remains of the surface outside the content is one bar on each side, or none. A
        // surface of 800 x 574 holds content 575 wide from x = 112, which leaves bars of 112 and
        // 113 pixels.
        for (const QRect& bar : QRegion(rect()).subtracted(content)) p.fillRect(bar, kDarkGrey);
        screen_.PaintBorder(p, content, e->rect());
    }
    // Relayout moves the picture, the log and both panels, so all of them must exist before the
    // first resize event is delivered.
    void resizeEvent(QResizeEvent*) override { screen_.Relayout(); }

   private:
    MainWindow& screen_;
};

}  // namespace

// ---- Picture1 ----

PictureView::PictureView(MainWindow& screen, QWidget* parent, const char* name)
    : QWidget(parent), screen_(screen), controller_(screen.Controller()) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is held, and the light pen
    // would not follow the bare pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    screen_.PaintPicture(p, rect());
}

// The repeat flag travels along because the two kinds of key differ: the machine gets repeats, the
// window's own keys ignore them.
void PictureView::keyPressEvent(QKeyEvent* e) { screen_.KeyDown(VirtualKeyFromEvent(*e), e->isAutoRepeat()); }

void PictureView::keyReleaseEvent(QKeyEvent* e) {
    // X11 sends a release before every repeated press; a held key stays down.
    if (!e->isAutoRepeat()) screen_.KeyUp(VirtualKeyFromEvent(*e));
}

void PictureView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    controller_.ReleaseAllKeys();
}

void PictureView::mouseMoveEvent(QMouseEvent* e) { screen_.PenMove(e->position().x(), e->position().y()); }

// ---- the main window ----

MainWindow::MainWindow(const Debugger& debugger, MachineController& controller, AppWindows& windows)
    : controller_(controller),
      m_(controller.machine()),
      debugger_(debugger),
      windows_(windows),
      screenImage_(m_.video.ScreenBits.data(), kPictureWidth, kPictureLines, kPictureWidth * 4,
                   QImage::Format_RGB32),
      pictureHeight_(std::clamp(m_.video.PictureHeight, 0, kPictureLines)) {
    setObjectName("TScreen");
    setWindowTitle(kAppTitle);
    // Redraw compares new colours with this array, so it must hold a definite colour before the
    // first tick; strips of another colour then count as changed.
    shownStrips_.fill(kDarkGrey);

    surface_ = new SurfaceView(*this);
    setCentralWidget(surface_);
    // Among sibling widgets the later one lies on top. The log and the panels are created after
    // the picture and therefore cover it when shown.
    picture_ = new PictureView(*this, surface_);

    portLog_ = new QListWidget(surface_);
    portLog_->setObjectName("List1");
    portLog_->setFocusPolicy(Qt::NoFocus);
    portLog_->hide();

    filePanel_ = new FilePanelView(m_, *this, surface_);
    about_ = new AboutPanel(surface_);

    statusBar_ = std::make_unique<StatusBarView>(m_, controller_.typist(), *this);
    // The menus come before SyncMenu, which uses the speed items and the Unload item without a
    // null check, and before the fitting, whose size hint includes the menu bar.
    BuildMenus();
    SyncMenu();
    FitWindowToClientArea();
    setAcceptDrops(true);

    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    // Qt's default coarse timer may drift by about 5 percent to save wake-ups; the redraw asks for
    // millisecond accuracy instead.
    timer2_->setTimerType(Qt::PreciseTimer);
    connect(timer2_, &QTimer::timeout, this, [this] { Redraw(); });
    timer2_->start(kRedrawMs);
    // The keyboard belongs to the machine while it runs.
    connect(&controller_, &MachineController::started, this, [this] { picture_->setFocus(); });
    // A run that ends may have left an end request behind; checking here acts on it without
    // waiting for the next redraw.
    connect(&controller_, &MachineController::ended, this, [this] { EndIfRequested(); });
    connect(&controller_, &MachineController::statusNoted, this,
            [this](const QString& text) { statusBar()->showMessage(text, kStatusNoteMs); });
    picture_->setFocus();
}

// The destructor is defined here because FullScreenWindow is only declared in the header, and
// unique_ptr needs the complete type to delete it.
MainWindow::~MainWindow() = default;

QWidget* MainWindow::Picture() const { return picture_; }
QRect MainWindow::PictureGeometry() const { return picture_->geometry(); }

QRect MainWindow::ContentRect() const {
    // The size is fitted in whole pixels: a surface of 1000 x 600 gives content of 601 x 600,
    // placed at x = 199.
    const QSize wanted = QSize(kClientWidth, kClientHeight).scaled(surface_->size(), Qt::KeepAspectRatio);
    const QPoint origin((surface_->width() - wanted.width()) / 2, (surface_->height() - wanted.height()) / 2);
    return QRect(origin, wanted);
}

// A rectangle of the 575 x 574 client area at the client area's scale.
QRect MainWindow::ScaledRect(double x, double y, double width, double height) const {
    const QRect content = ContentRect();
    // Both edges are rounded, not the width, so rectangles that touch at zoom 1 still touch at any
    // scale. QRect's second corner is inclusive, hence the - 1. At scale 1.5, x = 32 and width 512
    // give columns 48 to 815, which is 768 pixels.
    const int left = content.x() + static_cast<int>(std::lround(x * scale_));
    const int top = content.y() + static_cast<int>(std::lround(y * scale_));
    return QRect(QPoint(left, top), QPoint(content.x() + static_cast<int>(std::lround((x + width) * scale_)) - 1,
                                           content.y() + static_cast<int>(std::lround((y + height) * scale_)) - 1));
}

void MainWindow::Relayout() {
    // The scale must be set first, since ScaledRect reads it for all that follows.
    scale_ = static_cast<double>(ContentRect().width()) / kClientWidth;
    picture_->setGeometry(ScaledRect(kPictureLeft, kPictureTop, kPictureWidth, pictureHeight_));
    // The panels and the log keep their size; they move with the picture.
    const QRect picture = ScaledRect(kPictureLeft, kPictureTop, kPictureWidth, 480);
    filePanel_->setGeometry(picture.x(), picture.y(), kPictureWidth, 480);
    about_->setGeometry(ContentRect().x(), picture.y(), 300, 420);
    // QRect::right() is the last column itself, so starting 11 before it makes a strip 12 pixels
    // wide that ends exactly at the content's edge.
    portLog_->setGeometry(ContentRect().right() - 11, ContentRect().y(), 12, ContentRect().height());
}

void MainWindow::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, kMaxZoom);
    // The marks are set here and not left to the menu click, because FitZoomToScreen also changes
    // the zoom.
    for (int k = 0; k < kMaxZoom; ++k) zoomItems_[static_cast<size_t>(k)]->setChecked(k + 1 == zoom_);
    // The surface's size hint depends on the zoom, and the layout keeps the old hint until it is
    // told of the change.
    surface_->updateGeometry();
    // A visible window keeps its menu and status bar height and swaps only the surface's share: a
    // window of 575 x 620 around a surface of 575 x 574 becomes 1150 x 1194 at zoom 2. A hidden
    // window may not have been laid out yet, so it is sized from the hints alone.
    if (isVisible()) resize(size() - surface_->size() + surface_->sizeHint());
    else FitWindowToClientArea();
    GreyZoomsThatDoNotFit();
}

bool MainWindow::ZoomFits(int zoom) const {
    const QScreen* display = ScreenOf(this);
    // Zoom 1 has to answer true whatever the screen: the loop in FitZoomToScreen counts down and
    // stops there.
    if (zoom <= 1 || !display) return true;
    const int bars = menuBar()->sizeHint().height() + (StatusBarShown() ? statusBar()->sizeHint().height() : 0);
    const QSize outer = QSize(kClientWidth, kClientHeight) * zoom + QSize(0, bars) + FrameExtra(this);
    const QSize room = display->availableGeometry().size();
    return outer.width() <= room.width() && outer.height() <= room.height();
}

void MainWindow::FitZoomToScreen() {
    int zoom = zoom_;
    while (!ZoomFits(zoom)) --zoom;
    if (zoom != zoom_) SetZoom(zoom);
}

void MainWindow::GreyZoomsThatDoNotFit() {
    for (int z = 1; z <= kMaxZoom; ++z) zoomItems_[static_cast<size_t>(z - 1)]->setEnabled(ZoomFits(z));
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    GreyZoomsThatDoNotFit();
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    GreyZoomsThatDoNotFit();
}

// The window as large as its client area at the zoom wants, even where that
// is more than the two thirds of the screen a new window is given by default.
void MainWindow::FitWindowToClientArea() {
    ensurePolished();
    // Drops the size hint the layout has cached, which may date from another zoom or from before
    // the status bar was hidden or shown.
    layout()->invalidate();
    resize(sizeHint());
}

// The client area keeps its size: the window grows or shrinks by the bar.
void MainWindow::SetStatusBarShown(bool shown) {
    statusBarItem_->setChecked(shown);
    // The mark is set above even when nothing else changes; leaving here keeps the window from
    // growing or shrinking a second time for the same bar.
    if (shown == StatusBarShown()) return;
    const int bar = statusBar()->sizeHint().height();
    statusBar()->setVisible(shown);
    if (shown) {
        // The timer stands still while the bar is hidden, so the fields are brought up to date at
        // once instead of showing old values until the next tick.
        statusBar_->Refresh();
        statusBar_->Timer()->start();
    } else {
        statusBar_->Timer()->stop();
    }
    if (isVisible()) resize(width(), height() + (shown ? bar : -bar));
    else FitWindowToClientArea();
    GreyZoomsThatDoNotFit();
}

// isVisible() would be false whenever the window itself is hidden, as it is during full screen;
// isVisibleTo tells whether the bar shows when the window does.
bool MainWindow::StatusBarShown() const { return statusBar()->isVisibleTo(this); }

QAction* MainWindow::AddItem(QWidget* menu, const QString& caption, const char* name, std::function<void()> command,
                          const bool* mark) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (mark) {
        action->setCheckable(true);
        // Only the address of the field is kept, and SyncMenu reads through it after commands, so
        // the field must stay in place as long as the window lives.
        marks_.emplace_back(action, mark);
    }
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        command();
        AfterCommand();
    });
    // The parent may be a menu or the menu bar itself; Reset, Reset2 and Help are added to the bar
    // and act on a single click.
    menu->addAction(action);
    return action;
}

QAction* MainWindow::AddMark(QWidget* menu, const QString& caption, const char* name, bool Options::*mark) {
    // The member pointer serves twice: the controller toggles the field, and the mark shows the
    // same field. A toggle that leaves the field as it was therefore leaves the mark as it was
    // too.
    return AddItem(
        menu, caption, name, [this, mark] { controller_.ToggleMark(mark); }, &(m_.options.*mark));
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [bar](const QString& caption, const char* name) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    auto panel = [this](PanelKind kind) { return [this, kind] { filePanel_->Open(kind); }; };
    auto card = [this](int n) { return [this, n] { controller_.ToggleIoCard(n); }; };
    // The window pointer is looked up when the item is chosen, not while the menus are built, so a
    // window entered into windows_ later is still found.
    auto show = [this](auto AppWindows::*window) {
        return [this, window] { ShowWindow(windows_.*window); };
    };

    QMenu* file = addMenu(tr("File"), "cFile");
    AddItem(file, tr("Load cas"), "xLoadCAS", panel(PanelKind::LoadCas));
    AddItem(file, tr("Save cas"), "xSaveCAS", panel(PanelKind::SaveCas));
    file->addSeparator();
    AddItem(file, tr("Load Snap"), "xLoadSnap", panel(PanelKind::LoadSnap));
    AddItem(file, tr("Save Snap"), "xSaveSnap", panel(PanelKind::SaveSnap));
    BuildQuickSaveItems(file);
    file->addSeparator();
    AddItem(file, tr("Load CRT"), "xLoadCRT", panel(PanelKind::LoadCrt));
    // The item is kept because SyncMenu rewrites its caption from the machine's state.
    unload_ = AddItem(file, tr("Unload"), "xUnloadCRT", [this] {
        filePanel_->hide();
        controller_.UnloadCartridge();
    });
    AddItem(file, tr("Save MEX4MB"), "xSvaMEX4", [this] { SaveMex4(m_); });
    file->addSeparator();
    AddItem(file, tr("I/O card 0: Floppy"), "xio0", card(0), &m_.options.IoCards[0]);
    AddItem(file, tr("I/O card 1: RS232"), "xio1", card(1), &m_.options.IoCards[1]);
    AddItem(file, tr("I/O card 2: SAA1190"), "xio2", card(2), &m_.options.IoCards[2]);
    AddItem(file, tr("I/O card 3: "), "xio3", card(3), &m_.options.IoCards[3]);
    file->addSeparator();
    AddItem(file, tr("Memory dump"), "xMemDump", [this] { MemoryDump(m_); });
    file->addSeparator();
    // Quit takes the same way as the window's close button, through closeEvent, and so ends with
    // the same exit status.
    AddItem(file, tr("Quit"), "xQuit", [this] { close(); });

    BuildEditMenu(addMenu(tr("Edit"), "cEdit"));

    AddItem(bar, tr("Reset"), "xReset", [this] { controller_.Reset(); });
    AddItem(bar, tr("Reset2"), "xReset2", [this] { controller_.Reset2(); });

    QMenu* media = addMenu(tr("Media"), "cMedia");
    AddItem(media, tr("Disk Load"), "xdiskload", show(&AppWindows::floppy));
    AddItem(media, tr("Tape Load"), "xTapeLoad", show(&AppWindows::tape));

    QMenu* options = addMenu(tr("Options"), "cOptions");
    ShowKey(AddItem(options, tr("FullScreen"), "xFullsc", [this] { FullScreen(); }), Qt::Key_F11);
    options->addSeparator();
    AddMark(options, tr("Screen BW"), "xScrBW", &Options::ScreenBW);
    AddMark(options, tr("Screen noise"), "xNoise", &Options::ScreenNoise);
    AddMark(options, tr("Sound"), "xSound", &Options::SoundOn);
    AddMark(options, tr("Ignore CPU error"), "xIgnore", &Options::IgnoreCpuError);
    AddMark(options, tr("32K"), "x32K", &Options::Option32K);
    options->addSeparator();
    AddMark(options, tr("Undocumented"), "xUnDoc", &Options::UndocumentedMode);
    // Basic 2.2 has its own controller command, so it passes command and mark separately instead
    // of using AddMark.
    AddItem(
        options, tr("Basic 2.2"), "xBasic", [this] { controller_.ToggleBasic22(); }, &m_.options.Basic22);

    QMenu* speed = addMenu(tr("Speed"), "cSpeed");
    // QT_TR_NOOP only marks the captions for translation; tr() in the loop looks them up. The
    // order must match speedMarks in SyncMenu, which pairs the items by index.
    const std::pair<const char*, lumidrax::Speed> speeds[] = {
        {QT_TR_NOOP("Pause"), Speed::Pause},
        {QT_TR_NOOP("Slow"), Speed::Slow},
        {QT_TR_NOOP("Normal"), Speed::Normal},
        {QT_TR_NOOP("Fast"), Speed::Fast}};
    for (size_t k = 0; k < 4; ++k) {
        const std::string name = "xS" + std::to_string(k + 1);
        const auto item = speeds[k].second;
        speedItems_[k] = AddItem(speed, tr(speeds[k].first), name.c_str(), [this, item] { ChooseSpeed(item); });
        // The speed items have no entry in marks_; SyncMenu checks them from SpeedItems.
        speedItems_[k]->setCheckable(true);
    }
    ShowKey(speedItems_[0], Qt::Key_Pause);

    QMenu* view = addMenu(tr("View"), "cView");
    AddItem(view, tr("TVC monitor"), "xTVCmon", show(&AppWindows::hardwareMonitor));
    AddItem(view, tr("Z80 monitor"), "xZ80mon", show(&AppWindows::z80Monitor));
    AddItem(view, tr("Assembler"), "xAsse", show(&AppWindows::assembler));
    AddItem(view, tr("Debugger"), "xDebugger", [] {})->setEnabled(false);
    AddItem(view, tr("Printer"), "xPrinter", show(&AppWindows::print));
    AddItem(view, tr("Serial"), "xSerial", show(&AppWindows::serial));
    AddItem(view, tr("SAA1099"), "xSAA", show(&AppWindows::saa));
    AddItem(view, tr("ErrorSim"), "xErrorSim", show(&AppWindows::errorSim));
    AddItem(view, tr("Tools"), "xTools", show(&AppWindows::tools));
    BuildViewItems(view);

    AddItem(bar, tr("Help"), "xHelp", [this] {
        about_->setVisible(!about_->isVisible());
        about_->raise();
    });
}

// Typing text into the machine: the clipboard's, a text file's; real keys
// pressed meanwhile reach the machine as ever.
void MainWindow::BuildEditMenu(QMenu* edit) {
    AddItem(edit, tr("Paste text"), "xPasteText",
            [this] { controller_.TypeText(QGuiApplication::clipboard()->text().toStdString()); });
    AddItem(edit, tr("Type file…"), "xTypeFile", [this] { TypeFileChosen(); });
    edit->addSeparator();
    AddItem(edit, tr("Stop typing"), "xStopTyping", [this] { controller_.StopTyping(); });
}

void MainWindow::TypeFileChosen() {
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Type file"), QString::fromStdString(m_.WorkingDir.string()),
        tr("Text files (*.txt *.bas *.asm);;All files (*)"), nullptr, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog returns an empty name, and then nothing is typed.
    if (!file.isEmpty()) controller_.TypeFile(QFile::encodeName(file).toStdString());
}

// The key shows beside the item and acts while its menu is open; elsewhere
// KeyDown takes it, in the main window and in the full-screen view alike.
void MainWindow::ShowKey(QAction* item, Qt::Key key) {
    // With a window-wide shortcut Qt would take the key before the picture's keyPressEvent saw it,
    // and KeyDown would never get it.
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut);
}

// Beyond the TVC's own windows: the gamepads, the zoom and the status bar.
void MainWindow::BuildViewItems(QMenu* view) {
    connect(view, &QMenu::aboutToShow, this, [this] { GreyZoomsThatDoNotFit(); });  // the screen's room may change
    view->addSeparator();
    AddItem(view, tr("Gamepad"), "xGamepad", [this] { ShowWindow(windows_.gamepad); });
    view->addSeparator();
    // An action group is exclusive by default, so choosing the zoom already marked does not clear
    // its mark.
    auto* zooms = new QActionGroup(this);
    for (int z = 1; z <= kMaxZoom; ++z) {
        const std::string name = "xZoom" + std::to_string(z);
        QAction* item = AddItem(view, tr("Zoom %1×").arg(z), name.c_str(), [this, z] { SetZoom(z); });
        item->setCheckable(true);
        item->setChecked(z == zoom_);
        zooms->addAction(item);
        zoomItems_[static_cast<size_t>(z - 1)] = item;
    }
    view->addSeparator();
    statusBarItem_ = AddItem(view, tr("Status bar"), "xStatusBar", [this] { SetStatusBarShown(!StatusBarShown()); });
    statusBarItem_->setCheckable(true);
    statusBarItem_->setChecked(true);
}

void MainWindow::SyncMenu() {
    // Qt flips a check item on its own when it is clicked; this puts back what the field says.
    // setChecked does not emit triggered, so no command runs again.
    for (const auto& [action, mark] : marks_) action->setChecked(*mark);
    const auto& s = m_.options.SpeedItems;
    const bool speedMarks[] = {s.Pause, s.Slow, s.Normal, s.Fast};
    for (size_t k = 0; k < 4; ++k) speedItems_[k]->setChecked(speedMarks[k]);
    unload_->setText(TranslatedMessage(UnloadCaption(m_)));
}

void MainWindow::AfterCommand() {
    SyncMenu();
    EndIfRequested();
    // The panel answers true only once after opening for a save; later commands give the keyboard
    // back to the picture.
    if (!filePanel_->FocusNameAfterOpening()) picture_->setFocus();
}

void MainWindow::ChooseSpeed(lumidrax::Speed item) {
    // A false answer from the controller leaves the marks alone and starts nothing.
    if (!controller_.SetSpeed(item)) return;
    SyncMenu();
    controller_.Run();
}

void MainWindow::FullScreen() {
    // The place is saved while the window is still shown, and LeaveFullScreen restores it.
    placeBeforeFullScreen_ = saveGeometry();
    // The full-screen window is made on first use and then kept; windows_ gets a plain pointer
    // while this window stays the owner.
    if (!fullScreen_) {
        fullScreen_ = std::make_unique<FullScreenWindow>(*this);
        windows_.fullScreen = fullScreen_.get();
    }
    fullScreen_->Enter();
    hide();
}

void MainWindow::LeaveFullScreen() {
    if (fullScreen_) fullScreen_->Leave();
    // A window manager may place a window that shows again anew.
    if (!placeBeforeFullScreen_.isEmpty()) restoreGeometry(placeBeforeFullScreen_);
    show();
    raise();
    activateWindow();
    picture_->setFocus();
}

void MainWindow::Redraw() {
    if (debugger_.ScreenRender) {
        const Video::ChangedLines lines = controller_.RenderScreen();
        const int height = std::clamp(m_.video.PictureHeight, 0, kPictureLines);
        // A new height changes the scale of all lines, so the whole picture is repainted.
        // pictureHeight_ must be set before Relayout, which sizes the widget from it.
        if (height != pictureHeight_) {
            pictureHeight_ = height;
            Relayout();
            picture_->update();
            AddFullScreenDamage(false, 0, kPictureLines);
        } else if (lines.Any()) {
            picture_->update(LinesOn(*picture_, lines.first, lines.end));
            AddFullScreenDamage(false, lines.first, lines.end);
        }
    }
    if (debugger_.BorderRender) {
        controller_.DrawBorder(strips_);
        // Starting with first past the last strip and end at 0 makes an empty range, which stays
        // empty when no colour differs.
        int first = kBorderStrips, end = 0;
        for (int k = 0; k < kBorderStrips; ++k) {
            // Red sits in the low byte: 0x0000FF becomes qRgb(255, 0, 0).
            const uint32_t bgr = strips_[static_cast<size_t>(k)];
            const QRgb colour = qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                     static_cast<int>((bgr >> 16) & 0xFF));
            if (shownStrips_[static_cast<size_t>(k)] == colour) continue;
            shownStrips_[static_cast<size_t>(k)] = colour;
            first = std::min(first, k);
            end = k + 1;
        }
        if (end > first) {
            // One rectangle spans the first to the last changed strip, with unchanged ones between
            // them included. Changes in strips 10 and 20 give first = 10 and end = 21, which are
            // client rows 20 to 41.
            surface_->update(ScaledRect(0, 2 * first, kClientWidth, 2 * (end - first)));
            AddFullScreenDamage(true, 0, 0);
        }
    }
    SyncPortLog();
    EndIfRequested();
}

void MainWindow::AddFullScreenDamage(bool border, int firstLine, int endLine) {
    // Nothing is collected while the full-screen view is hidden.
    if (!fullScreen_ || !fullScreen_->isVisible()) return;
    Damage& d = fullScreenDamage_;
    d.border = d.border || border;
    if (endLine <= firstLine) return;
    // An empty record is replaced, not merged, since its 0 would pull the first line up to the top
    // of the picture. Otherwise the ranges join into one: [100, 120) and [40, 50) become [40,
    // 120).
    if (d.endLine <= d.firstLine) {
        d.firstLine = firstLine;
        d.endLine = endLine;
    } else {
        d.firstLine = std::min(d.firstLine, firstLine);
        d.endLine = std::max(d.endLine, endLine);
    }
}

// Handing over also clears the record, so a change is reported once.
MainWindow::Damage MainWindow::TakeFullScreenDamage() { return std::exchange(fullScreenDamage_, Damage{}); }

void MainWindow::SyncPortLog() {
    // Redraw calls this at every tick; comparing first avoids rebuilding the list when the log has
    // not changed.
    if (shownPortLog_ == m_.UnmappedPortLog) return;
    shownPortLog_ = m_.UnmappedPortLog;
    portLog_->clear();
    for (const auto& line : shownPortLog_) portLog_->addItem(Text(line));
}

QRect MainWindow::LinesOn(const QWidget& view, int firstLine, int endLine) const {
    const double lineHeight = static_cast<double>(view.height()) / std::max(pictureHeight_, 1);
    const int top = static_cast<int>(std::floor(firstLine * lineHeight));
    const int bottom = static_cast<int>(std::ceil(endLine * lineHeight));
    return QRect(0, top, view.width(), bottom - top);
}

// Strip k covers client rows 2k and 2k + 1; the last strip lies below the client area.
void MainWindow::PaintBorder(QPainter& painter, const QRect& target, const QRect& exposed) const {
    const double rowHeight = static_cast<double>(target.height()) / kClientHeight;
    for (int k = 0; k < kBorderStrips; ++k) {
        // A strip's bottom is rounded from the same value as the next strip's top, so no gap or
        // overlap appears at any scale.
        const int top = target.y() + static_cast<int>(std::lround(2 * k * rowHeight));
        const int bottom = std::min(target.y() + static_cast<int>(std::lround((2 * k + 2) * rowHeight)),
                                    target.bottom() + 1);
        // bottom is exclusive while QRect's bottom() is inclusive, hence <= on one side and > on
        // the other.
        if (bottom <= exposed.top() || top > exposed.bottom()) continue;
        painter.fillRect(target.x(), top, target.width(), bottom - top, shownStrips_[static_cast<size_t>(k)]);
    }
}

void MainWindow::PaintPicture(QPainter& painter, const QRect& target) const {
    // The image is a view of ScreenBits, so this draws whatever the last render left there, and
    // that storage must not move while the window lives. Without the smooth transform hint
    // QPainter scales by nearest neighbour.
    painter.drawImage(target, screenImage_, QRect(0, 0, kPictureWidth, pictureHeight_));
}

// A window key acts once however long it is held.  Its release is not
// waited for: it often reaches no picture at all, when F11 has just hidden
// the window it was pressed in.
void MainWindow::KeyDown(int virtualKey, bool repeat) {
    switch (virtualKey) {
        case kVkPause: case kVkF3: case kVkF4: case kVkF11: case kVkF12: break;
        default:
            // Every other key goes to the controller, repeats included; the menu and focus are
            // settled only when it answers true.
            if (controller_.KeyDown(virtualKey)) AfterCommand();
            return;
    }
    if (repeat) return;
    switch (virtualKey) {
        case kVkPause: ChooseSpeed(Speed::Pause); break;
        case kVkF3: QuickSave(); break;
        case kVkF4: QuickLoad(); break;
        case kVkF12: Screenshot(); break;
        case kVkF11:
            if (fullScreen_ && fullScreen_->isVisible()) LeaveFullScreen();
            else FullScreen();
    }
    // These keys do not pass through a menu action, so the follow-up that AddItem attaches has to
    // be called here.
    AfterCommand();
}

// Releases are not sorted as presses are: those of the window's own keys reach the controller too.
void MainWindow::KeyUp(int virtualKey) { controller_.KeyUp(virtualKey); }

// (x, y) in pixels of Picture1 as shown: the pen reads them at zoom 1.
void MainWindow::PenMove(double x, double y) {
    // A picture without width or height would divide by zero below.
    if (picture_->width() <= 0 || picture_->height() <= 0) return;
    // On a picture shown 1024 wide, x = 301 becomes 150.5.
    x = x * kPictureWidth / picture_->width();
    y = y * pictureHeight_ / picture_->height();
    if (x >= kPictureWidth || y >= pictureHeight_) return;
    // A stretched view's last column lies past the last pixel's middle: it is
    // still that pixel.
    controller_.LightPenMove(std::min(x, kPictureWidth - 1.0), std::min(y, pictureHeight_ - 1.0));
}

void MainWindow::OpenFile(const std::filesystem::path& file) {
    const std::string problem = OpenFileProblem(file);
    if (!problem.empty()) {
        // A refused file ends here: nothing is loaded and AfterCommand is not run.
        m_.host.ShowMessage(problem, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    switch (OpenedFileKind(file)) {
        case OpenedFile::Cas: controller_.LoadCas(file.string()); break;
        case OpenedFile::Snapshot:
            filePanel_->hide();
            // A snapshot taken while the machine ran runs on, as from the file panel.
            if (controller_.LoadSnapshot(file.string()) && m_.RunState == 1) controller_.Run();
            break;
        case OpenedFile::Cartridge:
            filePanel_->hide();
            controller_.LoadCartridge(file.string());
            break;
        // Tapes and disks go to their own windows, which load the file without the controller
        // being called here.
        case OpenedFile::Tape: windows_.tape->LoadFile(file); break;
        case OpenedFile::Disk: windows_.floppy->LoadFile(file); break;
        case OpenedFile::Unknown: break;
    }
    AfterCommand();
}

void MainWindow::ComeToFront() {
    QWidget* front = fullScreen_ && fullScreen_->isVisible() ? static_cast<QWidget*>(fullScreen_.get()) : this;
    // Only the minimized bit is cleared, so a maximized or full-screen window comes back as it
    // was.
    front->setWindowState((front->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    front->raise();
    front->activateWindow();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers a drop only if the drag was accepted on entering.
    if (e->mimeData()->hasUrls() || e->mimeData()->hasText()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    // URLs take precedence, since a drag of files may carry their names as text as well, and those
    // should not be typed.
    if (!e->mimeData()->hasUrls()) {
        controller_.TypeText(e->mimeData()->text().toStdString());
        AfterCommand();
        return;
    }
    // The files are opened one after another in the order given; URLs that are not local files are
    // passed over.
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) OpenFile(QFile::encodeName(url.toLocalFile()).toStdString());
}

void MainWindow::EndIfRequested() {
    // The redraw, the commands, the controller's ended signal and closeEvent all come here.
    // ending_ is set before onEnd runs, so a call that arrives during it returns at once.
    if (!m_.EndRequested || ending_) return;
    ending_ = true;
    if (fullScreen_) fullScreen_->hide();
    // An empty std::function throws when called, so a window without a handler skips it.
    if (onEnd) onEnd(ExitStatus());
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // Closing is never refused: whatever runs stops after its pass.
    if (!ending_) closedByUser_ = true;
    // closedByUser_ is settled before this because EndIfRequested may pass on the exit status
    // right away: 0 for a close by the user, 1 when the machine had already begun the end.
    controller_.RequestEnd();
    EndIfRequested();
    e->accept();
}

}  // namespace lumidrax

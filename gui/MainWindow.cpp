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
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QDateTime>
#include <QFileInfo>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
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
#include "platform/posix_time.h"
#include "platform/quick_slot.h"
#include "platform/screenshot_file.h"
#include "tools/debugger.h"
#include "tools/status_line.h"

namespace lumidrax {

namespace {

constexpr QRgb kDarkGrey = qRgb(64, 64, 64);
// The window's own keys: ones that the TVC's keyboard map leaves free, so
// no key the machine reads is ever taken from it.
constexpr int kVkPause = 19, kVkF3 = 114, kVkF4 = 115, kVkF11 = 122, kVkF12 = 123;
constexpr int kSlotIconSize = 48;  // the slot pictures in the "Slot" menu
constexpr int kRedrawMs = 18;
constexpr int kStatusMs = 500;
constexpr int kStatusNoteMs = 15000;  // how long a note stays on the status bar
constexpr int kBorderStrips = 288;  // each two window rows high
constexpr int kPictureLines = 512;  // of ScreenBits

// The window's client area: the border strips, and dark grey beside them
// when the window is not of the picture's shape.
class SurfaceView : public QWidget {
   public:
    explicit SurfaceView(MainWindow& screen) : screen_(screen) {
        setObjectName("Surface");
        setMinimumSize(MainWindow::kClientWidth / 2, MainWindow::kClientHeight / 2);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override {
        return QSize(MainWindow::kClientWidth, MainWindow::kClientHeight) * screen_.Zoom();
    }

   protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect content = screen_.ContentRect();
        for (const QRect& bar : QRegion(rect()).subtracted(content)) p.fillRect(bar, kDarkGrey);
        screen_.PaintBorder(p, content, e->rect());
    }
    void resizeEvent(QResizeEvent*) override { screen_.Relayout(); }

   private:
    MainWindow& screen_;
};

// Menus draw their icons at the small icon size; the "Slot" menu's are pictures.
class SlotMenuStyle : public QProxyStyle {
   public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) return kSlotIconSize;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

const char kVersionHistory[] =
    "V.2.2  Basic 2.2 ROM-készlet, MEX4MB cartridge, SAA1099 hangkártya a 2-es kártyahelyen.\n"
    "V.2.1  HBF lemezvezérlő és soros kártya; pillanatkép (TVS) mentése és betöltése.\n"
    "V.2.0  Z80 monitor töréspontokkal, visszafordító és assembler; hardvermonitor.\n"
    "V.1.1  Kazetta WAV fájlból, CAS programok betöltése és mentése, fényceruza.\n"
    "V.1.0  Az első változat: TVC 64K, BASIC 1.2, 2, 4 és 16 színes képernyő, hang.";

}  // namespace

// ---- the status bar ----

StatusBarView::StatusBarView(const Machine& machine, const Typist& typist, QMainWindow& window)
    : m_(machine), typist_(typist) {
    QStatusBar* bar = window.statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(true);
    speed_ = new QLabel(bar);
    speed_->setObjectName("StatusSpeed");
    tape_ = new QLabel(tr("Tape"), bar);
    tape_->setObjectName("StatusTape");
    disk_ = new QLabel(tr("Disk"), bar);
    disk_->setObjectName("StatusDisk");
    typing_ = new QLabel(bar);
    typing_->setObjectName("StatusTyping");
    bar->addWidget(speed_);
    bar->addPermanentWidget(typing_);
    bar->addPermanentWidget(tape_);
    bar->addPermanentWidget(disk_);
    tape_->hide();
    disk_->hide();
    typing_->hide();
    timer_ = new QTimer(bar);
    timer_->setObjectName("StatusTimer");
    QObject::connect(timer_, &QTimer::timeout, bar, [this] { Refresh(); });
    timer_->start(kStatusMs);
    Refresh();
}

void StatusBarView::Refresh() {
    const int64_t tStates = m_.ClockCycles + m_.TStates;
    const double now = MonotonicMs();
    const StatusLine line = MakeStatusLine(m_, tStates - lastTStates_, now - lastMs_);
    lastTStates_ = tStates;
    lastMs_ = now;
    const QString speed = TranslatedMessage(line.speed);
    if (speed_->text() != speed) speed_->setText(speed);
    tape_->setVisible(line.tapeMotor);
    disk_->setVisible(line.diskActive);
    typing_->setVisible(typist_.Typing());
    if (typist_.Typing()) typing_->setText(TranslatedMessage(typist_.ProgressText()));
}

// ---- Picture1 ----

PictureView::PictureView(MainWindow& screen, QWidget* parent, const char* name)
    : QWidget(parent), screen_(screen), controller_(screen.Controller()) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    screen_.PaintPicture(p, rect());
}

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

// ---- the file panel ----

FilePanelView::FilePanelView(const Machine& machine, MainWindow& screen, QWidget* parent)
    : QFrame(parent), m_(machine), screen_(screen) {
    setObjectName("FilePanel");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(4);
    setAutoFillBackground(true);

    caption_ = new QLabel(this);
    caption_->setObjectName("PanelCaption");
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    pattern_ = new QLineEdit(this);
    pattern_->setObjectName("PanelPattern");
    pattern_->setReadOnly(true);
    files_ = new QListWidget(this);
    files_->setObjectName("File1");
    name_ = new QLineEdit(this);
    name_->setObjectName("Text3");
    action_ = new QPushButton(this);
    action_->setObjectName("Command2");

    location_ = new QGroupBox(tr("location"), this);
    location_->setObjectName("Location");
    start_ = new QLineEdit(location_);
    start_->setObjectName("Text6");
    start_->setReadOnly(true);
    end_ = new QLineEdit(location_);
    end_->setObjectName("Text7");
    third_ = new QLineEdit(location_);
    third_->setObjectName("Text8");
    auto* grid = new QGridLayout(location_);
    grid->addWidget(new QLabel(tr("start"), location_), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(new QLabel(tr("end"), location_), 1, 0);
    grid->addWidget(end_, 1, 1);
    grid->addWidget(third_, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption_);
    layout->addWidget(pattern_);
    layout->addWidget(files_, 1);
    layout->addWidget(name_);
    layout->addWidget(location_);
    layout->addWidget(action_);

    connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { FileClicked(item); });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FileClicked(item);
        Act();
    });
    connect(action_, &QPushButton::clicked, this, [this] { Act(); });
    hide();
}

void FilePanelView::Open(PanelKind kind) {
    kind_ = kind;
    const auto& setup = PanelSetupFor(kind);
    caption_->setText(TranslatedMessage(setup.caption));
    action_->setText(TranslatedMessage(setup.caption));
    action_->setStyleSheet(setup.save ? "background-color: rgb(220, 40, 40);"
                                      : "background-color: rgb(40, 180, 60);");
    pattern_->setText(setup.pattern);
    Refresh();
    name_->setReadOnly(!setup.save);
    location_->setVisible(setup.location);
    if (setup.location) {
        const auto fields = CasSavePanelFields(m_);
        start_->setText(Text(fields.start));
        end_->setText(Text(fields.end));
        third_->setText(Text(fields.third));
    }
    show();
    raise();
    // The name as last loaded or saved, all selected: typing replaces it.
    if (setup.save) name_->selectAll();
    openedForSaving_ = setup.save;
}

bool FilePanelView::FocusNameAfterOpening() {
    if (!std::exchange(openedForSaving_, false) || !isVisible()) return false;
    name_->setFocus();
    return true;
}

void FilePanelView::Refresh() {
    listed_ = ListPanelFiles(m_.WorkingDir, PanelSetupFor(kind_).pattern);
    files_->clear();
    for (const auto& name : listed_) files_->addItem(QString::fromLocal8Bit(name.c_str()));
}

void FilePanelView::FileClicked(QListWidgetItem* item) {
    const int row = files_->row(item);
    if (row < 0 || row >= static_cast<int>(listed_.size())) return;
    name_->setText(QString::fromLocal8Bit(NameFromListedFile(listed_[static_cast<size_t>(row)]).c_str()));
}

void FilePanelView::Act() {
    const auto& setup = PanelSetupFor(kind_);
    const int row = files_->currentRow();
    const bool selected =
        row >= 0 && row < static_cast<int>(listed_.size()) && files_->item(row)->isSelected();
    const std::string file = selected ? listed_[static_cast<size_t>(row)] : std::string();
    const std::string name = name_->text().toLocal8Bit().toStdString();
    CasSaveFields fields{start_->text().toStdString(), end_->text().toStdString(),
                         third_->text().toStdString()};
    const bool nameRefused = setup.save && !SaveNameProblem(name).empty();
    screen_.Controller().PanelAction(kind_, file, name, fields);
    if (kind_ == PanelKind::SaveCas) {
        start_->setText(Text(fields.start));
        end_->setText(Text(fields.end));
    }
    if (!nameRefused) hide();  // a refused name stays in the panel to be corrected
    // A snapshot taken while the machine ran runs on when loaded while it is stopped.
    if (kind_ == PanelKind::LoadSnap && m_.RunState == 1) screen_.Controller().Run();
    screen_.AfterCommand();
}

// ---- the About panel ----

AboutPanel::AboutPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("About");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(3);
    setAutoFillBackground(true);
    setMouseTracking(true);

    auto* title = new QLabel("LUMIDRAX  V.2.2", this);
    title->setObjectName("AboutCaption");
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    auto* line = new QLabel(tr("Videoton TV Computer emulator"), this);
    auto* history = new QPlainTextEdit(this);
    history->setObjectName("AboutHistory");
    history->setReadOnly(true);
    history->setPlainText(QString::fromUtf8(kVersionHistory));
    contact_ = new QLabel(ContactAddress(), this);
    contact_->setObjectName("AboutContact");
    contact_->setMouseTracking(true);
    contact_->setCursor(Qt::PointingHandCursor);
    contact_->installEventFilter(this);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("AboutOK");
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addWidget(history, 1);
    layout->addWidget(contact_);
    layout->addWidget(ok);
    hide();
}

QString AboutPanel::ContactAddress() {
    return QSettings("LUMIDRAX", "LUMIDRAX").value("About/ContactAddress", "lumidrax@example.org").toString();
}

void AboutPanel::mouseMoveEvent(QMouseEvent*) { contact_->setStyleSheet("color: rgb(255, 255, 0);"); }

bool AboutPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contact_) {
        if (event->type() == QEvent::MouseMove) contact_->setStyleSheet("color: rgb(255, 0, 0);");
        if (event->type() == QEvent::MouseButtonPress) {
            QUrl mail;
            mail.setScheme("mailto");
            mail.setPath(ContactAddress());
            QUrlQuery query;
            query.addQueryItem("subject", "LUMIDRAX");
            mail.setQuery(query);
            QDesktopServices::openUrl(mail);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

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
    shownStrips_.fill(kDarkGrey);

    surface_ = new SurfaceView(*this);
    setCentralWidget(surface_);
    picture_ = new PictureView(*this, surface_);

    portLog_ = new QListWidget(surface_);
    portLog_->setObjectName("List1");
    portLog_->setFocusPolicy(Qt::NoFocus);
    portLog_->hide();

    filePanel_ = new FilePanelView(m_, *this, surface_);
    about_ = new AboutPanel(surface_);

    statusBar_ = std::make_unique<StatusBarView>(m_, controller_.typist(), *this);
    BuildMenus();
    SyncMenu();
    FitWindowToClientArea();
    setAcceptDrops(true);

    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setTimerType(Qt::PreciseTimer);
    connect(timer2_, &QTimer::timeout, this, [this] { Redraw(); });
    timer2_->start(kRedrawMs);
    // The keyboard belongs to the machine while it runs.
    connect(&controller_, &MachineController::started, this, [this] { picture_->setFocus(); });
    connect(&controller_, &MachineController::ended, this, [this] { EndIfRequested(); });
    connect(&controller_, &MachineController::statusNoted, this,
            [this](const QString& text) { statusBar()->showMessage(text, kStatusNoteMs); });
    picture_->setFocus();
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::Picture() const { return picture_; }
QRect MainWindow::PictureGeometry() const { return picture_->geometry(); }

QRect MainWindow::ContentRect() const {
    const QSize wanted = QSize(kClientWidth, kClientHeight).scaled(surface_->size(), Qt::KeepAspectRatio);
    const QPoint origin((surface_->width() - wanted.width()) / 2, (surface_->height() - wanted.height()) / 2);
    return QRect(origin, wanted);
}

// A rectangle of the 575 x 574 client area at the client area's scale.
QRect MainWindow::ScaledRect(double x, double y, double width, double height) const {
    const QRect content = ContentRect();
    const int left = content.x() + static_cast<int>(std::lround(x * scale_));
    const int top = content.y() + static_cast<int>(std::lround(y * scale_));
    return QRect(QPoint(left, top), QPoint(content.x() + static_cast<int>(std::lround((x + width) * scale_)) - 1,
                                           content.y() + static_cast<int>(std::lround((y + height) * scale_)) - 1));
}

void MainWindow::Relayout() {
    scale_ = static_cast<double>(ContentRect().width()) / kClientWidth;
    picture_->setGeometry(ScaledRect(kPictureLeft, kPictureTop, kPictureWidth, pictureHeight_));
    // The panels and the log keep their size; they move with the picture.
    const QRect picture = ScaledRect(kPictureLeft, kPictureTop, kPictureWidth, 480);
    filePanel_->setGeometry(picture.x(), picture.y(), kPictureWidth, 480);
    about_->setGeometry(ContentRect().x(), picture.y(), 300, 420);
    portLog_->setGeometry(ContentRect().right() - 11, ContentRect().y(), 12, ContentRect().height());
}

void MainWindow::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, 1, kMaxZoom);
    for (int k = 0; k < kMaxZoom; ++k) zoomItems_[static_cast<size_t>(k)]->setChecked(k + 1 == zoom_);
    surface_->updateGeometry();
    if (isVisible()) resize(size() - surface_->size() + surface_->sizeHint());
    else FitWindowToClientArea();
    GreyZoomsThatDoNotFit();
}

bool MainWindow::ZoomFits(int zoom) const {
    const QScreen* display = ScreenOf(this);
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
    layout()->invalidate();
    resize(sizeHint());
}

// The client area keeps its size: the window grows or shrinks by the bar.
void MainWindow::SetStatusBarShown(bool shown) {
    statusBarItem_->setChecked(shown);
    if (shown == StatusBarShown()) return;
    const int bar = statusBar()->sizeHint().height();
    statusBar()->setVisible(shown);
    if (shown) {
        statusBar_->Refresh();
        statusBar_->Timer()->start();
    } else {
        statusBar_->Timer()->stop();
    }
    if (isVisible()) resize(width(), height() + (shown ? bar : -bar));
    else FitWindowToClientArea();
    GreyZoomsThatDoNotFit();
}

bool MainWindow::StatusBarShown() const { return statusBar()->isVisibleTo(this); }

QAction* MainWindow::AddItem(QWidget* menu, const QString& caption, const char* name, std::function<void()> command,
                          const bool* mark) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (mark) {
        action->setCheckable(true);
        marks_.emplace_back(action, mark);
    }
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        command();
        AfterCommand();
    });
    menu->addAction(action);
    return action;
}

QAction* MainWindow::AddMark(QWidget* menu, const QString& caption, const char* name, bool Options::*mark) {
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
    AddItem(
        options, tr("Basic 2.2"), "xBasic", [this] { controller_.ToggleBasic22(); }, &m_.options.Basic22);

    QMenu* speed = addMenu(tr("Speed"), "cSpeed");
    const std::pair<const char*, lumidrax::Speed> speeds[] = {
        {QT_TR_NOOP("Pause"), Speed::Pause},
        {QT_TR_NOOP("Slow"), Speed::Slow},
        {QT_TR_NOOP("Normal"), Speed::Normal},
        {QT_TR_NOOP("Fast"), Speed::Fast}};
    for (size_t k = 0; k < 4; ++k) {
        const std::string name = "xS" + std::to_string(k + 1);
        const auto item = speeds[k].second;
        speedItems_[k] = AddItem(speed, tr(speeds[k].first), name.c_str(), [this, item] { ChooseSpeed(item); });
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

// "Quick save" (F3), "Quick load" (F4), the "Slot" menu, "Screenshot" (F12)
// and its setting.
void MainWindow::BuildQuickSaveItems(QMenu* file) {
    file->addSeparator();
    ShowKey(AddItem(file, tr("Quick save"), "xQuickSave", [this] { QuickSave(); }), Qt::Key_F3);
    ShowKey(AddItem(file, tr("Quick load"), "xQuickLoad", [this] { QuickLoad(); }), Qt::Key_F4);
    QMenu* slotMenu = file->addMenu(tr("Slot"));
    slotMenu->setObjectName("cSlot");
    auto* style = new SlotMenuStyle;
    style->setParent(slotMenu);
    slotMenu->setStyle(style);
    auto* group = new QActionGroup(this);
    for (int slot = 1; slot <= kQuickSlots; ++slot) {
        const std::string name = "xSlot" + std::to_string(slot);
        QAction* item = AddItem(slotMenu, "", name.c_str(), [this, slot] { SetQuickSlot(slot); });
        item->setCheckable(true);
        group->addAction(item);
        slotItems_[static_cast<size_t>(slot - 1)] = item;
    }
    connect(slotMenu, &QMenu::aboutToShow, this, [this] { RefreshSlotMenu(); });
    RefreshSlotMenu();
    file->addSeparator();
    ShowKey(AddItem(file, tr("Screenshot"), "xScreenshot", [this] { Screenshot(); }), Qt::Key_F12);
    screenshotAtZoom_ = AddItem(file, tr("Screenshot at window zoom"), "xScreenshotZoom", [] {});
    screenshotAtZoom_->setCheckable(true);
}

// Each slot's picture and the time of its snapshot; an empty slot greyed
// (a grey square and "empty"), yet it can be chosen to save into.
void MainWindow::RefreshSlotMenu() {
    for (int slot = 1; slot <= kQuickSlots; ++slot) {
        QAction* item = slotItems_[static_cast<size_t>(slot - 1)];
        item->setChecked(slot == quickSlot_);
        const QString number = QString::number(slot);
        if (!QuickSlotSaved(m_.WorkingDir, slot)) {
            QPixmap grey(kSlotIconSize, kSlotIconSize);
            grey.fill(Qt::lightGray);
            item->setIcon(QIcon(grey));
            item->setText(number + "   " + tr("empty"));
            continue;
        }
        const QFileInfo file(QFile::decodeName(QuickSlotFile(m_.WorkingDir, slot).c_str()));
        item->setText(number + "   " + file.lastModified().toString("yyyy-MM-dd hh:mm:ss"));
        const QPixmap picture(QFile::decodeName(QuickSlotPicture(m_.WorkingDir, slot).c_str()));
        item->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    }
}

void MainWindow::SetQuickSlot(int slot) {
    quickSlot_ = std::clamp(slot, 1, kQuickSlots);
    RefreshSlotMenu();
}

void MainWindow::SetScreenshotAtZoom(bool atZoom) { screenshotAtZoom_->setChecked(atZoom); }
bool MainWindow::ScreenshotAtZoom() const { return screenshotAtZoom_->isChecked(); }

RgbImage MainWindow::ShownImage() const {
    std::array<uint32_t, kBorderStrips> strips{};  // 0x00BBGGRR, as the video unit draws them
    for (size_t k = 0; k < strips.size(); ++k) {
        const QRgb c = shownStrips_[k];
        strips[k] = static_cast<uint32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    }
    return MainWindowImage(m_, &strips);
}

void MainWindow::QuickSave() {
    if (!SaveQuickSlot(m_, quickSlot_, ShownImage())) return;  // it has said why
    statusBar()->showMessage(
        tr("Quick save: slot %1, %2").arg(quickSlot_).arg(Text(QuickSlotName(quickSlot_) + ".tvs")),
        kStatusNoteMs);
    RefreshSlotMenu();
}

void MainWindow::QuickLoad() {
    if (controller_.LoadQuickSlot(quickSlot_) != SlotLoad::Loaded) return;
    filePanel_->hide();
    statusBar()->showMessage(
        tr("Quick load: slot %1, %2").arg(quickSlot_).arg(Text(QuickSlotName(quickSlot_) + ".tvs")),
        kStatusNoteMs);
    // A snapshot taken while the machine ran runs on, as from the file panel.
    if (m_.RunState == 1) controller_.Run();
}

void MainWindow::Screenshot() {
    RgbImage image = ShownImage();
    if (ScreenshotAtZoom() && zoom_ > 1) image = Enlarged(image, zoom_);
    if (const auto name = SaveScreenshot(m_.WorkingDir, image)) {
        statusBar()->showMessage(tr("Screenshot: %1").arg(Text(*name)), kStatusNoteMs);
        return;
    }
    m_.host.ShowMessage(NextScreenshotName(m_.WorkingDir) + " could not be written.", kAppTitle,
                        MsgIcon::Critical, MsgButtons::Ok);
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
    if (!file.isEmpty()) controller_.TypeFile(QFile::encodeName(file).toStdString());
}

// The key shows beside the item and acts while its menu is open; elsewhere
// KeyDown takes it, in the main window and in the full-screen view alike.
void MainWindow::ShowKey(QAction* item, Qt::Key key) {
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut);
}

// Beyond the TVC's own windows: the gamepads, the zoom and the status bar.
void MainWindow::BuildViewItems(QMenu* view) {
    connect(view, &QMenu::aboutToShow, this, [this] { GreyZoomsThatDoNotFit(); });  // the screen's room may change
    view->addSeparator();
    AddItem(view, tr("Gamepad"), "xGamepad", [this] { ShowWindow(windows_.gamepad); });
    view->addSeparator();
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
    for (const auto& [action, mark] : marks_) action->setChecked(*mark);
    const auto& s = m_.options.SpeedItems;
    const bool speedMarks[] = {s.Pause, s.Slow, s.Normal, s.Fast};
    for (size_t k = 0; k < 4; ++k) speedItems_[k]->setChecked(speedMarks[k]);
    unload_->setText(TranslatedMessage(UnloadCaption(m_)));
}

void MainWindow::AfterCommand() {
    SyncMenu();
    EndIfRequested();
    if (!filePanel_->FocusNameAfterOpening()) picture_->setFocus();
}

void MainWindow::ChooseSpeed(lumidrax::Speed item) {
    if (!controller_.SetSpeed(item)) return;
    SyncMenu();
    controller_.Run();
}

void MainWindow::FullScreen() {
    placeBeforeFullScreen_ = saveGeometry();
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
        int first = kBorderStrips, end = 0;
        for (int k = 0; k < kBorderStrips; ++k) {
            const uint32_t bgr = strips_[static_cast<size_t>(k)];
            const QRgb colour = qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                     static_cast<int>((bgr >> 16) & 0xFF));
            if (shownStrips_[static_cast<size_t>(k)] == colour) continue;
            shownStrips_[static_cast<size_t>(k)] = colour;
            first = std::min(first, k);
            end = k + 1;
        }
        if (end > first) {
            surface_->update(ScaledRect(0, 2 * first, kClientWidth, 2 * (end - first)));
            AddFullScreenDamage(true, 0, 0);
        }
    }
    SyncPortLog();
    EndIfRequested();
}

void MainWindow::AddFullScreenDamage(bool border, int firstLine, int endLine) {
    if (!fullScreen_ || !fullScreen_->isVisible()) return;
    Damage& d = fullScreenDamage_;
    d.border = d.border || border;
    if (endLine <= firstLine) return;
    if (d.endLine <= d.firstLine) {
        d.firstLine = firstLine;
        d.endLine = endLine;
    } else {
        d.firstLine = std::min(d.firstLine, firstLine);
        d.endLine = std::max(d.endLine, endLine);
    }
}

MainWindow::Damage MainWindow::TakeFullScreenDamage() { return std::exchange(fullScreenDamage_, Damage{}); }

void MainWindow::SyncPortLog() {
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
        const int top = target.y() + static_cast<int>(std::lround(2 * k * rowHeight));
        const int bottom = std::min(target.y() + static_cast<int>(std::lround((2 * k + 2) * rowHeight)),
                                    target.bottom() + 1);
        if (bottom <= exposed.top() || top > exposed.bottom()) continue;
        painter.fillRect(target.x(), top, target.width(), bottom - top, shownStrips_[static_cast<size_t>(k)]);
    }
}

void MainWindow::PaintPicture(QPainter& painter, const QRect& target) const {
    painter.drawImage(target, screenImage_, QRect(0, 0, kPictureWidth, pictureHeight_));
}

// A window key acts once however long it is held.  Its release is not
// waited for: it often reaches no picture at all, when F11 has just hidden
// the window it was pressed in.
void MainWindow::KeyDown(int virtualKey, bool repeat) {
    switch (virtualKey) {
        case kVkPause: case kVkF3: case kVkF4: case kVkF11: case kVkF12: break;
        default:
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
    AfterCommand();
}

void MainWindow::KeyUp(int virtualKey) { controller_.KeyUp(virtualKey); }


// (x, y) in pixels of Picture1 as shown: the pen reads them at zoom 1.
void MainWindow::PenMove(double x, double y) {
    if (picture_->width() <= 0 || picture_->height() <= 0) return;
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
        case OpenedFile::Tape: windows_.tape->LoadFile(file); break;
        case OpenedFile::Disk: windows_.floppy->LoadFile(file); break;
        case OpenedFile::Unknown: break;
    }
    AfterCommand();
}

void MainWindow::ComeToFront() {
    QWidget* front = fullScreen_ && fullScreen_->isVisible() ? static_cast<QWidget*>(fullScreen_.get()) : this;
    front->setWindowState((front->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    front->raise();
    front->activateWindow();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls() || e->mimeData()->hasText()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    if (!e->mimeData()->hasUrls()) {
        controller_.TypeText(e->mimeData()->text().toStdString());
        AfterCommand();
        return;
    }
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) OpenFile(QFile::encodeName(url.toLocalFile()).toStdString());
}

void MainWindow::EndIfRequested() {
    if (!m_.EndRequested || ending_) return;
    ending_ = true;
    if (fullScreen_) fullScreen_->hide();
    if (onEnd) onEnd(ExitStatus());
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // Closing is never refused: whatever runs stops after its pass.
    if (!ending_) closedByUser_ = true;
    controller_.RequestEnd();
    EndIfRequested();
    e->accept();
}

}  // namespace lumidrax

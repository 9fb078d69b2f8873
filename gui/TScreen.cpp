/*
 * Puts the running machine's picture and border on screen and turns menu choices, keys, pen moves
 * and dropped files into calls on Machine and MachineController. A timer calls Redraw, which has
 * the machine render and then asks the widgets to repaint; their paint events come back to
 * PaintPicture and PaintBorder. Menu commands finish in AfterCommand, which brings the menu marks
 * back in line with the machine, looks for a requested end and returns the focus to the picture.
 * The machine's own flags decide what the menu shows, and EndIfRequested is the one place that
 * reports the end through onEnd.
 */
#include "gui/TScreen.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Machine.h"
#include "files/open_file.h"
#include "gui/FScreen.h"
#include "gui/TFloppy.h"
#include "gui/TTape.h"
#include "gui/AppWindows.h"
#include "gui/MachineController.h"
#include "gui/qt_keys.h"

namespace lumidrax {

namespace {

constexpr QRgb kDarkGrey = qRgb(64, 64, 64);
// The window's own keys: ones that the TVC's keyboard map leaves free, so
// no key the machine reads is ever taken from it.
constexpr int kVkPause = 19, kVkF11 = 122;
// At 18 ms the timer asks for about 55 redraws a second.
constexpr int kRedrawMs = 18;
// The machine gives 288 border colours, and each one fills two rows of the window, 576 in all.
constexpr int kBorderRows = 2 * 288;

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The window's client area: dark grey under the border strips.
class SurfaceView : public QWidget {
   public:
    explicit SurfaceView(TScreen& screen) : screen_(screen) {
        setObjectName("Surface");
        setFixedSize(TScreen::kClientWidth, TScreen::kClientHeight);
        // Qt does not clear the background before an opaque paint, so paintEvent has to cover the
        // whole rectangle. PaintBorder does, because it stretches its image over all of the
        // target.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        screen_.PaintBorder(p, rect());
    }

   private:
    TScreen& screen_;
};

const char kVersionHistory[] =
    "V.2.2  Basic 2.2 ROM-készlet, MEX4MB cartridge, SAA1099 hangkártya a 2-es kártyahelyen.\n"
    "V.2.1  HBF lemezvezérlő és soros kártya; pillanatkép (TVS) mentése és betöltése.\n"
    "V.2.0  Z80 monitor töréspontokkal, visszafordító és assembler; hardvermonitor.\n"
    "V.1.1  Kazetta WAV fájlból, CAS programok betöltése és mentése, fényceruza.\n"
    "V.1.0  Az első változat: TVC 64K, BASIC 1.2, 2, 4 és 16 színes képernyő, hang.";

}  // namespace

// ---- Picture1 ----

PictureView::PictureView(TScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName("Picture1");
    // Without a focus policy a click would not bring the keyboard back to the picture.
    setFocusPolicy(Qt::StrongFocus);
    // Qt otherwise reports mouse moves only while a button is held, and the light pen has to
    // follow the bare pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    screen_.PaintPicture(p, rect());
}

// Keys pass through the window's KeyDown first, because it takes out the window's own keys before
// the machine sees any.
void PictureView::keyPressEvent(QKeyEvent* e) { screen_.KeyDown(VirtualKeyFromEvent(*e)); }

void PictureView::keyReleaseEvent(QKeyEvent* e) {
    // X11 sends a release before every repeated press; a held key stays down.
    if (!e->isAutoRepeat()) screen_.KeyUp(VirtualKeyFromEvent(*e));
}

void PictureView::mouseMoveEvent(QMouseEvent* e) { screen_.PenMove(e->position().x(), e->position().y()); }

// ---- the file panel ----

FilePanelView::FilePanelView(Machine& machine, TScreen& screen, QWidget* parent)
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

    location_ = new QGroupBox("location", this);
    location_->setObjectName("Location");
    start_ = new QLineEdit(location_);
    start_->setObjectName("Text6");
    start_->setReadOnly(true);
    end_ = new QLineEdit(location_);
    end_->setObjectName("Text7");
    third_ = new QLineEdit(location_);
    third_->setObjectName("Text8");
    auto* grid = new QGridLayout(location_);
    grid->addWidget(new QLabel("start", location_), 0, 0);
    grid->addWidget(start_, 0, 1);
    grid->addWidget(new QLabel("end", location_), 1, 0);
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
    // The name field is filled before Act reads it, so a double click acts on the name of the row
    // under the pointer.
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FileClicked(item);
        Act();
    });
    connect(action_, &QPushButton::clicked, this, [this] { Act(); });
    // A child hidden explicitly stays hidden when its parent is shown, so the panel waits for
    // Open.
    hide();
}

// One panel serves every kind of load and save: the setup for the kind supplies the caption,
// colour, file pattern and whether the name can be typed. Refresh reads kind_, so kind_ has to be
// set first. The text in the name field is left over from the last use until a file is clicked or
// a new name is typed.
void FilePanelView::Open(PanelKind kind) {
    kind_ = kind;
    const auto& setup = PanelSetupFor(kind);
    caption_->setText(setup.caption);
    action_->setText(setup.caption);
    action_->setStyleSheet(setup.save ? "background-color: rgb(220, 40, 40);"
                                      : "background-color: rgb(40, 180, 60);");
    pattern_->setText(setup.pattern);
    Refresh();
    name_->setReadOnly(!setup.save);
    location_->setVisible(setup.location);
    // The location fields are fetched from the machine at each opening, so they describe its
    // present state and not that of an earlier save.
    if (setup.location) {
        const auto fields = m_.CasSavePanelFields();
        start_->setText(Text(fields.start));
        end_->setText(Text(fields.end));
        third_->setText(Text(fields.third));
    }
    show();
    raise();
}

// listed_ keeps the names as the file system gave them, while the list widget shows decoded
// copies. A row number serves as index into both, so the two must be filled together and the
// widget must not be sorted.
void FilePanelView::Refresh() {
    listed_ = ListPanelFiles(m_.WorkingDir, PanelSetupFor(kind_).pattern);
    files_->clear();
    for (const auto& name : listed_) files_->addItem(QString::fromLocal8Bit(name.c_str()));
}

// Puts the name derived from the listed file into the name field. A row outside listed_ is
// ignored, which also covers the -1 that row() gives for an item no longer in the list.
void FilePanelView::FileClicked(QListWidgetItem* item) {
    const int row = files_->row(item);
    if (row < 0 || row >= static_cast<int>(listed_.size())) return;
    name_->setText(QString::fromLocal8Bit(NameFromListedFile(listed_[static_cast<size_t>(row)]).c_str()));
}

// Collects the selected file, the name and the location fields, hands them to PanelAction for the
// current kind, and then decides whether the panel can close. The machine may have changed by
// then, so AfterCommand comes last.
void FilePanelView::Act() {
    const auto& setup = PanelSetupFor(kind_);
    const int row = files_->currentRow();
    // A list can have a current row that is not selected, so both are checked. With nothing
    // selected, file is empty and the typed name is all that PanelAction gets to go by.
    const bool selected =
        row >= 0 && row < static_cast<int>(listed_.size()) && files_->item(row)->isSelected();
    const std::string file = selected ? listed_[static_cast<size_t>(row)] : std::string();
    const std::string name = name_->text().toLocal8Bit().toStdString();
    Machine::CasSaveFields fields{start_->text().toStdString(), end_->text().toStdString(),
                                  third_->text().toStdString()};
    // SaveNameProblem answers with an empty text when it has no objection. Load panels do not ask,
    // so they close after every action.
    const bool nameRefused = setup.save && !SaveNameProblem(name).empty();
    PanelAction(m_, kind_, file, name, fields);
    // Start and end are copied back from fields, so a change made to them during the save shows in
    // the panel. The third field stays as it was typed.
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
    auto* line = new QLabel("Videoton TV Computer emulator", this);
    auto* history = new QPlainTextEdit(this);
    history->setObjectName("AboutHistory");
    history->setReadOnly(true);
    history->setPlainText(QString::fromUtf8(kVersionHistory));
    contact_ = new QLabel(ContactAddress(), this);
    contact_->setObjectName("AboutContact");
    // The label receives its own mouse moves, so tracking on the panel alone would not reach it.
    contact_->setMouseTracking(true);
    contact_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the panel watches the label's events in eventFilter
    // instead of deriving a class for it.
    contact_->installEventFilter(this);
    auto* ok = new QPushButton("OK", this);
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

// The setting is read anew at each call, with a built-in fallback. The label keeps the text it got
// when the panel was built, while a press uses the value stored at that moment.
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
            // The press is used up here; other events go on to QFrame's own filter.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ---- the main window ----

TScreen::TScreen(Machine& machine, MachineController& controller, AppWindows& windows)
    : m_(machine),
      controller_(controller),
      windows_(windows),
      screenImage_(machine.ScreenBits.data(), kPictureWidth, 512, kPictureWidth * 4, QImage::Format_RGB32),
      borderImage_(1, kBorderRows, QImage::Format_RGB32) {
    setObjectName("TScreen");
    setWindowTitle(kAppTitle);
    // Until the machine first reports a border to draw, the strips show dark grey.
    borderImage_.fill(kDarkGrey);

    surface_ = new SurfaceView(*this);
    setCentralWidget(surface_);
    picture_ = new PictureView(*this, surface_);
    // The image holds 512 rows, so the height is kept within 0 to 512: a PictureHeight of 600
    // would give 512, and a negative one 0.
    picture_->setGeometry(kPictureLeft, kPictureTop, kPictureWidth, std::clamp(m_.PictureHeight, 0, 512));

    portLog_ = new QListWidget(surface_);
    portLog_->setObjectName("List1");
    portLog_->setGeometry(kClientWidth - 12, 0, 12, kClientHeight);
    // A click on the list must not take the keyboard away from the machine.
    portLog_->setFocusPolicy(Qt::NoFocus);
    portLog_->hide();

    filePanel_ = new FilePanelView(m_, *this, surface_);
    filePanel_->setGeometry(kPictureLeft, kPictureTop, kPictureWidth, 480);

    about_ = new AboutPanel(surface_);
    about_->setGeometry(0, kPictureTop, 300, 420);

    // SyncMenu uses marks_, speedItems_ and unload_, which BuildMenus fills, so the order matters.
    BuildMenus();
    SyncMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);

    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    // Qt's default coarse timer may be off by about five percent; the precise one keeps to the
    // millisecond where the system allows.
    timer2_->setTimerType(Qt::PreciseTimer);
    connect(timer2_, &QTimer::timeout, this, [this] { Redraw(); });
    timer2_->start(kRedrawMs);
    // The keyboard belongs to the machine while it runs.
    connect(&controller_, &MachineController::started, this, [this] { picture_->setFocus(); });
    connect(&controller_, &MachineController::ended, this, [this] { EndIfRequested(); });
    picture_->setFocus();
}

TScreen::~TScreen() = default;

QWidget* TScreen::Picture() const { return picture_; }
QRect TScreen::PictureGeometry() const { return picture_->geometry(); }

// Creates one menu entry whose command is followed by AfterCommand. With mark given, the entry is
// checkable and is remembered in marks_. Qt flips a checkable action by itself on a click, before
// the command runs; SyncMenu then sets it from the machine's flag, so a command that leaves the
// flag alone leaves the mark alone too.
QAction* TScreen::AddItem(QWidget* menu, const char* caption, const char* name, std::function<void()> command,
                          bool Machine::*mark) {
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

QAction* TScreen::AddMark(QWidget* menu, const char* caption, const char* name, bool Machine::*mark) {
    // The command flips the flag in the machine and does not touch the action; the check mark
    // follows in AfterCommand.
    return AddItem(
        menu, caption, name, [this, mark] { m_.*mark = !(m_.*mark); }, mark);
}

void TScreen::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto addMenu = [bar](const char* caption, const char* name) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    // These helpers return commands that run long after BuildMenus has ended, so the inner lambdas
    // hold their arguments by value.
    auto panel = [this](PanelKind kind) { return [this, kind] { filePanel_->Open(kind); }; };
    auto card = [this](int n) { return [this, n] { m_.MenuIoCard(n); }; };
    // The member pointer is applied to windows_ at the click, not while the menu is built, so the
    // windows may be filled in after this constructor.
    auto show = [this](auto AppWindows::*window) {
        return [this, window] { ShowWindow(windows_.*window); };
    };

    QMenu* file = addMenu("File", "cFile");
    AddItem(file, "Load cas", "xLoadCAS", panel(PanelKind::LoadCas));
    AddItem(file, "Save cas", "xSaveCAS", panel(PanelKind::SaveCas));
    file->addSeparator();
    AddItem(file, "Load Snap", "xLoadSnap", panel(PanelKind::LoadSnap));
    AddItem(file, "Save Snap", "xSaveSnap", panel(PanelKind::SaveSnap));
    file->addSeparator();
    AddItem(file, "Load CRT", "xLoadCRT", panel(PanelKind::LoadCrt));
    unload_ = AddItem(file, "Unload", "xUnloadCRT", [this] {
        filePanel_->hide();
        m_.UnloadCRT();
    });
    AddItem(file, "Save MEX4MB", "xSvaMEX4", [this] { m_.SaveMex4(); });
    file->addSeparator();
    AddItem(file, "I/O card 0: Floppy", "xio0", card(0), &Machine::IoCard0Floppy);
    AddItem(file, "I/O card 1: RS232", "xio1", card(1), &Machine::IoCard1);
    AddItem(file, "I/O card 2: SAA1190", "xio2", card(2), &Machine::IoCard2);
    AddItem(file, "I/O card 3: ", "xio3", card(3), &Machine::IoCard3);
    file->addSeparator();
    AddItem(file, "Memory dump", "xMemDump", [this] { m_.MemoryDump(); });
    file->addSeparator();
    // Quit takes the same way as the window's close button, through closeEvent.
    AddItem(file, "Quit", "xQuit", [this] { close(); });

    AddItem(bar, "Reset", "xReset", [this] { m_.MenuReset(); });
    AddItem(bar, "Reset2", "xReset2", [this] { m_.MenuReset2(); });

    QMenu* media = addMenu("Media", "cMedia");
    AddItem(media, "Disk Load", "xdiskload", show(&AppWindows::floppy));
    AddItem(media, "Tape Load", "xTapeLoad", show(&AppWindows::tape));

    QMenu* options = addMenu("Options", "cOptions");
    ShowKey(AddItem(options, "FullScreen", "xFullsc", [this] { FullScreen(); }), Qt::Key_F11);
    options->addSeparator();
    AddMark(options, "Screen BW", "xScrBW", &Machine::ScreenBW);
    AddMark(options, "Screen noise", "xNoise", &Machine::ScreenNoise);
    AddMark(options, "Sound", "xSound", &Machine::SoundOn);
    AddMark(options, "Ignore CPU error", "xIgnore", &Machine::IgnoreCpuError);
    AddMark(options, "32K", "x32K", &Machine::Option32K);
    options->addSeparator();
    AddMark(options, "Undocumented", "xUnDoc", &Machine::UndocumentedMode);
    // This mark is not a plain flag to flip: the command goes through MenuBasic22, and the check
    // shows whatever Basic22 holds afterwards.
    AddItem(
        options, "Basic 2.2", "xBasic", [this] { m_.MenuBasic22(); }, &Machine::Basic22);

    QMenu* speed = addMenu("Speed", "cSpeed");
    const std::pair<const char*, lumidrax::Speed> speeds[] = {
        {"Pause", Speed::Pause}, {"Slow", Speed::Slow}, {"Normal", Speed::Normal}, {"Fast", Speed::Fast}};
    // The four items act as one choice without a QActionGroup, since SyncMenu sets all four from
    // the machine's SpeedItems. They are named xS1 to xS4, and speedItems_ must keep the order
    // Pause, Slow, Normal, Fast that SyncMenu relies on.
    for (size_t k = 0; k < 4; ++k) {
        const std::string name = "xS" + std::to_string(k + 1);
        const auto item = speeds[k].second;
        speedItems_[k] = AddItem(speed, speeds[k].first, name.c_str(), [this, item] { ChooseSpeed(item); });
        speedItems_[k]->setCheckable(true);
    }
    ShowKey(speedItems_[0], Qt::Key_Pause);

    QMenu* view = addMenu("View", "cView");
    AddItem(view, "TVC monitor", "xTVCmon", show(&AppWindows::tvcMon));
    AddItem(view, "Z80 monitor", "xZ80mon", show(&AppWindows::cpuMon));
    AddItem(view, "Assembler", "xAsse", show(&AppWindows::asse));
    AddItem(view, "Debugger", "xDebugger", [] {})->setEnabled(false);
    AddItem(view, "Printer", "xPrinter", show(&AppWindows::print));
    AddItem(view, "Serial", "xSerial", show(&AppWindows::serial));
    AddItem(view, "SAA1099", "xSAA", show(&AppWindows::saa));
    AddItem(view, "ErrorSim", "xErrorSim", show(&AppWindows::errorSim));
    AddItem(view, "Tools", "xTools", show(&AppWindows::tools));

    AddItem(bar, "Help", "xHelp", [this] {
        about_->setVisible(!about_->isVisible());
        about_->raise();
    });
}

// The key shows beside the item and acts while its menu is open; elsewhere
// KeyDown takes it, in the main window and in the full-screen view alike.
void TScreen::ShowKey(QAction* item, Qt::Key key) {
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut);
}

void TScreen::SyncMenu() {
    // setChecked does not emit triggered, so setting the marks never runs the commands behind
    // them.
    for (const auto& [action, mark] : marks_) action->setChecked(m_.*mark);
    const auto& s = m_.SpeedItems;
    const bool speedMarks[] = {s.Pause, s.Slow, s.Normal, s.Fast};
    for (size_t k = 0; k < 4; ++k) speedItems_[k]->setChecked(speedMarks[k]);
    unload_->setText(Text(m_.UnloadCaption()));
}

// Called after commands from the menus, the window keys, the file panel and opened files. A
// command may have moved the focus or asked for the end, and the machine would get no keys if the
// focus stayed elsewhere.
void TScreen::AfterCommand() {
    SyncMenu();
    EndIfRequested();
    picture_->setFocus();
}

// When MenuSpeed returns false the machine is not started, and the callers' AfterCommand puts
// right the mark that Qt flipped. Otherwise the marks are set before Run is called.
void TScreen::ChooseSpeed(lumidrax::Speed item) {
    if (!m_.MenuSpeed(item)) return;
    SyncMenu();
    controller_.Run();
}

void TScreen::FullScreen() {
    // The full-screen view is made at its first use and kept for later ones. windows_ gets a plain
    // pointer, while fullScreen_ remains the owner.
    if (!fullScreen_) {
        fullScreen_ = std::make_unique<FScreen>(*this);
        windows_.fullScreen = fullScreen_.get();
    }
    fullScreen_->Enter();
    hide();
}

void TScreen::LeaveFullScreen() {
    if (fullScreen_) fullScreen_->Leave();
    show();
    raise();
    activateWindow();
    picture_->setFocus();
}

// Runs at every tick of the timer. Picture and border are handled separately, each only while the
// machine's own render flag is set, so a tick can do little more than compare the port log and
// look for a requested end.
void TScreen::Redraw() {
    if (m_.ScreenRender) {
        // Faults have to be in memory before the picture is rendered from it, or they would show
        // one redraw late.
        m_.ErrorSimApply();  // faulty memory, when the error simulator is on
        m_.RenderScreen();
        const int height = std::clamp(m_.PictureHeight, 0, 512);
        // The widget follows the picture's height before it is repainted, because PaintPicture
        // takes the number of source rows from the widget.
        if (height != picture_->height()) picture_->resize(kPictureWidth, height);
        picture_->update();
    }
    if (m_.BorderRender) {
        m_.BorderDraw(strips_);
        bool changed = false;
        for (int k = 0; k < 288; ++k) {
            const uint32_t bgr = strips_[static_cast<size_t>(k)];
            // The machine's colours have red in the lowest byte, while QRgb has blue there. So
            // 0x00FF8000 gives red 0, green 128 and blue 255.
            const QRgb colour = qRgb(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                     static_cast<int>((bgr >> 16) & 0xFF));
            // Strip k covers rows 2k and 2k + 1, so the last one, 287, fills rows 574 and 575.
            for (int row = 2 * k; row < 2 * k + 2; ++row) {
                QRgb& pixel = reinterpret_cast<QRgb*>(borderImage_.scanLine(row))[0];
                // Whole words can be compared because qRgb sets the alpha byte to 255, just as the
                // dark grey filling did. Once a difference is found, changed stays true for the
                // rest of the strips.
                changed = changed || pixel != colour;
                pixel = colour;
            }
        }
        // A steady border costs no repaint.
        if (changed) surface_->update();
    }
    SyncPortLog();
    EndIfRequested();
}

void TScreen::SyncPortLog() {
    // The comparison with the copy shown last keeps the list from being rebuilt at every tick.
    if (shownPortLog_ == m_.UnmappedPortLog) return;
    shownPortLog_ = m_.UnmappedPortLog;
    portLog_->clear();
    for (const auto& line : shownPortLog_) portLog_->addItem(Text(line));
}

void TScreen::PaintBorder(QPainter& painter, const QRect& target) const {
    // The image is one pixel wide, and drawing stretches that column over the whole width of the
    // target.
    painter.drawImage(target, borderImage_, QRect(0, 0, 1, kClientHeight));
}

// screenImage_ uses the bytes of ScreenBits in place, without a copy, so new pixels there appear
// at the next paint. The buffer must therefore stay where it is for as long as this window lives.
// A target of another size gets the picture scaled to fit.
void TScreen::PaintPicture(QPainter& painter, const QRect& target) const {
    painter.drawImage(target, screenImage_, QRect(0, 0, kPictureWidth, picture_->height()));
}

// The window's own keys are dealt with here and never reach the machine's KeyDown. For the other
// keys the machine may answer with a reset command, which is carried out like the menu item; an
// ordinary key returns at once without AfterCommand.
void TScreen::KeyDown(int virtualKey) {
    if (virtualKey == kVkF11 || virtualKey == kVkPause) {
        if (virtualKey == heldWindowKey_) return;  // held down: its repeats do nothing
        // With F11 pressed this holds 122, so further presses of 122 are dropped until KeyUp puts
        // it back to 0. Without it a held F11 would keep switching between window and full screen.
        heldWindowKey_ = virtualKey;
        if (virtualKey == kVkPause) ChooseSpeed(Speed::Pause);
        else if (fullScreen_ && fullScreen_->isVisible()) LeaveFullScreen();
        else FullScreen();
        AfterCommand();
        return;
    }
    switch (m_.KeyDown(virtualKey)) {
        case Machine::KeyCommand::Reset: m_.MenuReset(); break;
        case Machine::KeyCommand::Reset2: m_.MenuReset2(); break;
        case Machine::KeyCommand::None: return;
    }
    AfterCommand();
}

void TScreen::KeyUp(int virtualKey) {
    if (virtualKey == heldWindowKey_) heldWindowKey_ = 0;
    m_.KeyUp(virtualKey);
}

void TScreen::PenMove(double x, double y) {
    // The position is rounded before the check: at a height of 480, y = 479.4 counts as row 479
    // and passes, while 479.5 counts as 480 and is dropped.
    if (std::lround(x) >= picture_->width() || std::lround(y) >= picture_->height()) return;
    m_.LightPenMove(x, y);
}

// Loads a file by its kind, with no panel involved. A file that OpenFileProblem objects to is
// reported and leaves the machine as it was.
void TScreen::OpenFile(const std::filesystem::path& file) {
    const std::string problem = OpenFileProblem(file);
    if (!problem.empty()) {
        m_.host.ShowMessage(problem, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    switch (OpenedFileKind(file)) {
        case OpenedFile::Cas: m_.LoadCAS(file.string()); break;
        case OpenedFile::Snapshot:
            filePanel_->hide();
            // A snapshot taken while the machine ran runs on, as from the file panel.
            if (m_.LoadSnapShot(file.string()) && m_.RunState == 1) controller_.Run();
            break;
        case OpenedFile::Cartridge:
            filePanel_->hide();
            m_.LoadCRT(file.string());
            break;
        case OpenedFile::Tape: windows_.tape->LoadFile(file); break;
        case OpenedFile::Disk: windows_.floppy->LoadFile(file); break;
        case OpenedFile::Unknown: break;
    }
    AfterCommand();
}

void TScreen::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers a drop only when the enter event was accepted, so drags without URLs end here.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TScreen::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    // Several files are opened one after the other in the order given; URLs that are not local
    // files are skipped.
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) OpenFile(QFile::encodeName(url.toLocalFile()).toStdString());
}

// Does nothing until EndRequested is set, and ending_ then lets the rest run once. ending_ is set
// before onEnd is called, so a timer tick or a closeEvent arriving during that call returns at the
// first line.
void TScreen::EndIfRequested() {
    if (!m_.EndRequested || ending_) return;
    ending_ = true;
    if (fullScreen_) fullScreen_->hide();
    if (onEnd) onEnd(ExitStatus());
}

void TScreen::closeEvent(QCloseEvent* e) {
    // Closing is never refused: whatever runs stops after its pass.
    if (!ending_) closedByUser_ = true;
    controller_.Stop();
    m_.EndRequested = true;
    EndIfRequested();
    e->accept();
}

}  // namespace lumidrax

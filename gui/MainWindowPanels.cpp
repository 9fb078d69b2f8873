// The main window's status bar, its file panel and its About panel.
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/Machine.h"
#include "gui/MachineController.h"
#include "gui/MainWindow.h"
#include "gui/qt_text.h"
#include "gui/Translations.h"
#include "machine/typist.h"
#include "platform/posix_time.h"
#include "tools/status_line.h"

namespace lumidrax {

namespace {

constexpr int kStatusMs = 500;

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

}  // namespace lumidrax

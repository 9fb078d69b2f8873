/*
 * Displays the machine's hardware state in group boxes, refreshed every 20 ms. The constructor
 * lets each Build method create one group and keep the labels that change; Refresh then has
 * ReadHwMonitor fill view_ and copies it to those labels. The floppy log and the disk info do not
 * pass through view_: they are read from the machine's Floppy() and compared with remembered
 * counts. The Show helpers set a text or style sheet only when it differs, which keeps the
 * frequent refresh cheap. The switches work the other way, sending the user's change to the
 * controller.
 */
#include "gui/HardwareMonitorWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/floppy.h"
#include "core/Machine.h"
#include "gui/MachineController.h"
#include "gui/ScreenFit.h"
#include "tools/bank_tools.h"

namespace lumidrax {

namespace {

constexpr int kRefreshMs = 20;
constexpr int kGraphHeight = 40;

QColor LampColour(Lamp lamp) {
    switch (lamp) {
        case Lamp::Green: return QColor(0, 192, 0);
        case Lamp::Red: return QColor(255, 0, 0);
        // Black ends here, and so would Face, but ShowLamp handles Face before it asks for a
        // colour.
        default: return QColor(0, 0, 0);
    }
}

void ShowText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}
void ShowNumber(QLabel* label, int64_t value) { ShowText(label, QString::number(value)); }

void ShowGreenBox(QLabel* box, Lamp lamp) {
    // Any lamp but green clears the sheet, so the box goes back to its normal look and not to
    // black.
    const QString sheet = lamp == Lamp::Green ? "background-color: rgb(0,192,0);" : QString();
    // Setting a style sheet makes Qt parse it and restyle the widget even if it is the same, so
    // the comparison matters at this refresh rate.
    if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
}

// The chosen label of a row green, the rest black.
template <class Labels>
void ShowChoice(const Labels& labels, int chosen) {
    // The position in the row is the choice number. A number outside the row, such as -1, matches
    // no label and leaves all of them black.
    for (int k = 0; k < static_cast<int>(labels.size()); ++k)
        ShowLamp(labels[static_cast<size_t>(k)], k == chosen ? Lamp::Green : Lamp::Black);
}

Lamp ActiveLamp(bool active) { return active ? Lamp::Green : Lamp::Black; }

// The floppy lamps light their background: green, or black.
void ShowBackgroundLamp(QLabel* label, bool on) {
    // The green is the one LampColour returns, since hex c0 is 192; a change of shade has to be
    // made in both, and in ShowGreenBox.
    const QString sheet =
        on ? "background-color: #00c000; color: black;" : "background-color: black; color: white;";
    if (label->styleSheet() != sheet) label->setStyleSheet(sheet);
}

// Bytes as Latin-1 characters; control codes, which have no glyph, as blanks.
QString Latin1(const std::string& s) {
    // The explicit length keeps zero bytes inside the text, and the loop below blanks them: the
    // bytes 41 00 42 become "A B".
    QString text = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = ' ';
    return text;
}

}  // namespace

void ShowLamp(QLabel* label, Lamp lamp) {
    // This lamp colours the text of the label, not its background. Face means the normal text
    // colour, reached by an empty sheet.
    const QString sheet = lamp == Lamp::Face ? QString() : QString("color: %1;").arg(LampColour(lamp).name());
    if (label->styleSheet() != sheet) label->setStyleSheet(sheet);
}

void ShowBoxColour(QLabel* box, uint32_t rgb) {
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; higher bits are ignored.
    const QColor colour(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                        static_cast<int>(rgb & 0xFF));
    // The text takes the colour that contrasts with the box. For 0x000080 the lightness is about
    // 64, so the number is white; for 0xC0C0C0 it is 192, so the number is black.
    const QString text = colour.lightness() < 128 ? "white" : "black";
    const QString sheet = QString("background-color: %1; color: %2;").arg(colour.name(), text);
    if (box->styleSheet() != sheet) box->setStyleSheet(sheet);
}

// The two line graphs of the sound frame: the playback buffer above, the
// frame's level slots below, 441 points each.
class SoundGraph : public QWidget {
   public:
    // The graph keeps a reference to the window's view_, not a copy, so after ReadHwMonitor an
    // update() is enough to show the new frame.
    explicit SoundGraph(const HwMonitorView& view) : view_(view) {
        setObjectName("Picture1");
        setFixedSize(static_cast<int>(kSoundGraphPoints * kSoundGraphStep) + 1, kGraphHeight);
        // It paints every pixel, every frame: the group box under it need not be painted first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // With WA_OpaquePaintEvent Qt does not clear the widget first, so without this fill the
        // old curves would stay under the new ones.
        p.fillRect(rect(), Qt::white);
        Draw(p, view_.playbackGraph, Qt::blue);
        Draw(p, view_.frameGraph, Qt::red);
    }

   private:
    // Nothing is scaled here: each y goes to the painter as a pixel row counted downwards from the
    // top. The arrays must therefore already hold positions within the 40-pixel height, with the
    // two curves kept apart.
    static void Draw(QPainter& p, const std::array<double, kSoundGraphPoints>& ys, const QColor& colour) {
        std::array<QPointF, kSoundGraphPoints> points;
        for (size_t i = 0; i < kSoundGraphPoints; ++i)
            points[i] = QPointF(static_cast<double>(i) * kSoundGraphStep, ys[i]);
        p.setPen(colour);
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    const HwMonitorView& view_;
};

HardwareMonitorWindow::HardwareMonitorWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller),
      m_(controller.machine()) {
    setObjectName("TVCmon");
    setWindowTitle(tr("HW Monitor"));
    auto* columns = new QHBoxLayout(ScrollableContent(this));
    auto* left = new QVBoxLayout;
    left->addWidget(BuildMemoryBank());
    left->addWidget(BuildCassette());
    left->addWidget(BuildSlotId());
    left->addWidget(BuildInterrupts());
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(BuildCrt());
    middle->addWidget(BuildColours());
    middle->addWidget(BuildFloppy());
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildSound());
    right->addWidget(BuildSerial());
    right->addWidget(BuildDiskInfo());
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    // The content is held at its size hint, so a label that needs more room makes the layout
    // resize the whole content.
    columns->setSizeConstraint(QLayout::SetFixedSize);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &QTimer::timeout, this, &HardwareMonitorWindow::Refresh);
    // The timer starts with the window object and not when it is shown, because Refresh also keeps
    // the floppy log within its limit while the window is hidden.
    timer1_->start(kRefreshMs);
}

// Creates a sunken, right-aligned value box and puts it into the grid, whose frame becomes its
// parent. The name is copied into a QString, so callers may pass the c_str() of a temporary
// string.
QLabel* HardwareMonitorWindow::AddBox(QGridLayout* grid, int row, int column, const char* name) {
    auto* box = new QLabel(this);
    box->setObjectName(name);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setMinimumWidth(44);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(box, row, column);
    return box;
}

QLabel* HardwareMonitorWindow::AddCaption(QGridLayout* grid, int row, int column, const char* text) {
    auto* label = new QLabel(tr(text), this);  // a word in the catalogue, else a name that stays
    // The untranslated text is the object name, so finding a label by name does not depend on the
    // language.
    label->setObjectName(text);
    grid->addWidget(label, row, column);
    return label;
}

QCheckBox* HardwareMonitorWindow::AddSwitch(const char* caption, const char* name, bool on) {
    auto* box = new QCheckBox(tr(caption), this);
    box->setObjectName(name);
    // The tick is set before the caller connects toggled, so building the window sends no command
    // to the controller.
    box->setChecked(on);
    return box;
}

QGroupBox* HardwareMonitorWindow::BuildMemoryBank() {
    auto* frame = new QGroupBox(tr("Memory Bank"), this);
    auto* grid = new QGridLayout(frame);
    // Each slot is a column: its number in row 0 and its labels from row 1 down. Rows 1 to 4 are
    // free for them, as row 5 starts the next block, so a column has room for four labels.
    for (int slot = 0; slot < 4; ++slot) {
        const BankColumn& column = kBankColumns[static_cast<size_t>(slot)];
        grid->addWidget(new QLabel(QString::number(slot), frame), 0, slot);
        for (int k = 0; k < column.count; ++k) {
            QLabel* label = AddCaption(grid, 1 + k, slot, column.labels[static_cast<size_t>(k)]);
            // This replaces the name AddCaption gave. With the slot number in it, equal captions
            // in two columns still have different names.
            label->setObjectName(QString("slot%1_%2").arg(slot).arg(label->text()));
            // The order of adding matters: view_.slotLabel picks the lit label by its position in
            // this list.
            slotLabels_[static_cast<size_t>(slot)].push_back(label);
        }
    }
    // Each entry pairs a member array with its captions, so one loop builds three rows. The
    // members are held by pointer because the loop stores the new labels in them; iom_ lands in
    // grid row 5, hbf_ in 6 and vid_ in 7.
    const std::array<std::pair<std::array<QLabel*, 4>*, const std::array<const char*, 4>*>, 3> rows = {
        {{&iom_, &kIomLabels}, {&hbf_, &kHbfLabels}, {&vid_, &kVidLabels}}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            (*rows[static_cast<size_t>(r)].first)[static_cast<size_t>(k)] =
                AddCaption(grid, 5 + r, k, (*rows[static_cast<size_t>(r)].second)[static_cast<size_t>(k)]);
    extensionId_ = AddBox(grid, 8, 0, "extensionId");
    floppyRomId_ = AddBox(grid, 8, 3, "floppyRomId");
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildCassette() {
    auto* frame = new QGroupBox("CAS", this);
    auto* grid = new QGridLayout(frame);
    casA_ = AddCaption(grid, 0, 0, "A");
    casB_ = AddCaption(grid, 0, 1, "B");
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildCrt() {
    auto* frame = new QGroupBox("CRT", this);
    auto* grid = new QGridLayout(frame);
    for (int r = 0; r < 18; ++r) {
        // The index is the register number, which Refresh relies on when it lights boxes 8 and 10.
        crtc_[static_cast<size_t>(r)] = AddBox(grid, r, 0, ("crtc" + std::to_string(r)).c_str());
        grid->addWidget(new QLabel(kCrtcCaptions[static_cast<size_t>(r)], frame), r, 1);
    }
    crtcCounter_ = AddBox(grid, 18, 0, "crtcCounter");
    grid->addWidget(new QLabel(tr(" Counter"), frame), 18, 1);
    // The tick is read from the option once, here. Refresh leaves it alone, and later changes go
    // from the box to the controller.
    intEnable_ = AddSwitch(QT_TR_NOOP("Int enable"), "intEnable", m_.options.frameInterruptOn);
    grid->addWidget(intEnable_, 19, 0, 1, 2);
    connect(intEnable_, &QCheckBox::toggled, this, [this](bool on) { controller_.SetFrameInterrupt(on); });
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildColours() {
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(tr("Palette"), frame), 0, 0, 1, 4);
    for (int k = 0; k < 4; ++k)
        palette_[static_cast<size_t>(k)] = AddBox(grid, 1, k, ("palette" + std::to_string(k)).c_str());
    grid->addWidget(new QLabel(tr("Border"), frame), 2, 0);
    grid->addWidget(new QLabel(tr("Mode"), frame), 2, 1);
    border_ = AddBox(grid, 3, 0, "border");
    mode_ = AddBox(grid, 3, 1, "mode");
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildSound() {
    auto* frame = new QGroupBox(tr("SOUND"), this);
    auto* grid = new QGridLayout(frame);
    // Each entry holds the address of a label member beside its caption, so the loop can store the
    // new box in that member. The caption, untranslated, also becomes the object name, including
    // the leading space of " Counter".
    const std::array<std::pair<QLabel**, const char*>, 6> boxes = {{{&soundIt_, QT_TR_NOOP("Sound IT")},
                                                                    {&pitch_, QT_TR_NOOP("Pitch")},
                                                                    {&hz_, "Hz"},
                                                                    {&volume_, QT_TR_NOOP("Volume")},
                                                                    {&outEnable_, QT_TR_NOOP(" Out Enable")},
                                                                    {&soundCounter_, QT_TR_NOOP(" Counter")}}};
    for (int k = 0; k < 6; ++k) {
        const auto [box, caption] = boxes[static_cast<size_t>(k)];
        grid->addWidget(new QLabel(tr(caption), frame), k, 0);
        *box = AddBox(grid, k, 1, caption);
    }
    active_ = AddCaption(grid, 6, 0, QT_TR_NOOP("ACTIVE"));
    irq_ = AddCaption(grid, 6, 1, "IRQ");
    // Created without a parent; adding it to the grid gives it to the frame, which then owns it.
    graph_ = new SoundGraph(view_);
    grid->addWidget(graph_, 7, 0, 1, 2);
    intEnabled_ = AddSwitch(QT_TR_NOOP("Int enabled"), "intEnabled", m_.options.soundInterruptOn);
    record_ = AddSwitch(QT_TR_NOOP("Record"), "record", m_.sound.Record);
    grid->addWidget(intEnabled_, 8, 0);
    grid->addWidget(record_, 8, 1);
    connect(intEnabled_, &QCheckBox::toggled, this, [this](bool on) { controller_.SetSoundInterrupt(on); });
    // A failed start says "Wav File create error" and leaves the box ticked.
    connect(record_, &QCheckBox::toggled, this, [this](bool on) { controller_.SetRecord(on); });
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildSerial() {
    auto* frame = new QGroupBox(tr("Serial"), this);
    auto* grid = new QGridLayout(frame);
    // The same scheme as in BuildSound: the loop writes each new box through the pointer into its
    // member.
    const std::array<std::pair<QLabel**, const char*>, 5> boxes = {{{&baud_, QT_TR_NOOP("baud")},
                                                                    {&dataBits_, QT_TR_NOOP("data bit")},
                                                                    {&parity_, QT_TR_NOOP("parity check")},
                                                                    {&oddEven_, QT_TR_NOOP("odd/even")},
                                                                    {&stopBits_, QT_TR_NOOP("stop bit")}}};
    for (int k = 0; k < 5; ++k) {
        const auto [box, caption] = boxes[static_cast<size_t>(k)];
        grid->addWidget(new QLabel(tr(caption), frame), k, 0);
        *box = AddBox(grid, k, 1, caption);
    }
    serOk_ = AddCaption(grid, 5, 0, "SER_OK");
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildSlotId() {
    auto* frame = new QGroupBox(tr("Slot ID"), this);
    auto* grid = new QGridLayout(frame);
    for (int k = 0; k < 4; ++k) {
        grid->addWidget(new QLabel(QString::number(k), frame), 0, k);
        // Box k shows view_.slotId[k], under the slot number in the row above.
        slotId_[static_cast<size_t>(k)] = AddBox(grid, 1, k, ("slotId" + std::to_string(k)).c_str());
    }
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildInterrupts() {
    auto* frame = new QGroupBox("INT", this);
    auto* grid = new QGridLayout(frame);
    // The order is that of view_.interruptActive, which Refresh matches to these labels by index.
    const char* captions[5] = {"CSTL0", "CSTL1", "CSTL2", "CSTL3", "CU/SO"};
    for (int k = 0; k < 5; ++k) interrupts_[static_cast<size_t>(k)] = AddCaption(grid, 0, k, captions[k]);
    cursorIt_ = AddCaption(grid, 1, 0, "Cu/ha IT");
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildFloppy() {
    auto* frame = new QGroupBox("FDD", this);
    auto* grid = new QGridLayout(frame);
    for (int d = 0; d < 2; ++d) {
        const QString drive = d == 0 ? "A" : "B";
        DriveLamps& lamps = drives_[static_cast<size_t>(d)];
        // Each drive takes two grid rows, lamps above and track and sector below: A has rows 0 and
        // 1, B has 2 and 3. The FD1793 heading follows in row 4 and its values in rows 5 to 11.
        const int row = 2 * d;
        // Makes one centred lamp in the drive's upper row and names it by drive and caption, so
        // the motor lamp of drive A is "AM".
        auto lamp = [&](const char* caption, int column) {
            auto* label = new QLabel(caption, frame);
            label->setObjectName(drive + caption);
            label->setAlignment(Qt::AlignCenter);
            grid->addWidget(label, row, column);
            return label;
        };
        // The letter is made with an empty caption and then given its text and its own name,
        // "driveA" or "driveB", because the drive and caption scheme would name it "AA".
        lamps.letter = lamp("", 0);
        lamps.letter->setText(drive);
        lamps.letter->setObjectName("drive" + drive);
        lamps.motor = lamp("M", 1);
        lamps.head = lamp("H", 2);
        lamps.doubleDensity = lamp("DD", 3);
        lamps.side = lamp("SS", 4);
        grid->addWidget(new QLabel(tr("Track"), frame), row + 1, 0);
        // The temporary byte array lives until the end of the statement, long enough for AddBox to
        // copy the name.
        lamps.track = AddBox(grid, row + 1, 1, (drive + "Track").toLatin1().constData());
        grid->addWidget(new QLabel(tr("Sector"), frame), row + 1, 2);
        lamps.sector = AddBox(grid, row + 1, 3, (drive + "Sector").toLatin1().constData());
    }
    grid->addWidget(new QLabel("FD1793", frame), 4, 0, 1, 2);
    for (int k = 0; k < 7; ++k) {
        const char* caption = kFd1793Captions[static_cast<size_t>(k)];
        grid->addWidget(new QLabel(caption, frame), 5 + k, 0, 1, 2);
        fd1793_[static_cast<size_t>(k)] = AddBox(grid, 5 + k, 2, (std::string("fd1793") + caption).c_str());
    }
    return frame;
}

QGroupBox* HardwareMonitorWindow::BuildDiskInfo() {
    auto* frame = new QGroupBox(tr("Disk info"), this);
    auto* grid = new QGridLayout(frame);
    // The order is fixed by ShowDiskInfo: the creator text goes to box 0 and its five numbers to
    // boxes 1 to 5.
    const char* captions[6] = {QT_TR_NOOP("Creator"), QT_TR_NOOP("Sector Size"), QT_TR_NOOP("TotalSector"),
                               QT_TR_NOOP("Media"),   QT_TR_NOOP("SecPerTrack"), QT_TR_NOOP("Heads")};
    for (int k = 0; k < 6; ++k) {
        grid->addWidget(new QLabel(tr(captions[k]), frame), k, 0);
        diskInfo_[static_cast<size_t>(k)] = AddBox(grid, k, 1, captions[k]);
    }
    log_ = new QListWidget(frame);
    log_->setObjectName("List1");
    log_->setFixedSize(220, 120);
    grid->addWidget(log_, 6, 0, 1, 2);
    auto* clear = new QPushButton("X", frame);
    clear->setObjectName("clearLog");
    clear->setFixedWidth(24);
    grid->addWidget(clear, 6, 2, Qt::AlignTop);
    connect(clear, &QPushButton::clicked, this, [this] {
        controller_.ClearFloppyLog();
        // Empties the list at once, without waiting for the next timer tick.
        ShowFloppyLog();
    });
    // Both calls need the widgets made above: the list for the log and the six boxes for the disk
    // info.
    ShowFloppyLog();
    ShowDiskInfo();
    return frame;
}

// New lines at the end; a log emptied since the last look is shown afresh.
void HardwareMonitorWindow::ShowFloppyLog() {
    const FloppyLog& log = m_.Floppy().Log;
    // The size alone cannot reveal every clearing. If 5 lines are shown and the log is emptied and
    // then gets 7 new ones, 7 is not below 5, and only the changed Clears() count tells that the
    // shown lines are stale.
    if (log.Clears() != shownLogClears_ || log.Size() < shownLogLines_) {
        log_->clear();
        shownLogLines_ = 0;
        shownLogClears_ = log.Clears();
    }
    for (; shownLogLines_ < log.Size(); ++shownLogLines_)
        log_->addItem(QString::fromStdString(log.Line(shownLogLines_)));
}

void HardwareMonitorWindow::ShowDiskInfo() {
    // Remembering the load count lets Refresh read the boot info again only after another image
    // has been loaded.
    shownImageLoads_ = m_.Floppy().DiskImageLoads;
    if (shownImageLoads_ == 0) return;  // no image yet: the boxes stay empty
    const FdcBootInfo info = m_.Floppy().BootInfo();
    ShowText(diskInfo_[0], Latin1(info.creator));
    const int64_t numbers[5] = {info.sectorSize, info.totalSector, info.media, info.secPerTrack, info.heads};
    // Box 0 holds the creator, so the numbers are shifted by one: numbers[0], the sector size,
    // goes to box 1.
    for (int k = 0; k < 5; ++k) ShowNumber(diskInfo_[static_cast<size_t>(k + 1)], numbers[k]);
}

void HardwareMonitorWindow::Refresh() {
    // This comes before the visibility test on purpose: the log can grow while the window is
    // hidden and must be kept within its limit then too.
    controller_.ClearFloppyLogIfOverLimit();
    if (!isVisible()) return;
    // Everything taken from view_ below, and the sound graph's next painting, depends on this call
    // having filled it first.
    ReadHwMonitor(m_, view_);
    for (size_t slot = 0; slot < slotLabels_.size(); ++slot)
        ShowChoice(slotLabels_[slot], view_.slotLabel[slot]);
    ShowChoice(iom_, view_.iomPage);
    ShowChoice(hbf_, view_.hbfPage);
    ShowChoice(vid_, view_.vidPage);
    ShowText(floppyRomId_, Latin1(view_.floppyRomId));
    ShowText(extensionId_, Latin1(view_.extensionId));
    ShowLamp(casA_, ActiveLamp(view_.motorA));
    ShowLamp(casB_, ActiveLamp(view_.motorB));
    // The values are matched to the captions from kFd1793Captions by index.
    for (size_t k = 0; k < fd1793_.size(); ++k) ShowNumber(fd1793_[k], view_.fd1793[k]);
    for (size_t d = 0; d < drives_.size(); ++d) {
        const HwMonitorView::Drive& drive = view_.drives[d];
        const DriveLamps& lamps = drives_[d];
        ShowBackgroundLamp(lamps.letter, drive.selected);
        ShowBackgroundLamp(lamps.motor, drive.motor);
        ShowBackgroundLamp(lamps.head, drive.head);
        ShowBackgroundLamp(lamps.doubleDensity, drive.doubleDensity);
        ShowBackgroundLamp(lamps.side, drive.side);
        ShowNumber(lamps.track, drive.track);
        ShowNumber(lamps.sector, 0);
    }
    ShowFloppyLog();
    // Comparing the load count, not the contents, avoids reading the boot info at every tick.
    if (m_.Floppy().DiskImageLoads != shownImageLoads_) ShowDiskInfo();

    for (size_t r = 0; r < crtc_.size(); ++r) ShowText(crtc_[r], QString::fromStdString(view_.crtc[r]));
    // These two register boxes also act as lamps: their text is set in the loop above, and the
    // green background is put on or taken off here.
    ShowGreenBox(crtc_[10], view_.crtc10);
    ShowGreenBox(crtc_[8], view_.crtc8);
    ShowNumber(crtcCounter_, view_.crtcCounter);
    for (size_t k = 0; k < palette_.size(); ++k) {
        ShowNumber(palette_[k], view_.palette[k]);
        // The number and the colour are separate values: the box shows the palette entry as a
        // number on the colour that belongs to it.
        ShowBoxColour(palette_[k], view_.paletteColour[k]);
    }
    ShowNumber(border_, view_.border);
    ShowBoxColour(border_, view_.borderColour);
    ShowText(mode_, QString::fromStdString(view_.mode));

    ShowNumber(soundIt_, view_.soundIt);
    ShowGreenBox(soundIt_, view_.soundItLamp);
    ShowNumber(pitch_, view_.pitch);
    ShowNumber(hz_, view_.hz);
    ShowNumber(volume_, view_.volume);
    ShowNumber(outEnable_, view_.soundIt);
    ShowGreenBox(outEnable_, view_.outEnableLamp);
    ShowNumber(soundCounter_, view_.counter);
    // Done once, on the first refresh that gets past the visibility test, because only a shown
    // window has its layout applied and the box its real size.
    if (!counterSizeFixed_) {
        // The countdown changes every frame: at the size the layout gave it,
        // and painting its own background, its box takes a new number without
        // the whole window laid out again or the group box painted under it.
        soundCounter_->setFixedSize(soundCounter_->size());
        soundCounter_->setAutoFillBackground(true);
        counterSizeFixed_ = true;
    }
    ShowLamp(active_, view_.active);
    ShowLamp(irq_, view_.irq);
    // The graph is repainted at every visible refresh without a comparison; Qt does the painting
    // later, from the view_ just read.
    graph_->update();

    ShowText(baud_, QString::fromStdString(view_.baud));
    ShowNumber(dataBits_, view_.dataBits);
    ShowNumber(parity_, view_.parityCheck);
    ShowNumber(oddEven_, view_.oddEven);
    ShowNumber(stopBits_, view_.stopBits);
    ShowLamp(serOk_, view_.serOk);
    for (size_t k = 0; k < slotId_.size(); ++k) ShowText(slotId_[k], view_.slotId[k]);
    // The captions set in BuildInterrupts and these flags share one index, so a new line has to be
    // added at the same place in both.
    for (size_t k = 0; k < interrupts_.size(); ++k)
        ShowLamp(interrupts_[k], ActiveLamp(view_.interruptActive[k]));
    ShowLamp(cursorIt_, ActiveLamp(view_.cursorInterrupt));
}

}  // namespace lumidrax

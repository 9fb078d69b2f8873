/*
 * Shows a machine's registers, memory, ports and instruction listing in one window and passes on
 * the user's commands and edits. The constructor builds the panels, and AddBox notes in boxes_
 * each register box with the address of its text in view_. Redraw has BuildMonitorView refill
 * view_ in place and copies the texts to the widgets, so the strings in view_ must stay where they
 * are while the window lives. It runs on the controller's signals, on the timer while RunState is
 * 1, and after an edit, a poke or a scroll. Buttons, register edits and pokes go through
 * controller_, while breakpoint and rendering settings are written straight into debugger_.
 */
#include "gui/Z80MonitorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Machine.h"
#include "core/text.h"
#include "gui/MachineController.h"
#include "gui/ScreenFit.h"
#include "gui/qt_text.h"
#include "tools/debugger.h"

namespace lumidrax {

namespace {

// SpeedTick's interval: the speed is sampled, and a running machine's views are refreshed, ten
// times a second.
constexpr int kSpeedTimerMs = 100;

QFont FixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

// Views change only through Redraw; an unchanged text is not set again, and
// a box the user is typing into keeps the typing.
void Show(QLineEdit* edit, const std::string& s) {
    const QString text = Text(s);
    // Focus alone does not hold back an update: the box must also have been edited. setText clears
    // the modified flag, so a refreshed box counts as untouched until the next keystroke.
    if (edit->text() == text || (edit->hasFocus() && edit->isModified())) return;
    edit->setText(text);
}

void Show(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// Joins the lines from index `from` on, with a newline between two lines but none at the end, so
// that a view needs no extra row. With from = 1 the first line is left out; from = N or more gives
// an empty text.
template <size_t N>
QString Lines(const std::array<std::string, N>& lines, size_t from = 0) {
    QString text;
    for (size_t i = from; i < N; ++i) {
        if (i > from) text += '\n';
        text += Text(lines[i]);
    }
    return text;
}

// The PC and R bars: a filled part of the whole length.
class FillBar : public QWidget {
   public:
    explicit FillBar(const char* name) {
        setObjectName(name);
        setFixedHeight(6);
        setMinimumWidth(100);
    }
    // The fraction is meant to run from 0 to 1. An unchanged one asks for no repaint, which
    // matters because Redraw calls this on each refresh.
    void SetFill(double fraction) {
        if (fraction == fill_) return;
        fill_ = fraction;
        update();
    }
    double Fill() const { return fill_; }

   protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().base());
        // The filled width is cut to whole pixels: 0.5 of a bar 101 pixels wide fills 50.
        p.fillRect(QRect(0, 0, static_cast<int>(width() * fill_), height()), palette().highlight());
    }

   private:
    // Lies outside the range of real fractions, so the first SetFill differs from it even when it
    // sets 0.
    double fill_ = -1;
};

QGroupBox* Frame(const QString& title, QLayout* layout) {
    auto* frame = new QGroupBox(title);
    frame->setLayout(layout);
    return frame;
}

}  // namespace

// The panels create their widgets without a parent; the layouts give them one once they are
// installed. The final Redraw writes to the labels, boxes and bars, so each panel has to be built
// before it.
Z80MonitorWindow::Z80MonitorWindow(MachineController& controller, Debugger& debugger, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller),
      m_(controller.machine()),
      debugger_(debugger) {
    setObjectName("CPUmon");
    setWindowTitle("Z80mon");

    auto* left = new QVBoxLayout;
    left->addWidget(BuildRegisters());
    left->addWidget(BuildSixteenBit());
    left->addWidget(BuildSpecial());
    left->addWidget(BuildInterrupts());
    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(AddButton(QT_TR_NOOP("Run"), &Z80MonitorWindow::Run));
    stop_ = AddButton(QT_TR_NOOP("Stop"), &Z80MonitorWindow::Stop);
    runButtons->addWidget(stop_);
    runButtons->addWidget(AddButton(QT_TR_NOOP("Step"), &Z80MonitorWindow::Step));
    left->addLayout(runButtons);
    auto* counters = new QGridLayout;
    clockCycles_ = new QLineEdit;
    clockCycles_->setObjectName("ClockCycles");
    instCount_ = new QLineEdit;
    instCount_->setObjectName("InstCount");
    for (auto* counter : {clockCycles_, instCount_}) counter->setReadOnly(true);
    counters->addWidget(new QLabel(tr("Clock cycles counter")), 0, 0);
    counters->addWidget(clockCycles_, 0, 1);
    counters->addWidget(new QLabel(tr("Instructions counter")), 1, 0);
    counters->addWidget(instCount_, 1, 1);
    left->addLayout(counters);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(BuildViews());
    right->addWidget(BuildBreakpoints());
    right->addStretch();

    auto* top = new QHBoxLayout(ScrollableContent(this));
    top->addLayout(left);
    top->addWidget(BuildListing());
    top->addLayout(right);
    top->setSizeConstraint(QLayout::SetFixedSize);

    speedTimer_ = new QTimer(this);
    speedTimer_->setObjectName("Timer1");
    connect(speedTimer_, &QTimer::timeout, this, &Z80MonitorWindow::SpeedTick);
    speedTimer_->start(kSpeedTimerMs);

    connect(&controller_, &MachineController::redrawWanted, this, &Z80MonitorWindow::Redraw);
    // The Stop button's colour follows the controller's signals, not the clicks, so it does not
    // depend on which window or event started or stopped the machine.
    connect(&controller_, &MachineController::started, this, [this] { SetStopRed(false); });
    connect(&controller_, &MachineController::stopped, this, [this] { SetStopRed(true); });
    connect(&controller_, &MachineController::symbolsChanged, this, &Z80MonitorWindow::SymbolsChanged);
    Redraw();
}

Z80MonitorWindow::~Z80MonitorWindow() = default;

// Makes one register box and ties it to its text. Only the addresses of entry and viewText are
// kept, for the Enter handler and for Redraw, so both must outlive the window; a temporary string
// passed as viewText would leave a dangling pointer in boxes_.
QLineEdit* Z80MonitorWindow::AddBox(const RegisterBox& entry, const std::string& viewText) {
    auto* edit = new QLineEdit;
    edit->setObjectName(entry.label);
    edit->setFont(FixedFont());
    // Hex4 gives 4 digits: 8 characters can be typed, and the box is five digits wide. Hex2 gives
    // 2: 6 characters, three digits wide. The other formats count as 1 digit: 8 characters, two
    // digits wide.
    const int digits = entry.format == BoxFormat::Hex4 ? 4 : entry.format == BoxFormat::Hex2 ? 2 : 1;
    edit->setMaxLength(digits == 1 ? 8 : digits + 4);  // room to type a value the limit then cuts
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(digits + 1, '0')) + 8);
    edit->setEnabled(entry.editable);
    const RegisterBox* e = &entry;
    connect(edit, &QLineEdit::returnPressed, this, [this, e, edit] {
        controller_.EnterBox(*e, edit->text().toStdString());
        // Must come before Redraw: the box still has the focus, and while it counts as modified
        // Show would keep the typed text instead of the value the machine now holds.
        edit->setModified(false);
        Redraw();
    });
    boxes_.push_back({edit, &viewText});
    return edit;
}

// The caption serves twice: untranslated as the object name, which therefore stays the same in any
// language, and through tr() as the visible text. Since tr() gets a variable here, callers mark a
// translatable caption with QT_TR_NOOP so that lupdate finds it.
QPushButton* Z80MonitorWindow::AddButton(const char* caption, void (Z80MonitorWindow::*action)()) {
    auto* button = new QPushButton(tr(caption));
    button->setObjectName(caption);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

// The size is fixed from the font, for the given lines and columns plus 8 pixels each way, so a
// changing text never moves the rest of the window. Plain text keeps Qt from reading a "<" in the
// contents as markup.
QLabel* Z80MonitorWindow::AddView(const char* name, int lines, int columns) {
    auto* view = new QLabel;
    view->setObjectName(name);
    view->setFont(FixedFont());
    view->setTextFormat(Qt::PlainText);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setFrameShape(QFrame::StyledPanel);
    const QFontMetrics metrics(view->font());
    view->setFixedSize(metrics.horizontalAdvance(QString(columns, 'M')) + 8,
                       metrics.lineSpacing() * lines + 8);
    return view;
}

QWidget* Z80MonitorWindow::BuildRegisters() {
    auto* grid = new QGridLayout;
    for (int row = 0; row < 7; ++row) {
        for (int prime = 0; prime < 2; ++prime) {
            // The table holds the two register sets one after the other, seven entries each: row 2
            // of the second set is entry 2 + 7 = 9 and goes to grid columns 2 and 3.
            // view_.registers8 must have the same order as kRegister8Boxes.
            const auto i = static_cast<size_t>(row + 7 * prime);
            grid->addWidget(new QLabel(kRegister8Boxes[i].label), row, prime * 2);
            grid->addWidget(AddBox(kRegister8Boxes[i], view_.registers8[i]), row, prime * 2 + 1);
        }
    }
    for (int row = 0; row < 8; ++row) {
        for (int prime = 0; prime < 2; ++prime) {
            // The flags come eight to a set and start at grid row 7, right below the seven
            // register rows; the last one, row 7 of the second set, is entry 15 in grid row 14.
            const auto i = static_cast<size_t>(row + 8 * prime);
            grid->addWidget(new QLabel(kFlagBoxes[i].label), 7 + row, prime * 2);
            grid->addWidget(AddBox(kFlagBoxes[i], view_.flags[i]), 7 + row, prime * 2 + 1);
        }
    }
    return Frame("", grid);
}

QWidget* Z80MonitorWindow::BuildSixteenBit() {
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < kRegister16Boxes.size(); ++i) {
        // Two boxes to a row, each with its label on the left: entry 3 goes to row 1, columns 2
        // and 3.
        grid->addWidget(new QLabel(kRegister16Boxes[i].label), static_cast<int>(i / 2),
                        static_cast<int>(i % 2) * 2);
        grid->addWidget(AddBox(kRegister16Boxes[i], view_.registers16[i]), static_cast<int>(i / 2),
                        static_cast<int>(i % 2) * 2 + 1);
    }
    pcBar_ = new FillBar("PcBar");
    // Row 2 is free only while the table has at most four entries; a fifth would land on the bar.
    grid->addWidget(pcBar_, 2, 0, 1, 4);
    return Frame(tr("16-bit registers"), grid);
}

QWidget* Z80MonitorWindow::BuildSpecial() {
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < kSpecialBoxes.size(); ++i) {
        grid->addWidget(new QLabel(kSpecialBoxes[i].label), 0, static_cast<int>(i) * 2);
        grid->addWidget(AddBox(kSpecialBoxes[i], view_.special[i]), 0, static_cast<int>(i) * 2 + 1);
    }
    rBar_ = new FillBar("RBar");
    // The bar spans four columns, the width of two label and box pairs.
    grid->addWidget(rBar_, 1, 0, 1, 4);
    return Frame(tr("Special registers"), grid);
}

QWidget* Z80MonitorWindow::BuildInterrupts() {
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < kInterruptBoxes.size(); ++i) {
        grid->addWidget(new QLabel(kInterruptBoxes[i].label), 0, static_cast<int>(i) * 2);
        grid->addWidget(AddBox(kInterruptBoxes[i], view_.interrupt[i]), 0, static_cast<int>(i) * 2 + 1);
    }
    // Each button spans two columns and so stands under one label and box pair of the row above.
    grid->addWidget(AddButton("INT", &Z80MonitorWindow::Int), 1, 0, 1, 2);
    grid->addWidget(AddButton("NMI", &Z80MonitorWindow::Nmi), 1, 2, 1, 2);
    grid->addWidget(AddButton(QT_TR_NOOP("RESET"), &Z80MonitorWindow::Reset), 1, 4, 1, 2);
    return Frame(tr("Interrupt Control"), grid);
}

QWidget* Z80MonitorWindow::BuildListing() {
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QLabel(tr("Instructions")));
    history_ = AddView("History", kHistoryLines, 30);
    current_ = AddView("CurrentInstruction", 1, 30);
    // A label does not paint its own background by default; without this the white set below would
    // not show. Both colours are set, so the line stays readable under a dark theme.
    current_->setAutoFillBackground(true);
    QPalette white = current_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    current_->setPalette(white);
    next_ = AddView("NextInstructions", 10, 30);
    box->addWidget(history_);
    box->addWidget(current_);
    box->addWidget(next_);
    auto* speedRow = new QHBoxLayout;
    speed_ = new QLabel("0");
    speed_->setObjectName("Speed");
    speedRow->addWidget(speed_);
    speedRow->addWidget(new QLabel("Mhz"));
    speedRow->addStretch();
    box->addLayout(speedRow);
    box->addWidget(new QLabel("Accumulator"));
    auto* header = new QLabel(kAccumulatorHeader);
    header->setFont(FixedFont());
    box->addWidget(header);
    auto* bits = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        auto* bit = new QLineEdit;
        // The boxes run from the highest bit to the lowest: i = 0 is the leftmost box and is named
        // Acc7. accumulator_ is indexed by i, the place from the left, just as Redraw reads
        // view_.accumulatorBits.
        bit->setObjectName(QString("Acc%1").arg(7 - i));
        bit->setFont(FixedFont());
        bit->setReadOnly(true);
        bit->setFixedWidth(bit->fontMetrics().horizontalAdvance("00") + 6);
        accumulator_[static_cast<size_t>(i)] = bit;
        bits->addWidget(bit);
    }
    bits->addStretch();
    box->addLayout(bits);
    box->addStretch();
    return column;
}

QWidget* Z80MonitorWindow::BuildViews() {
    auto* grid = new QGridLayout;
    // Takes two grid rows, the header and below it the view with its scroll bar, which is why the
    // calls pass 0 and then 2.
    auto addView = [&](int row, const char* header, QLabel* view, QScrollBar* scroll) {
        auto* title = new QLabel(header);
        title->setFont(FixedFont());
        grid->addWidget(title, row, 0);
        grid->addWidget(view, row + 1, 0);
        scroll->setFixedHeight(view->height());
        grid->addWidget(scroll, row + 1, 1);
    };
    memory_ = AddView("MemoryView", kViewLines, 73);
    memoryScroll_ = new QScrollBar(Qt::Vertical);
    memoryScroll_->setObjectName("MemoryScroll");
    memoryScroll_->setRange(0, kMemoryScrollMax);
    ports_ = AddView("PortView", kViewLines, 73);
    portScroll_ = new QScrollBar(Qt::Vertical);
    portScroll_->setObjectName("PortScroll");
    portScroll_->setRange(0, kPortScrollMax);
    addView(0, kMemoryViewHeader, memory_, memoryScroll_);
    addView(2, kPortViewHeader, ports_, portScroll_);
    connect(memoryScroll_, &QScrollBar::valueChanged, this, [this](int v) {
        // The bar counts lines of 16 bytes, so a view starts at a multiple of 16: position 3 shows
        // from address 48 (30h).
        memoryStart_ = v * 16;
        Redraw();
    });
    connect(portScroll_, &QScrollBar::valueChanged, this, [this](int v) {
        portStart_ = v * 16;
        Redraw();
    });
    auto* views = new QWidget;
    views->setLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    return views;
}

// Builds the breakpoint, poke, rendering and symbol controls. The check boxes and the two break
// fields write to debugger_ as they change; nothing waits for an OK.
QWidget* Z80MonitorWindow::BuildBreakpoints() {
    auto* debug = new QCheckBox(tr("Debug"));
    debug->setObjectName("Debug");
    // 65536 is one past FFFFh, the highest 16-bit address.
    auto* address = new QLineEdit("65536");
    address->setObjectName("AddressBreak");
    addressBreak_ = address;
    auto* addressOn = new QCheckBox(tr("Address"));
    addressOn->setObjectName("Address");
    auto* count = new QLineEdit("-1");
    count->setObjectName("CountBreak");
    auto* countOn = new QCheckBox(tr("Instcount"));
    countOn->setObjectName("Instcount");
    auto* breaks = new QGridLayout;
    breaks->addWidget(address, 0, 0);
    breaks->addWidget(addressOn, 0, 1);
    breaks->addWidget(count, 1, 0);
    breaks->addWidget(countOn, 1, 1);
    breakFrame_ = Frame("", breaks);
    // Matches the Debug box, which starts unchecked; toggled is emitted only on a change, so the
    // starting state is set by hand.
    breakFrame_->setEnabled(false);

    // The starting texts were set before textChanged was connected, so their values are handed
    // over here once.
    debugger_.AddressBreak = BreakpointAddress(address->text().toStdString(), &controller_.symbols());
    debugger_.CountBreak = LenientDecimal(count->text().toStdString());
    connect(debug, &QCheckBox::toggled, this, [this](bool on) {
        breakFrame_->setEnabled(on);
        debugger_.SetDebugChecks(on);
    });
    connect(addressOn, &QCheckBox::toggled, this, [this](bool on) { debugger_.AddressBreakOn = on; });
    connect(countOn, &QCheckBox::toggled, this, [this](bool on) { debugger_.CountBreakOn = on; });
    // Runs at each keystroke, so a half-typed address or name is already evaluated.
    connect(address, &QLineEdit::textChanged, this, [this](const QString& t) {
        debugger_.AddressBreak = BreakpointAddress(t.toStdString(), &controller_.symbols());
    });
    connect(count, &QLineEdit::textChanged, this,
            [this](const QString& t) { debugger_.CountBreak = LenientDecimal(t.toStdString()); });
    connect(address, &QLineEdit::returnPressed, this, [this, address] {
        // A replaced text emits textChanged, so the handler above evaluates the rewritten address
        // too.
        address->setText(Text(AddressBoxEnter(address->text().toStdString(), &controller_.symbols())));
    });

    auto* pokeAddress = new QLineEdit("0");
    pokeAddress->setObjectName("PokeAddress");
    auto* pokeValue = new QLineEdit("0");
    pokeValue->setObjectName("PokeValue");
    auto* poke = new QPushButton(tr("Poke"));
    poke->setObjectName("Poke");
    poke->setAutoDefault(false);
    connect(poke, &QPushButton::clicked, this, [this, pokeAddress, pokeValue] {
        const std::string problem =
            controller_.Poke(pokeAddress->text().toStdString(), pokeValue->text().toStdString());
        // Poke reports a refused entry as a text, and an empty one means that it was done. The
        // views are redrawn either way.
        if (!problem.empty()) m_.host.ShowMessage(problem, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        Redraw();
    });

    auto* border = new QCheckBox(tr("Border"));
    border->setObjectName("Border");
    auto* screen = new QCheckBox(tr("Screen"));
    screen->setObjectName("Screen");
    // The boxes take their state from the debugger before their signals are connected, so setting
    // them up writes nothing back.
    border->setChecked(debugger_.BorderRender);
    screen->setChecked(debugger_.ScreenRender);
    connect(border, &QCheckBox::toggled, this, [this](bool on) { debugger_.BorderRender = on; });
    connect(screen, &QCheckBox::toggled, this, [this](bool on) { debugger_.ScreenRender = on; });

    auto* symbols = new QPushButton(tr("Symbols..."));
    symbols->setObjectName("LoadSymbols");
    symbols->setAutoDefault(false);
    connect(symbols, &QPushButton::clicked, this, &Z80MonitorWindow::ChooseSymbolFile);

    auto* grid = new QGridLayout;
    grid->addWidget(debug, 0, 0);
    grid->addWidget(symbols, 0, 2);
    grid->addWidget(breakFrame_, 1, 0, 1, 3);
    grid->addWidget(pokeAddress, 2, 0);
    grid->addWidget(pokeValue, 2, 1);
    grid->addWidget(poke, 2, 2);
    grid->addWidget(border, 3, 0);
    grid->addWidget(screen, 3, 1);
    auto* controls = new QWidget;
    controls->setLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    return controls;
}

void Z80MonitorWindow::Redraw() {
    // Overwrites view_ in place, which is how the pointers kept in boxes_ come to show the new
    // texts. This must come first, as the lines below only copy from view_.
    BuildMonitorView(m_, memoryStart_, portStart_, view_, &controller_.symbols());
    Show(current_, Text(view_.listing[0]));
    // The listing's first line has its own label, current_, so this one starts at index 1.
    Show(next_, Lines(view_.listing, 1));
    Show(instCount_, view_.instCount);
    PrintLastOPS();
    for (const auto& box : boxes_) Show(box.edit, *box.text);
    Show(clockCycles_, view_.clockCycles);
    for (size_t i = 0; i < 8; ++i) Show(accumulator_[i], std::string(1, view_.accumulatorBits[i]));
    Show(memory_, Lines(view_.memory));
    Show(ports_, Lines(view_.ports));
    // FillBar is known only in this source file. The casts hold because BuildSixteenBit and
    // BuildSpecial put nothing else into these two pointers.
    static_cast<FillBar*>(pcBar_)->SetFill(view_.pcBar);
    static_cast<FillBar*>(rBar_)->SetFill(view_.rBar);
}

// Drops the carriage returns and one closing newline, which would otherwise take up an empty last
// row: "A\r\nB\r\n" is shown as "A\nB".
void Z80MonitorWindow::PrintLastOPS() {
    QString text = Text(view_.history);
    text.remove('\r');
    if (text.endsWith('\n')) text.chop(1);
    Show(history_, text);
}

// These slots only forward to the controller. The views and the Stop button's colour change when
// its signals arrive, so nothing is redrawn here.
void Z80MonitorWindow::Run() { controller_.Run(); }
void Z80MonitorWindow::Step() { controller_.Step(); }
void Z80MonitorWindow::Stop() { controller_.Stop(); }
void Z80MonitorWindow::Int() { controller_.Int(); }
void Z80MonitorWindow::Nmi() { controller_.Nmi(); }
void Z80MonitorWindow::Reset() { controller_.ResetProcessorAndPorts(); }

void Z80MonitorWindow::SetStopRed(bool red) {
    stopRed_ = red;
    // An empty style sheet gives the button its normal look back.
    stop_->setStyleSheet(red ? "background-color: red" : "");
}

// Shows the speed from the clock cycles counted since the last sample, so the sample may be
// renewed only after the speed is worked out. A hidden window skips the work.
void Z80MonitorWindow::SpeedTick() {
    if (!isVisible()) return;
    Show(speed_, QLocale().toString(SpeedMhz(m_.ClockCycles, lastClockSample_), 'f', 2));
    lastClockSample_ = m_.ClockCycles;
    // While RunState is 1 the views are kept moving from here; otherwise they wait for
    // redrawWanted, an edit or a scroll.
    if (m_.RunState == 1) Redraw();
}

void Z80MonitorWindow::ChooseSymbolFile() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Symbols"), Text(m_.WorkingDir.string()),
                                                      tr("Symbol files (*.sym);;All files (*)"));
    // A cancelled dialog returns an empty name, and the loaded symbols stay as they are.
    if (!file.isEmpty()) LoadSymbolFile(file.toStdString());
}

// Stands apart from the dialog so that a file can be loaded by its name alone. Only a failure is
// reported here; the redraw is left to SymbolsChanged, which answers the controller's signal.
void Z80MonitorWindow::LoadSymbolFile(const std::string& file) {
    const std::string problem = controller_.LoadSymbolFile(file);
    if (!problem.empty()) m_.host.ShowMessage(problem, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
}

// A name typed before its file was loaded, or one an assembly moved, now stands for its address.
void Z80MonitorWindow::SymbolsChanged() {
    // The text in the box has not changed, so textChanged does not fire and the address has to be
    // looked up again here.
    debugger_.AddressBreak = BreakpointAddress(addressBreak_->text().toStdString(), &controller_.symbols());
    Redraw();
}

// Closing only hides the window: the ignored event keeps Qt from closing it, so the typed
// breakpoints, the scroll positions and the connections are still there when it is shown again.
void Z80MonitorWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    hide();
}

}  // namespace lumidrax

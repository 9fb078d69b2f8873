/*
 * Mirrors a sound chip's registers in sliders and check boxes and carries changes both ways. The
 * constructor builds the widgets, loads the start values, then hands the controller a refresh
 * callback and starts two timers. A refresh moves registers into widgets, and the faster timer
 * reads the widgets back and passes them to the controller, so the widgets are the state both
 * directions share. Note keys move sliders and leave the register write to that timer. The machine
 * is read through a const reference, while changes to it go through the controller.
 */
#include "gui/SaaCardWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "cards/saa1099.h"
#include "core/Machine.h"
#include "gui/MachineController.h"

namespace lumidrax {

namespace {

constexpr int kTickMs = 100;
constexpr int kSecondMs = 1000;
constexpr int kScopeWidth = 112, kScopeHeight = 65;
constexpr int kScopeSamples = 221;
const QColor kManualBackground(192, 192, 192);

// A button caption with the two slider values that NoteKey sets. The upper C repeats freq 33 of
// the lower C and differs only in octave, 4 instead of 3. The octave already steps up at H, where
// freq starts low again at 5.
struct NoteKeyRow {
    const char* caption;
    int octave, freq;
};
// Generator 0's registers for the notes from C to the C an octave above.
constexpr NoteKeyRow kNoteKeys[] = {
    {"C", 3, 33},   {"C#", 3, 60},  {"D", 3, 85},  {"D#", 3, 109}, {"E", 3, 132},
    {"F", 3, 153},  {"F#", 3, 173}, {"G", 3, 192}, {"G#", 3, 210}, {"A", 3, 227},
    {"A#", 3, 243}, {"H", 4, 5},    {"C", 4, 33},
};

// The range also limits what ShowControls can display, since setValue pulls a value outside it to
// the nearer end.
QSlider* Slider(QWidget* parent, const QString& name, int maximum) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    s->setMinimumWidth(90);
    return s;
}

QCheckBox* CheckBox(QWidget* parent, const char* caption, const QString& name) {
    auto* c = new QCheckBox(SaaCardWindow::tr(caption), parent);
    c->setObjectName(name);
    return c;
}

// A slider with its caption on the left, added as a row of a grid.
void AddSliderRow(QGridLayout* grid, int row, const char* caption, QSlider* slider) {
    grid->addWidget(new QLabel(SaaCardWindow::tr(caption), slider->parentWidget()), row, 0);
    grid->addWidget(slider, row, 1);
}

}  // namespace

// An oscilloscope picture.  It paints its image as it is: a label in the
// frame that "Manual setup" disables would draw it greyed.
class ScopeView : public QWidget {
   public:
    ScopeView(const QString& name, QWidget* parent) : QWidget(parent) {
        setObjectName(name);
        setFixedSize(kScopeWidth, kScopeHeight);
    }
    // The copy shares its pixels with the caller's image until one of them is changed, so
    // DrawScope can redraw its own image without touching the one held here. The painting itself
    // follows later, from the event loop.
    void Show(const QImage& image) {
        image_ = image;
        update();
    }

   protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

   private:
    QImage image_;
};

// A fixed single border: a title and a close button, no minimise or maximise.
SaaCardWindow::SaaCardWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller),
      m_(controller.machine()),
      scopeLeft_(kScopeWidth, kScopeHeight, QImage::Format_RGB32),
      scopeRight_(kScopeWidth, kScopeHeight, QImage::Format_RGB32) {
    setObjectName("Fsaa");
    setWindowTitle("SAA1099P");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    manualSetup_ = CheckBox(this, QT_TR_NOOP("Manual setup"), "ManualSetup");
    exit_ = new QPushButton(tr("EXIT"), this);
    exit_->setObjectName("EXIT");
    top->addWidget(manualSetup_);
    top->addStretch();
    top->addWidget(exit_);
    layout->addLayout(top);
    frame_ = new QFrame(this);
    frame_->setObjectName("Frame1");
    frame_->setFrameShape(QFrame::Box);
    frame_->setAutoFillBackground(true);
    layout->addWidget(frame_);
    // Creates record_ and the other widgets inside the frame, so it must run before the connects
    // and the Show calls below use them.
    BuildFrame();
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(manualSetup_, &QCheckBox::toggled, this, [this] { ManualSetupChanged(); });
    connect(record_, &QPushButton::clicked, this, [this] { ToggleRecord(); });
    connect(exit_, &QPushButton::clicked, this, [this] {
        controller_.StopSound();
        if (parentWidget()) parentWidget()->close();  // closing the main window ends the program
    });
    // The tick writes whatever the controls hold into the registers, so they need their start
    // values before the timers run.
    ShowControls(SaaStartControls());
    // The box starts unticked and has sent no toggled signal, so the frame's disabled state and
    // colour are set by a direct call.
    ManualSetupChanged();
    ShowRecordColour();
    scopeLeft_.fill(Qt::black);
    scopeRight_.fill(Qt::black);
    scopeLeftView_->Show(scopeLeft_);
    scopeRightView_->Show(scopeRight_);

    controller_.SetSaaWindowRefresh([this] { SaaWindowRefresh(); });
    tick_ = new QTimer(this);
    tick_->setObjectName("Timer1");
    connect(tick_, &QTimer::timeout, this, [this] { SaaWindowTick(); });
    tick_->start(kTickMs);
    second_ = new QTimer(this);
    second_->setObjectName("Timer2");
    connect(second_, &QTimer::timeout, this, [this] { SecondTick(); });
    second_->start(kSecondMs);
}

// The callback captures this. It is withdrawn before the base class destroys the child widgets, as
// a later refresh would otherwise reach a destroyed window.
SaaCardWindow::~SaaCardWindow() { controller_.SetSaaWindowRefresh(nullptr); }

// Fills a grid: generators in row 0, their mixers in row 1, note keys in row 3. Row 2 is shared:
// noise in columns 0 and 1, envelopes in 2 and 3, the outputs in 4 and the scopes in 5. What is
// created here has frame_ as an ancestor, so disabling the frame disables it too.
void SaaCardWindow::BuildFrame() {
    auto* grid = new QGridLayout(frame_);
    for (int g = 0; g < kSaaChannels; ++g) {
        const QString n = QString::number(g);
        auto* group = new QGroupBox(tr("FREQ %1 Registers").arg(g), frame_);
        auto* rows = new QGridLayout(group);
        auto& c = generators_[g];
        c.L = Slider(group, "L" + n, 15);
        c.R = Slider(group, "R" + n, 15);
        c.Octave = Slider(group, "Octave" + n, 7);
        c.Freq = Slider(group, "Freq" + n, 255);
        AddSliderRow(rows, 0, "L", c.L);
        AddSliderRow(rows, 1, "R", c.R);
        AddSliderRow(rows, 2, QT_TR_NOOP("Octave"), c.Octave);
        AddSliderRow(rows, 3, QT_TR_NOOP("Freq"), c.Freq);
        c.Hz = new QLabel("0 Hz", group);
        c.Hz->setObjectName("Hz" + n);
        rows->addWidget(c.Hz, 4, 0, 1, 2);
        grid->addWidget(group, 0, g);

        auto* mixer = new QGroupBox(tr("Mixer %1").arg(g), frame_);
        auto* mixerRows = new QVBoxLayout(mixer);
        c.EnableFreq = CheckBox(mixer, QT_TR_NOOP("Enable Freq"), "EnableFreq" + n);
        c.EnableNoise = CheckBox(mixer, QT_TR_NOOP("Enable Noise"), "EnableNoise" + n);
        mixerRows->addWidget(c.EnableFreq);
        mixerRows->addWidget(c.EnableNoise);
        grid->addWidget(mixer, 1, g);
    }
    for (int k = 0; k < 2; ++k) {
        const QString n = QString::number(k);
        auto* noise = new QGroupBox(tr("Noise %1").arg(k), frame_);
        auto* noiseRows = new QVBoxLayout(noise);
        noise_[k] = Slider(noise, "Noise" + n, 3);
        noiseRows->addWidget(noise_[k]);
        grid->addWidget(noise, 2, k);

        auto* envelope = new QGroupBox(tr("Envelope %1").arg(k), frame_);
        auto* envRows = new QGridLayout(envelope);
        auto& e = envelopes_[k];
        e.Enable = CheckBox(envelope, QT_TR_NOOP("Enable envelope"), "EnableEnvelope" + n);
        e.ExternalClock = CheckBox(envelope, QT_TR_NOOP("External clock"), "ExternalClock" + n);
        e.ThreeBit = CheckBox(envelope, QT_TR_NOOP("3 Bit"), "ThreeBit" + n);
        e.InverseR = CheckBox(envelope, QT_TR_NOOP("Inverse R"), "InverseR" + n);
        e.Type = Slider(envelope, "Type" + n, 7);
        envRows->addWidget(e.Enable, 0, 0, 1, 2);
        envRows->addWidget(e.ExternalClock, 1, 0, 1, 2);
        envRows->addWidget(e.ThreeBit, 2, 0, 1, 2);
        envRows->addWidget(e.InverseR, 3, 0, 1, 2);
        AddSliderRow(envRows, 4, QT_TR_NOOP("Type:"), e.Type);
        grid->addWidget(envelope, 2, 2 + k);
    }

    auto* outputs = new QVBoxLayout;
    allOutEnable_ = CheckBox(frame_, QT_TR_NOOP("All out enable"), "AllOutEnable");
    reset_ = CheckBox(frame_, QT_TR_NOOP("Reset"), "Reset");
    record_ = new QPushButton(tr("Record"), frame_);
    record_->setObjectName("Record");
    record_->setAutoFillBackground(true);
    outputs->addWidget(allOutEnable_);
    outputs->addWidget(reset_);
    outputs->addWidget(record_);
    interruptCount_ = new QLabel("0", frame_);
    interruptCount_->setObjectName("InterruptCount");
    interruptRate_ = new QLabel("0", frame_);
    interruptRate_->setObjectName("InterruptRate");
    slotCount_ = new QLabel("0", frame_);
    slotCount_->setObjectName("SlotCount");
    for (QLabel* label : {interruptCount_, interruptRate_, slotCount_}) outputs->addWidget(label);
    outputs->addStretch();
    grid->addLayout(outputs, 2, 4);

    auto* scopes = new QVBoxLayout;
    scopeLeftView_ = new ScopeView("Picture1", frame_);
    scopeRightView_ = new ScopeView("Picture2", frame_);
    scopes->addWidget(scopeLeftView_);
    scopes->addWidget(scopeRightView_);
    scopes->addStretch();
    grid->addLayout(scopes, 2, 5);

    auto* keys = new QHBoxLayout;
    for (int k = 0; k < static_cast<int>(std::size(kNoteKeys)); ++k) {
        auto* key = new QPushButton(kNoteKeys[k].caption, frame_);
        key->setObjectName(QString("Note%1").arg(k));
        key->setFixedWidth(32);
        // k is captured by value because the loop variable is gone by the time a key is clicked.
        connect(key, &QPushButton::clicked, this, [this, k] { NoteKey(k); });
        keys->addWidget(key);
    }
    keys->addStretch();
    grid->addLayout(keys, 3, 0, 1, kSaaChannels);
}

SaaControls SaaCardWindow::Controls() const {
    SaaControls c;
    for (int g = 0; g < kSaaChannels; ++g) {
        const auto& w = generators_[g];
        // The values are matched to the struct's members by position, so this order must follow
        // the declaration of the generator entry; the envelope entry below works the same way.
        c.Generators[g] = {w.L->value(),
                           w.R->value(),
                           w.Octave->value(),
                           w.Freq->value(),
                           w.EnableFreq->isChecked(),
                           w.EnableNoise->isChecked()};
    }
    for (int k = 0; k < 2; ++k) {
        c.Noise[k] = noise_[k]->value();
        const auto& e = envelopes_[k];
        c.Envelopes[k] = {e.Enable->isChecked(), e.ExternalClock->isChecked(), e.ThreeBit->isChecked(),
                          e.InverseR->isChecked(), e.Type->value()};
    }
    c.AllOutEnable = allOutEnable_->isChecked();
    c.Reset = reset_->isChecked();
    return c;
}

// Moves the widgets and writes no register: no slider or check box set here has a handler
// connected, so the values reach the card with the next tick.
void SaaCardWindow::ShowControls(const SaaControls& c) {
    for (int g = 0; g < kSaaChannels; ++g) {
        const auto& w = generators_[g];
        const auto& v = c.Generators[g];
        w.L->setValue(v.L);
        w.R->setValue(v.R);
        w.Octave->setValue(v.Octave);
        w.Freq->setValue(v.Freq);
        w.EnableFreq->setChecked(v.EnableFreq);
        w.EnableNoise->setChecked(v.EnableNoise);
    }
    for (int k = 0; k < 2; ++k) {
        noise_[k]->setValue(c.Noise[k]);
        const auto& e = envelopes_[k];
        const auto& v = c.Envelopes[k];
        e.Enable->setChecked(v.Enable);
        e.ExternalClock->setChecked(v.ExternalClock);
        e.ThreeBit->setChecked(v.ThreeBit);
        e.InverseR->setChecked(v.InverseR);
        e.Type->setValue(v.Type);
    }
    allOutEnable_->setChecked(c.AllOutEnable);
    reset_->setChecked(c.Reset);
}

void SaaCardWindow::SaaWindowRefresh() {
    // With manual setup ticked the controls keep the user's values, and the tick goes on writing
    // those. The frequencies, slot count and scopes below are still taken from the chip in either
    // mode.
    if (!manualSetup_->isChecked()) ShowControls(SaaControlsFromRegisters(m_.Saa().Chip.Registers));
    for (int g = 0; g < kSaaChannels; ++g) generators_[g].Hz->setText(QString("%1 Hz").arg(m_.Saa().Chip.ToneHz(g)));
    slotCount_->setText(QString::number(m_.Saa().Chip.ShownSlotCount));
    DrawScope(false);
    DrawScope(true);
}

void SaaCardWindow::DrawScope(bool right) {
    QImage& image = right ? scopeRight_ : scopeLeft_;
    image.fill(Qt::black);
    const QRgb green = qRgb(0, 255, 0);
    for (int j = 0; j < kScopeSamples; ++j) {
        // Two samples advance one column, and halves round to the even neighbour in the default
        // rounding mode. Samples 3, 4 and 5 (1.5, 2, 2.5) all land in column 2, while column 1
        // gets sample 2 alone. The last sample, 220, gives column 110, inside the width of 112.
        const int x = static_cast<int>(std::nearbyint(j / 2.0));
        const int y = static_cast<int>(std::nearbyint(SaaScopeY(m_.Saa().Chip, right, j)));
        // A sample whose rounded height falls outside rows 0 to 64 is left out, not drawn at the
        // edge.
        if (image.valid(x, y)) image.setPixel(x, y, green);
    }
    (right ? scopeRightView_ : scopeLeftView_)->Show(image);
}

void SaaCardWindow::SaaWindowTick() {
    controller_.WriteSaaControls(Controls());
    ShowInterruptCount();
}

void SaaCardWindow::SecondTick() {
    // The count has to be read before the controller clears it. The running count is then shown at
    // once instead of waiting for the next tick.
    interruptRate_->setText(QString::number(m_.InterruptCount));
    controller_.ClearInterruptCount();
    ShowInterruptCount();
}

void SaaCardWindow::ShowInterruptCount() { interruptCount_->setText(QString::number(m_.InterruptCount)); }

// An index outside the table is ignored. Key 9 (A) sets octave 3 and freq 227; level and mixer
// settings stay as they are. A refresh without manual setup can overwrite the sliders before the
// tick has read them.
void SaaCardWindow::NoteKey(int key) {
    if (key < 0 || key >= static_cast<int>(std::size(kNoteKeys))) return;
    generators_[0].Octave->setValue(kNoteKeys[key].octave);
    generators_[0].Freq->setValue(kNoteKeys[key].freq);
}

void SaaCardWindow::ManualSetupChanged() {
    const bool manual = manualSetup_->isChecked();
    // The manual setup box and EXIT are children of the window, not of the frame, so they stay
    // usable while the frame is disabled.
    frame_->setEnabled(manual);
    QPalette p = frame_->palette();
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // colour also shows while the frame is disabled.
    p.setColor(QPalette::Window, manual ? kManualBackground : palette().color(QPalette::Button));
    frame_->setPalette(p);
}

void SaaCardWindow::ToggleRecord() {
    controller_.ToggleSaaRecording();
    ShowRecordColour();
}

// The colour follows the machine's own recording flag, not a count of clicks, so the button shows
// the state the toggle really left.
void SaaCardWindow::ShowRecordColour() {
    QPalette p = record_->palette();
    p.setColor(QPalette::Button, m_.Saa().Recording ? Qt::red : Qt::white);
    record_->setPalette(p);
}

}  // namespace lumidrax

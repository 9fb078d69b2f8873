/*
 * Ties the player, the sound feed and the window's controls together. The player calls back for
 * each half it needs; NeedWavData has the feed fill it, then advances the counter and draws both
 * scope pictures. The check boxes and sliders write straight into the feed's chain settings
 * through references, so a change needs no further step to be stored there. Qt events can run in
 * the middle of a block request, which is why Stop and closeEvent abort the feed's wait before
 * they stop the player.
 */
#include "companions/sound/KorvaneWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "companions/sound/SdlLoopPlayerHost.h"
#include "gui/Translations.h"

namespace lumidrax::tonkavu {

namespace {
constexpr int kScopeWidth = 220, kScopeHeight = 65;
constexpr int kEffectColumns = 3;
constexpr int kEmulatorCheckMs = 1000;

// The effects' captions (kEffectCaptions, SFX.cpp) for the catalogue: the
// window shows each through tr().
[[maybe_unused]] constexpr std::array kEffectCaptionsToTranslate = {
    QT_TRANSLATE_NOOP("KorvaneWindow", "Freq doubler"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "R+90°"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Mix Mono"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Wide Stereo"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Highpass "),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Distorsion"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Early reflections"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Lowpass "),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Allpass"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Delay"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Echo Small"),
    QT_TRANSLATE_NOOP("KorvaneWindow", "Ring modulator")};
// Breaks the build when an effect is added or removed without its caption being updated here.
static_assert(kEffectCaptionsToTranslate.size() == EffectCount);
}  // namespace

ScopePicture::ScopePicture() : image_(kScopeWidth, kScopeHeight, QImage::Format_RGB32) {
    setFixedSize(kScopeWidth, kScopeHeight);
    // A new QImage has uninitialised pixels, so it is blackened before the first paint.
    Clear();
}

void ScopePicture::Clear() {
    image_.fill(Qt::black);
    update();
}

void ScopePicture::Show(const ScopeTrace& trace) {
    image_.fill(Qt::black);
    const QRgb green = qRgb(0, 255, 0);
    for (const ScopePoint& p : trace) {
        // Trace points outside the picture are dropped.
        if (image_.valid(p.x, p.y)) image_.setPixel(p.x, p.y, green);
    }
    // This just schedules a repaint; paintEvent later draws from image_, which keeps the trace for
    // whenever the window has to be redrawn.
    update();
}

// Counts pixels that are not black, so several trace points on one pixel count once.
int ScopePicture::LitPoints() const {
    int lit = 0;
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) lit += image_.pixel(x, y) != qRgb(0, 0, 0);
    return lit;
}

void ScopePicture::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, image_); }

KorvaneWindow::KorvaneWindow(const std::string& blockName, const std::string& handshakeName)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      feed_(blockName, handshakeName),
      host_(std::make_unique<SdlLoopPlayerHost>()),
      emulatorCheck_(new QTimer(this)) {
    setWindowTitle("Korvane");
    // Keeps the window responsive during a wait, but it also means that Stop, Play or a close can
    // run before the current block request has returned.
    feed_.letEventsRun = [] { QCoreApplication::processEvents(); };
    // The message does not hold the player up: silence plays on meanwhile.
    feed_.onLinkLost = [this](const std::string& message) {
        auto* box = new QMessageBox(QMessageBox::Warning, "tonkavu", TranslatedMessage(message),
                                    QMessageBox::Ok, this);
        box->setObjectName("LinkMessage");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    Player().needWavData = [this](uint8_t* half, size_t length) { NeedWavData(half, length); };

    auto* top = new QHBoxLayout;
    Command1 = new QPushButton(tr("Play"));
    Command2 = new QPushButton(tr("Stop"));
    Text1 = new QLineEdit("0");
    Check1 = new QCheckBox(tr("Osc"));
    Check1->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                       static_cast<QWidget*>(Text1), static_cast<QWidget*>(Check1)})
        top->addWidget(w);
    connect(Command1, &QPushButton::clicked, this, &KorvaneWindow::Play);
    connect(Command2, &QPushButton::clicked, this, &KorvaneWindow::Stop);

    Picture1 = new ScopePicture;
    Picture2 = new ScopePicture;

    auto* effects = new QGridLayout;
    EffectSettings& settings = feed_.chain.settings;
    // Each handler keeps its own copy of e and a reference to the settings inside feed_, not to a
    // local, so it stays usable after the constructor ends. The boxes fill rows of three: effect 7
    // lands in row 7 / 3 = 2, column 7 % 3 = 1.
    for (int e = 0; e < EffectCount; ++e) {
        EffectChecks[e] = new QCheckBox(tr(kEffectCaptions[e]));
        effects->addWidget(EffectChecks[e], e / kEffectColumns, e % kEffectColumns);
        connect(EffectChecks[e], &QCheckBox::toggled, this,
                [&settings, e](bool on) { settings.Effect[e] = on; });
    }

    auto* sliders = new QGridLayout;
    VolumeIn = AddSlider(sliders, QT_TR_NOOP("Volume in:"), 0, 800, 100, settings.VolumeIn);
    VolumeOut = AddSlider(sliders, QT_TR_NOOP("Volume out:"), 0, 800, 100, settings.VolumeOut);
    CutOff = AddSlider(sliders, QT_TR_NOOP("Cut-Off (Frequency) :"), 1, 100, 50, settings.CutOff);
    DryWet = AddSlider(sliders, QT_TR_NOOP(" dry / wet :"), 0, 100, 100, settings.DryWet);

    auto* delayGroup = new QGroupBox(tr("Delay"));
    auto* delayGrid = new QGridLayout(delayGroup);
    DelayLength = AddSlider(delayGrid, QT_TR_NOOP("Delay (msec) :"), 0, 2204, 1105, settings.DelayLength);
    DelayBox = new QLineEdit("50");  // as it reads until the slider first moves
    DelayBox->setReadOnly(true);
    DelayBox->setMaximumWidth(60);
    delayGrid->addWidget(DelayBox, 0, 2);
    // Connected after AddSlider has set 1105, so the start value does not reach the box. A
    // restored delay that differs from 1105 does.
    connect(DelayLength, &QSlider::valueChanged, this,
            [this](int value) { DelayBox->setText(QString::number(DelayMilliseconds(value))); });
    Feedback = AddSlider(delayGrid, QT_TR_NOOP("Feedback :"), 0, 100, 100, settings.Feedback);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Picture1);
    layout->addWidget(Picture2);
    layout->addLayout(effects);
    layout->addLayout(sliders);
    layout->addWidget(delayGroup);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The window takes its final size here, because the centring below uses rect().
    adjustSize();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

KorvaneWindow::~KorvaneWindow() = default;

// Adds a captioned slider in a new row and binds it to setting. The reference is kept by the
// signal handler, so setting must live as long as the slider can change; the callers pass fields
// of feed_'s chain settings.
QSlider* KorvaneWindow::AddSlider(QGridLayout* grid, const char* caption, int low, int high, int start, int& setting) {
    const int row = grid->rowCount();
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(low, high);
    slider->setValue(start);
    slider->setMinimumWidth(200);
    // The handler is connected further down and misses the start value, so it is stored directly.
    // Without this the chain would not match the slider until it was first moved.
    setting = start;
    // The caption arrives untranslated; callers mark it with QT_TR_NOOP so that the translation
    // tools find it.
    grid->addWidget(new QLabel(tr(caption)), row, 0);
    grid->addWidget(slider, row, 1);
    connect(slider, &QSlider::valueChanged, this, [&setting](int value) { setting = value; });
    return slider;
}

SdlLoopPlayer& KorvaneWindow::Player() { return host_->Player(); }

void KorvaneWindow::Play() {
    const std::string error = Player().Initialize(22050, 8, 2, 0, "");
    // On failure the method returns before playing_ is touched.
    if (!error.empty()) {
        QMessageBox::warning(this, tr("DirectSound Error"), QString::fromStdString(error));
        return;
    }
    // SoundPlay's own result is kept, and SaveSettings later stores it as "Playing".
    playing_ = Player().SoundPlay();
}

void KorvaneWindow::Stop() {
    // Stop may have been clicked while a block request is waiting further up the stack, so that
    // wait is ended before the player is stopped.
    feed_.AbortWait();
    Player().SoundStop();
    playing_ = false;
}

namespace {

// Effect 4 is stored as "Effects/4". The key is the effect's index, so reordering the effects
// would attach saved choices to different ones.
QString EffectKey(int effect) { return "Effects/" + QString::number(effect); }

}  // namespace

// Saving and restoring share this list, which keeps their keys the same. A slider left out of it
// is neither saved nor restored.
std::vector<std::pair<const char*, QSlider*>> KorvaneWindow::Sliders() const {
    return {{"Sliders/VolumeIn", VolumeIn}, {"Sliders/VolumeOut", VolumeOut}, {"Sliders/CutOff", CutOff},
            {"Sliders/Delay", DelayLength}, {"Sliders/Feedback", Feedback},   {"Sliders/DryWet", DryWet}};
}

// Each control's present state is the default, so a missing key changes nothing. Setting a control
// fires its signal, and that carries the value into the chain settings. QSlider clamps to its
// range: a stored "Sliders/VolumeIn" of 900 becomes 800. Sound is not started here; the caller
// acts on the result.
bool KorvaneWindow::RestoreSettings(const QSettings& settings) {
    for (int e = 0; e < EffectCount; ++e)
        EffectChecks[e]->setChecked(settings.value(EffectKey(e), EffectChecks[e]->isChecked()).toBool());
    for (const auto& [key, slider] : Sliders()) slider->setValue(settings.value(key, slider->value()).toInt());
    Check1->setChecked(settings.value("Osc", Check1->isChecked()).toBool());
    return settings.value("Playing", false).toBool();
}

void KorvaneWindow::SaveSettings(QSettings& settings) const {
    for (int e = 0; e < EffectCount; ++e) settings.setValue(EffectKey(e), EffectChecks[e]->isChecked());
    for (const auto& [key, slider] : Sliders()) settings.setValue(key, slider->value());
    settings.setValue("Osc", Check1->isChecked());
    settings.setValue("Playing", playing_);
}

// The half is filled before anything is drawn. The counter lives in the text field itself, so text
// that is not a number reads as 0 and the next block shows 1.
void KorvaneWindow::NeedWavData(uint8_t* half, size_t length) {
    feed_.NeedWavData(half, length);
    Text1->setText(QString::number(Text1->text().toLongLong() + 1));
    // With "Osc" off, blocks are still counted and the pictures keep their last trace.
    if (!Check1->isChecked()) return;
    ScopeTrace trace;
    feed_.Trace(0, trace);
    Picture1->Show(trace);
    feed_.Trace(1, trace);
    Picture2->Show(trace);
}

// The player is released here but destroyed with the window: a block request
// that is waiting further up the stack still returns through it.
void KorvaneWindow::EndWithEmulator(std::function<bool()> emulatorRunning) {
    // Without this test, a window started with no emulator running would close at the first tick.
    if (!emulatorRunning()) return;
    // The function is captured by value, since the timer calls it long after this method has
    // returned.
    connect(emulatorCheck_, &QTimer::timeout, this, [this, emulatorRunning] {
        if (!emulatorRunning()) close();
    });
    emulatorCheck_->start(kEmulatorCheckMs);
}

// The user restoring the window takes it over from LUMIDRAX.
void KorvaneWindow::changeEvent(QEvent* event) {
    // A change to minimised leaves the check running. Once stopped it stays stopped, as minimising
    // the window again does not restart it.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) emulatorCheck_->stop();
    QWidget::changeEvent(event);
}

// The wait is aborted first, then the sound stops, then the player is released. Unlike Stop, this
// leaves playing_ alone, so settings saved after the close still record that sound was on.
void KorvaneWindow::closeEvent(QCloseEvent* event) {
    feed_.AbortWait();
    Player().SoundStop();
    Player().UninitializeSound();
    event->accept();
}

}  // namespace lumidrax::tonkavu

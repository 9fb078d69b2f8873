#include "companions/serial/UartWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/SerialBufferBox.h"
#include "gui/Translations.h"
#include "ipc/instance_lock.h"

namespace lumidrax::orvel {

namespace {

constexpr int kBridgeMs = 20, kPresenceMs = 5000, kBoxHeight = 100;
const QColor kGreen(0, 192, 0), kRed(224, 0, 0);

QLabel* Indicator(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setMinimumWidth(70);
    return label;
}

void SetIndicator(QLabel* label, bool green) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, green ? kGreen : kRed);
    label->setPalette(palette);
}

}  // namespace

bool IndicatorGreen(const QLabel* label) { return label->palette().color(QPalette::Window) == kGreen; }

// A fixed single border: a title and a close button, no minimise or maximise.
UartWindow::UartWindow(const std::string& device, const std::string& blockName, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      bridge_(port_, block_, blockName) {
    onEmulatorGone = [] { QCoreApplication::quit(); };
    setWindowTitle(kWindowCaption);
    auto* layout = new QVBoxLayout(this);
    const SerialBufferBoxes boxes = AddSerialBufferBoxes(layout, kBoxHeight, this);
    text1_ = boxes.out;
    text2_ = boxes.in;
    auto* row = new QHBoxLayout;
    txBuff_ = Indicator(tr("TX buff"), "TxBuff", this);
    rxBuff_ = Indicator(tr("RX buff"), "RxBuff", this);
    auto* ctrlC = new QPushButton("CTRL+C", this);
    ctrlC->setObjectName("Command1");
    ctrlC->setAutoDefault(false);
    row->addWidget(txBuff_);
    row->addWidget(rxBuff_);
    row->addStretch();
    row->addWidget(ctrlC);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Sized now: a window that its layout resizes while it is first shown
    // maps as a normal window, however minimised it was shown.
    layout->activate();
    SetIndicator(txBuff_, true);
    SetIndicator(rxBuff_, true);
    connect(ctrlC, &QPushButton::clicked, this, &UartWindow::SendCtrlC);

    // Without the port the program runs on; the handshake goes on regardless.
    const std::string message = port_.Open(device);
    if (!message.empty()) OpenMessage("PortMessage", QMessageBox::NoIcon, message);
    block_.CreateMap(blockName, kSerialBlockSize);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &QTimer::timeout, this, &UartWindow::BridgePass);
    timer1_->start(kBridgeMs);
    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    connect(timer2_, &QTimer::timeout, this, &UartWindow::PresenceCheck);
    timer2_->start(kPresenceMs);
}

UartWindow::~UartWindow() {
    port_.Close();
    if (block_.IsOpen()) block_.CloseMap();
}

void UartWindow::BridgePass() {
    BridgeResult pass;
    try {
        pass = bridge_.Pass();
    } catch (const MapperError& error) {
        // A block cut short by another program: the bridge stops, the
        // presence check goes on and ends the program with the emulator.
        timer1_->stop();
        block_.CloseMap();
        OpenMessage("LinkMessage", QMessageBox::Warning, LinkStoppedText(error, "LUMIDRAX"));
        return;
    }
    if (pass.skipped) return;  // the indicators and boxes keep the last pass's news
    SetIndicator(txBuff_, pass.txGreen);
    SetIndicator(rxBuff_, pass.rxGreen);
    if (!pass.sent.empty()) ShowSerialBytes(text1_, std::string(pass.sent.begin(), pass.sent.end()));
    if (!pass.received.empty()) ShowSerialBytes(text2_, std::string(pass.received.begin(), pass.received.end()));
}

void UartWindow::OpenMessage(const char* name, QMessageBox::Icon icon, const std::string& text) {
    auto* box = new QMessageBox(icon, kProgramTitle, TranslatedMessage(text), QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void UartWindow::PresenceCheck() {
    if (!CaptionRunning("LUMIDRAX")) onEmulatorGone();
}

void UartWindow::SendCtrlC() { bridge_.PortWrite({0x03, 0x0D}); }

}  // namespace lumidrax::orvel

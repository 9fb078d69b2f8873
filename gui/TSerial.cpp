/*
 * Shows the serial card's buffers and also drives the card: each timer tick pumps it and refreshes
 * the incoming box when Pump returns true. Closing the window stops the timer and showing it
 * starts the timer again.
 */
#include "gui/TSerial.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/serial.h"
#include "gui/SerialBufferBox.h"
#include "core/Machine.h"

namespace lumidrax {

namespace {

constexpr int kPumpMs = 20, kBoxHeight = 120;

}  // namespace

// A fixed single border: a title and a close button, no minimise or maximise.
TSerial::TSerial(Machine& machine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_(machine) {
    setWindowTitle("Serial Port");
    auto* layout = new QVBoxLayout(this);
    text1_ = SerialBufferBox("Text1", kBoxHeight, this);
    text2_ = SerialBufferBox("Text2", kBoxHeight, this);
    layout->addWidget(new QLabel("Buffer out:", this));
    layout->addWidget(text1_);
    layout->addWidget(new QLabel("Buffer in: ", this));
    layout->addWidget(text2_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &QTimer::timeout, this, &TSerial::Pump);
    // Pumping begins with construction, before the window is first shown.
    timer1_->start(kPumpMs);
}

void TSerial::Pump() {
    if (!m_.Serial().Pump()) return;
    // The box gets the whole queue each time, not just the new bytes.
    ShowSerialBytes(text2_, std::string(m_.Serial().RxQueue.begin(), m_.Serial().RxQueue.end()));
}

void TSerial::showEvent(QShowEvent* e) {
    // A running timer is left alone, since start would begin its interval again.
    if (!timer1_->isActive()) timer1_->start(kPumpMs);
    QWidget::showEvent(e);
}

void TSerial::closeEvent(QCloseEvent* e) {
    timer1_->stop();
    e->accept();
}

}  // namespace lumidrax

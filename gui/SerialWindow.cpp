#include "gui/SerialWindow.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/serial.h"
#include "core/Machine.h"
#include "gui/MachineController.h"
#include "machine/oem_text.h"
#include "gui/SerialBufferBox.h"

namespace lumidrax {

namespace {

constexpr int kPumpMs = 20, kBoxHeight = 120;
// The "Buffer in: " box holds between this many and twice as many of the
// receive queue's last bytes: several boxfuls to read back, and little to
// lay out, since a flood without line ends is one paragraph that the box
// lays out anew on every insert.
constexpr size_t kShownBytes = 1024;

}  // namespace

// A fixed single border: a title and a close button, no minimise or maximise.
SerialWindow::SerialWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller),
      m_(controller.machine()) {
    setObjectName("TSerial");
    setWindowTitle(tr("Serial Port"));
    auto* layout = new QVBoxLayout(this);
    const SerialBufferBoxes boxes = AddSerialBufferBoxes(layout, kBoxHeight, this);
    text1_ = boxes.out;
    text2_ = boxes.in;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &QTimer::timeout, this, &SerialWindow::Pump);
    timer1_->start(kPumpMs);
}

void SerialWindow::Pump() {
    const int received = controller_.PumpSerial();
    if (received > 0) ShowReceived(static_cast<size_t>(received));
}

// A chunk is appended to what the box shows.  Only when the box would grow
// past twice kShownBytes, or the Z80 has read into the bytes it shows, is it
// filled anew from the queue's tail.
void SerialWindow::ShowReceived(size_t fresh) {
    const auto& queue = m_.Serial().RxQueue;
    const bool shownStillQueued = queue.size() >= shownBytes_ + fresh;
    if (shownStillQueued && shownBytes_ + fresh <= 2 * kShownBytes) {
        const std::string shown =
            OemToUtf8(std::string(queue.end() - static_cast<std::ptrdiff_t>(fresh), queue.end()));
        text2_->moveCursor(QTextCursor::End);
        text2_->insertPlainText(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
        text2_->moveCursor(QTextCursor::End);
        shownBytes_ += fresh;
        return;
    }
    shownBytes_ = std::min(queue.size(), kShownBytes);
    ShowSerialBytes(text2_, std::string(queue.end() - static_cast<std::ptrdiff_t>(shownBytes_), queue.end()));
}

void SerialWindow::showEvent(QShowEvent* e) {
    if (!timer1_->isActive()) timer1_->start(kPumpMs);
    QWidget::showEvent(e);
}

void SerialWindow::closeEvent(QCloseEvent* e) {
    timer1_->stop();
    e->accept();
}

}  // namespace lumidrax

// SerialWindow: the serial window "Serial Port".  Its 20 ms timer is the serial
// card's pump (the controller's PumpSerial), so the pump runs from start-up on, the
// window shown or hidden.  Closing it stops the pump until the View menu's
// "Serial" shows it again; the queues keep their bytes meanwhile.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <cstddef>

class QPlainTextEdit;
class QTimer;

namespace lumidrax {

class Machine;
class MachineController;

class SerialWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SerialWindow)

   public:
    explicit SerialWindow(MachineController& controller, QWidget* parent = nullptr);

    // One pump pass; after a received chunk "Buffer in: " shows the receive
    // queue's last few kilobytes.
    void Pump();
    QPlainTextEdit* BufferOut() const { return text1_; }
    QPlainTextEdit* BufferIn() const { return text2_; }
    QTimer* PumpTimer() const { return timer1_; }

   protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

   private:
    void ShowReceived(size_t fresh);

    MachineController& controller_;
    const Machine& m_;
    QPlainTextEdit* text1_;  // "Buffer out:", stays empty
    QPlainTextEdit* text2_;  // "Buffer in: "
    QTimer* timer1_;
    size_t shownBytes_ = 0;  // the queue's last bytes that text2_ shows
};

}  // namespace lumidrax

// UartWindow: ORVELserial's window "ORVELUART".  It opens the serial port and
// the block when it loads, runs the bridge pass every 20 ms and looks for
// the emulator every 5 s: with no "LUMIDRAX" running the program ends.
//
// "Buffer out:" shows the last chunk sent to the port, "Buffer in: " the
// last chunk read from it; "TX buff" and "RX buff" are green when the last
// pass found TxData full and RxData free; "CTRL+C" sends 03h 0Dh.
#pragma once

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <string>

#include "cards/serial_bridge.h"
#include "platform/com_port.h"
#include "ipc/MMapper.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace lumidrax::orvel {

constexpr const char* kProgramTitle = "ORVELserial";
constexpr const char* kWindowCaption = "ORVELUART";

class UartWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(UartWindow)

   public:
    // Port set-up messages are shown; a mapper failure throws MapperError.
    explicit UartWindow(const std::string& device, const std::string& blockName = kSerialBlockName,
                     QWidget* parent = nullptr);
    ~UartWindow() override;

    void BridgePass();
    void PresenceCheck();
    void SendCtrlC();

    // What the presence check does without the emulator; by default the program ends.
    std::function<void()> onEmulatorGone;

    const ComPort& Port() const { return port_; }
    QPlainTextEdit* BufferOut() const { return text1_; }
    QPlainTextEdit* BufferIn() const { return text2_; }
    QLabel* TxBuff() const { return txBuff_; }
    QLabel* RxBuff() const { return rxBuff_; }
    QTimer* BridgeTimer() const { return timer1_; }
    QTimer* PresenceTimer() const { return timer2_; }

   private:
    // A message that does not hold the window up: the timers run while it is shown.
    void OpenMessage(const char* name, QMessageBox::Icon icon, const std::string& text);

    ComPort port_;
    MMapper block_;
    SerialBridge bridge_;
    QPlainTextEdit* text1_;
    QPlainTextEdit* text2_;
    QLabel* txBuff_;
    QLabel* rxBuff_;
    QTimer* timer1_;
    QTimer* timer2_;
};

// The indicator colours.
bool IndicatorGreen(const QLabel* label);

}  // namespace lumidrax::orvel

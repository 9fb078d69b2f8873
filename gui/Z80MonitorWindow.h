// Z80MonitorWindow: the Z80 monitor window "Z80mon".  It starts, stops and steps the
// processor, shows and edits every register, flag and interrupt setting,
// shows memory and the port latches, holds the two breakpoints and pokes
// bytes.  The views and entries are plain code (tools/monitor.h); this
// window only shows them and forwards clicks and keys.
//
// The window lives for the whole run, hidden at start-up; the View menu
// shows it and its close box only hides it again.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/monitor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

namespace lumidrax {

class Debugger;
class Machine;
class MachineController;

class Z80MonitorWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(Z80MonitorWindow)

   public:
    Z80MonitorWindow(MachineController& controller, Debugger& debugger, QWidget* parent = nullptr);
    ~Z80MonitorWindow() override;

    // Every view from the current state.
    void Redraw();
    // The executed-instructions box from the history of the run loop.
    void PrintLastOPS();
    // The buttons, through the controller.
    void Run();
    void Step();
    void Stop();
    void Int();  // "INT": only while interrupts are enabled
    void Nmi();
    void Reset();  // "RESET": processor and port latches; RAM keeps its contents
    // Red marks a stopped machine: the Stop button follows the controller's
    // started() and stopped(), whichever window ran or stopped it.
    bool StopIsRed() const { return stopRed_; }
    // The speed timer's tick (every 100 ms).
    void SpeedTick();
    // A symbol file's names into the listing and the address boxes; a
    // refused file is said in a message box.  The "Symbols..." button asks
    // for the file.
    void LoadSymbolFile(const std::string& file);

   protected:
    void closeEvent(QCloseEvent* e) override;

   private:
    struct Box {
        QLineEdit* edit;
        const std::string* text;  // its text in view_
    };
    QWidget* BuildRegisters();
    QWidget* BuildSixteenBit();
    QWidget* BuildSpecial();
    QWidget* BuildInterrupts();
    QWidget* BuildListing();
    QWidget* BuildViews();
    QWidget* BuildBreakpoints();
    QLineEdit* AddBox(const RegisterBox& entry, const std::string& viewText);
    QPushButton* AddButton(const char* caption, void (Z80MonitorWindow::*action)());
    QLabel* AddView(const char* name, int lines, int columns);
    void SetStopRed(bool red);
    void ChooseSymbolFile();
    void SymbolsChanged();

    MachineController& controller_;
    const Machine& m_;
    Debugger& debugger_;
    std::vector<Box> boxes_;
    QLabel* current_;
    QLabel* next_;
    QLabel* history_;
    QLabel* speed_;
    QLabel* memory_;
    QLabel* ports_;
    QLineEdit* instCount_;
    QLineEdit* clockCycles_;
    std::array<QLineEdit*, 8> accumulator_{};
    QWidget* pcBar_;
    QWidget* rBar_;
    QPushButton* stop_;
    QScrollBar* memoryScroll_;
    QScrollBar* portScroll_;
    QGroupBox* breakFrame_;
    QLineEdit* addressBreak_;
    QTimer* speedTimer_;
    MonitorView view_;
    int memoryStart_ = 0, portStart_ = 0;
    int64_t lastClockSample_ = 0;
    bool stopRed_ = false;
};

}  // namespace lumidrax

// PrinterWindow: the printer window "Printer".  It collects what the machine prints
// (Machine::printer.Text, code page 852) whether shown or not, lets the user
// edit it, and sends it to the PC's default printer.
#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QWidget>
#include <cstddef>

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTimer;

namespace lumidrax {

class Machine;
class MachineController;

// The font "terminal" at 9 points, or another fixed-pitch font at 9 points
// where no such font is installed.
QFont TerminalFont(bool bold);

class PrinterWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(PrinterWindow)

public:
    explicit PrinterWindow(MachineController& controller, QWidget* parent = nullptr);

    // Appends to the text what the machine printed since the last call, the
    // caret at the end.  A timer calls it.
    void Collect();
    // "Print": the whole text, one document, to the default printer.
    void Print();
    // The same onto any printer (a PDF file in tests).
    void PrintTo(QPrinter& printer) const;
    // "Clear".
    void Clear();
    QPlainTextEdit* Text() const { return text1_; }

private:
    MachineController& controller_;
    const Machine& m_;
    QPlainTextEdit* text1_;
    QPushButton* print_;
    QPushButton* clear_;
    QTimer* collectTimer_;
    size_t collected_ = 0;  // bytes of printer.Text already in the text
};

}  // namespace lumidrax

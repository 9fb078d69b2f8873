// AssemblerWindow: the assembler window "Assembler".  A source editor whose text the
// assembler (tools/assembler.h) turns straight into the machine's memory,
// the .asm files of the working folder, and a decimal/hexadecimal converter.
// The Help menu shows the assembler's commands over the right part.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lumidrax {

class Machine;
class MachineController;

class AssemblerWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(AssemblerWindow)

   public:
    explicit AssemblerWindow(MachineController& controller, QWidget* parent = nullptr);

    void Assemble();
    void Save();
    void RefreshFiles();
    void OpenFile(const std::string& name);  // a double-click in the file list
    void ToggleHelp();

    QPlainTextEdit* Editor() const { return editor_; }

   protected:
    void resizeEvent(QResizeEvent* e) override;

   private:
    void PlaceHelp();
    QPushButton* AddButton(const char* caption, std::function<void()> action);
    void ConvertCase(bool upper);

    MachineController& controller_;
    const Machine& m_;
    QPlainTextEdit* editor_;
    QLabel* size_;
    QListWidget* files_;  // File1
    QLineEdit* fileName_;
    QLineEdit* dec_;
    QLineEdit* hex_;
    QLabel* help_;
};

}  // namespace lumidrax

// GamepadWindow: "Gamepad", from the View menu.  It lists the pads found
// and sets each button and stick direction to a key of the TVC keyboard;
// "Open…" and "Save…" read and write the map's text form (BUTTON = KEY
// NAME lines, as lumidrax-headless --pad-map reads them).  While shown it
// reads the pads every 200 ms, so a pad plugged in while the machine is
// paused shows at once.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <string>

#include "machine/pad_map.h"

class QComboBox;
class QListWidget;
class QTimer;

namespace lumidrax {

class MachineController;

class GamepadWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(GamepadWindow)

   public:
    explicit GamepadWindow(MachineController& controller, QWidget* parent = nullptr);

    // The pads' list and the key choices from the controller's map.
    void Refresh();
    // The map from a file / into a file; an empty text, else what went wrong.
    std::string OpenMap(const std::string& file);
    std::string SaveMap(const std::string& file) const;

   protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

   private:
    void Choose(int input, int choice);
    void ShowChoices();
    void UseDefaults();
    void AskOpen();
    void AskSave();

    MachineController& controller_;
    QListWidget* pads_;
    std::array<QComboBox*, kPadInputCount> choices_{};
    QTimer* pollTimer_;
};

}  // namespace lumidrax

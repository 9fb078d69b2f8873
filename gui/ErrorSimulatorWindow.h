// ErrorSimulatorWindow: the error simulator window "Error simulation".  It holds the
// simulator (tools/error_sim.h), hooked into the machine while the window
// lives, and its controls set it: the eight bit boxes and
// the fault kind of the frame "Video RAM" with its "Enabled" box, and the
// bank wipes "U0" to "U3" of the frame "Sytem RAM".  The main window's
// redraw applies the faults.
#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <array>

#include "tools/error_sim.h"

class QCheckBox;
class QRadioButton;

namespace lumidrax {

class MachineController;

class ErrorSimulatorWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ErrorSimulatorWindow)

   public:
    explicit ErrorSimulatorWindow(MachineController& controller, QWidget* parent = nullptr);
    ~ErrorSimulatorWindow() override;
    const ErrorSimulator& Simulation() const { return sim_; }

   private:
    void BitsChanged();  // the fault mask from all eight boxes

    MachineController& controller_;
    ErrorSimulator sim_;
    std::array<QCheckBox*, 8> bits_{};
};

}  // namespace lumidrax

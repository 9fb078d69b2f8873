// ErrorSim: the error simulator window "Error simulation".  Its controls set
// the machine's ErrorSimulation (tools/error_sim.h): the eight bit boxes and
// the fault kind of the frame "Video RAM" with its "Enabled" box, and the
// bank wipes "U0" to "U3" of the frame "Sytem RAM".  The main window's
// redraw applies the faults.
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QRadioButton;

namespace lumidrax {

class Machine;

class ErrorSim : public QWidget {
   public:
    explicit ErrorSim(Machine& machine, QWidget* parent = nullptr);

   private:
    void BitsChanged();  // the fault mask from all eight boxes

    Machine& m_;
    std::array<QCheckBox*, 8> bits_{};
};

}  // namespace lumidrax

/*
 * Builds the controls of the fault simulator sim_, which the window owns and lends to the machine
 * through the controller. Each control takes its first state from sim_ and afterwards writes its
 * own field back at once, so there is no separate step to apply settings. The loan runs from the
 * constructor to the destructor, and the controller must outlive the window.
 */
#include "gui/ErrorSimulatorWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/MachineController.h"

namespace lumidrax {

ErrorSimulatorWindow::ErrorSimulatorWindow(MachineController& controller, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      controller_(controller) {
    setObjectName("ErrorSim");
    setWindowTitle(tr("Error simulation"));
    ErrorSimulator& sim = sim_;
    // The controller gets the address of the member itself, not of a copy, so what the controls
    // write later is seen through the same object.
    controller_.AttachFaults(&sim_);
    auto* layout = new QHBoxLayout(this);

    auto* video = new QGroupBox(tr("Video RAM"), this);
    auto* videoGrid = new QGridLayout(video);
    for (int b = 0; b < 8; ++b) {
        auto* box = new QCheckBox(tr("%1 bit").arg(b), video);
        box->setObjectName(QString("Check%1").arg(b));
        // The shift binds tighter than the mask, so this tests bit b: a FaultMask of 5 ticks boxes
        // 0 and 2.
        box->setChecked(sim.FaultMask >> b & 1);
        connect(box, &QCheckBox::clicked, this, &ErrorSimulatorWindow::BitsChanged);
        // Bit 7 lands in row 0 and bit 0 in row 7, which puts the highest bit on top.
        videoGrid->addWidget(box, 7 - b, 0);
        bits_[static_cast<size_t>(b)] = box;
    }
    const std::array<std::pair<const char*, VidFault>, 3> kinds = {
        {{"bit=0", VidFault::StuckAt0}, {"bit=1", VidFault::StuckAt1}, {QT_TR_NOOP("bit=Random"), VidFault::Random}}};
    for (int k = 0; k < 3; ++k) {
        const auto [caption, kind] = kinds[static_cast<size_t>(k)];
        auto* option = new QRadioButton(tr(caption), video);
        option->setObjectName(QString("Option%1").arg(k + 1));
        option->setChecked(sim.Kind == kind);
        // toggled comes from both the button that goes off and the one that goes on, and the test
        // on the flag lets just the new choice write Kind. kind = kind makes a copy, since C++17
        // does not let a lambda capture a structured binding by its plain name.
        connect(option, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
            if (on) sim_.Kind = kind;
        });
        videoGrid->addWidget(option, k, 1);
    }
    auto* enabled = new QCheckBox(tr("Enabled"), video);
    enabled->setObjectName("Enabled");
    enabled->setChecked(sim.Enabled);
    connect(enabled, &QCheckBox::toggled, this, [this](bool on) { sim_.Enabled = on; });
    videoGrid->addWidget(enabled, 4, 1);
    layout->addWidget(video);

    auto* system = new QGroupBox(tr("Sytem RAM"), this);
    auto* systemColumn = new QVBoxLayout(system);
    for (int bank = 0; bank < 4; ++bank) {
        auto* box = new QCheckBox(QString("U%1").arg(bank), system);
        box->setObjectName(QString("U%1").arg(bank));
        box->setChecked(sim.BankWipe[static_cast<size_t>(bank)]);
        connect(box, &QCheckBox::toggled, this,
                [this, bank](bool on) { sim_.BankWipe[static_cast<size_t>(bank)] = on; });
        systemColumn->addWidget(box);
    }
    systemColumn->addStretch();
    layout->addWidget(system);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The body of a destructor runs before the members are destroyed, so sim_ is still whole when the
// controller lets go of it.
ErrorSimulatorWindow::~ErrorSimulatorWindow() { controller_.DetachFaults(&sim_); }

// Builds the mask anew from all the boxes instead of flipping one bit, so it cannot drift from
// what is shown. Boxes 0 and 7 ticked give 1 + 128 = 129.
void ErrorSimulatorWindow::BitsChanged() {
    int mask = 0;
    for (int b = 0; b < 8; ++b)
        if (bits_[static_cast<size_t>(b)]->isChecked()) mask |= 1 << b;
    sim_.FaultMask = static_cast<uint8_t>(mask);
}

}  // namespace lumidrax

// SaaCardWindow: the SAA1099 card window "SAA1099P".  It shows the card's registers,
// the tone frequencies and an oscilloscope of the last rendered frame after
// each hand-over to tonkavu, counts the accepted interrupts per second,
// records the card's output, and lets the user set the registers by hand.
// Its 100 ms tick writes the controls into the registers whether or not
// "Manual setup" is ticked; without it the controls follow the registers.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <array>

#include "cards/saa1099.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace lumidrax {

class Machine;
class MachineController;
class ScopeView;

class SaaCardWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(SaaCardWindow)

   public:
    explicit SaaCardWindow(MachineController& controller, QWidget* parent = nullptr);
    ~SaaCardWindow() override;

    // After each hand-over: the registers into the controls (unless "Manual
    // setup"), the frequencies, the oscilloscope and the slot count.
    void SaaWindowRefresh();
    // The 100 ms timer: the controls into the registers.
    void SaaWindowTick();
    // The 1 s timer: the interrupts of the second that ended.
    void SecondTick();
    // A note key (0 = "C" ... 12 = the upper "C"): generator 0's octave and frequency.
    void NoteKey(int key);

    SaaControls Controls() const;
    void ShowControls(const SaaControls& controls);
    const QImage& Scope(bool right) const { return right ? scopeRight_ : scopeLeft_; }

   private:
    struct GeneratorControls {
        QSlider *L, *R, *Octave, *Freq;
        QLabel* Hz;
        QCheckBox *EnableFreq, *EnableNoise;
    };
    struct EnvelopeControls {
        QCheckBox *Enable, *ExternalClock, *ThreeBit, *InverseR;
        QSlider* Type;
    };
    void BuildFrame();
    void ManualSetupChanged();
    void ToggleRecord();
    void ShowRecordColour();
    void ShowInterruptCount();
    void DrawScope(bool right);

    MachineController& controller_;
    const Machine& m_;
    QCheckBox* manualSetup_;
    QPushButton* exit_;
    QFrame* frame_;
    std::array<GeneratorControls, kSaaChannels> generators_{};
    std::array<QSlider*, 2> noise_{};
    std::array<EnvelopeControls, 2> envelopes_{};
    QCheckBox* allOutEnable_;
    QCheckBox* reset_;
    QPushButton* record_;
    ScopeView* scopeLeftView_;
    ScopeView* scopeRightView_;
    QImage scopeLeft_, scopeRight_;
    QLabel* interruptCount_;  // accepted so far in this second
    QLabel* interruptRate_;   // accepted in the last full second
    QLabel* slotCount_;       // SaaSlotCount at the last hand-over
    QTimer* tick_;
    QTimer* second_;
};

}  // namespace lumidrax

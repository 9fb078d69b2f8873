// HardwareMonitorWindow: the hardware monitor window "HW Monitor".  Every 20 ms while it is
// visible it shows the paging, the video controller, palette, border and
// mode, the sound generator, the firmware's serial settings, the slot
// identification, the interrupt lines, the cassette motors and the floppy
// controller with its command log
// (tools/hw_monitor.h computes all of it).  Its three switches act even
// while it is hidden: "Int enable" and "Int enabled" are the options
// frameInterruptOn and soundInterruptOn, "Record" starts and finishes the recordings.
//
// The window lives for the whole run, hidden at start-up; the View menu
// shows it and its close box only hides it again.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include <array>
#include <vector>

#include "tools/hw_monitor.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QListWidget;
class QTimer;

namespace lumidrax {

class Machine;
class MachineController;

// A lamp on a caption: its text in the lamp's colour (the face colour: the default).
void ShowLamp(QLabel* label, Lamp lamp);
// A value box: its background in the colour 0x00RRGGBB, the text readable on it.
void ShowBoxColour(QLabel* box, uint32_t rgb);

class SoundGraph;

class HardwareMonitorWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(HardwareMonitorWindow)

   public:
    explicit HardwareMonitorWindow(MachineController& controller, QWidget* parent = nullptr);

    // The 20 ms timer's tick: the views, only while the window is visible.
    void Refresh();
    const HwMonitorView& View() const { return view_; }

   private:
    QGroupBox* BuildMemoryBank();
    QGroupBox* BuildCassette();
    QGroupBox* BuildCrt();
    QGroupBox* BuildColours();
    QGroupBox* BuildSound();
    QGroupBox* BuildSerial();
    QGroupBox* BuildSlotId();
    QGroupBox* BuildInterrupts();
    QGroupBox* BuildFloppy();
    QGroupBox* BuildDiskInfo();
    void ShowFloppyLog();
    void ShowDiskInfo();
    QLabel* AddBox(QGridLayout* grid, int row, int column, const char* name);
    QLabel* AddCaption(QGridLayout* grid, int row, int column, const char* text);
    QCheckBox* AddSwitch(const char* caption, const char* name, bool on);

    MachineController& controller_;
    const Machine& m_;
    HwMonitorView view_;
    QTimer* timer1_;
    std::array<std::vector<QLabel*>, 4> slotLabels_;
    std::array<QLabel*, 4> iom_{}, hbf_{}, vid_{};
    QLabel* extensionId_;
    QLabel* floppyRomId_;
    QLabel* casA_;
    QLabel* casB_;
    std::array<QLabel*, 18> crtc_{};
    QLabel* crtcCounter_;
    std::array<QLabel*, 4> palette_{};
    QLabel* border_;
    QLabel* mode_;
    QLabel* soundIt_;
    QLabel* pitch_;
    QLabel* hz_;
    QLabel* volume_;
    QLabel* outEnable_;
    QLabel* soundCounter_;
    bool counterSizeFixed_ = false;  // its size held once laid out
    QLabel* active_;
    QLabel* irq_;
    SoundGraph* graph_;
    QLabel* baud_;
    QLabel* dataBits_;
    QLabel* parity_;
    QLabel* oddEven_;
    QLabel* stopBits_;
    QLabel* serOk_;
    std::array<QLabel*, 4> slotId_{};
    std::array<QLabel*, 5> interrupts_{};
    QLabel* cursorIt_;
    std::array<QLabel*, 7> fd1793_{};
    struct DriveLamps {
        QLabel *letter, *motor, *head, *doubleDensity, *side, *track, *sector;
    };
    std::array<DriveLamps, 2> drives_{};
    std::array<QLabel*, 6> diskInfo_{};
    QListWidget* log_;
    size_t shownLogLines_ = 0;
    uint32_t shownLogClears_ = 0;
    uint32_t shownImageLoads_ = 0;
    QCheckBox* intEnable_;
    QCheckBox* intEnabled_;
    QCheckBox* record_;
};

}  // namespace lumidrax

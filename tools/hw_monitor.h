// What the hardware monitor "HW Monitor" shows, read from the machine: the
// paging, the cassette motors, the video controller, palette, border and
// mode, the sound generator, the firmware's serial settings, the slot
// identification and the interrupt lines.  The window only paints it.
//
// How to use (every 20 ms while the window is visible):
//   HwMonitorView view;           // keeps what a refresh may leave unchanged
//   ReadHwMonitor(m, view);
//   ... view.crtc[0], view.slotLabel[3], view.hz ...
#pragma once

#include <array>
#include <string>

#include "core/Machine.h"

namespace lumidrax {

// A label's colour: the window face, or a lamp.
enum class Lamp : uint8_t { Face, Black, Green, Red };

constexpr int kSoundGraphPoints = 441;
constexpr double kSoundGraphStep = 1 / 2.5;  // pixels from one point to the next

struct HwMonitorView {
    // "Memory Bank": the chosen label of each slot column (tools/bank_tools.h)
    // and the pages 0..3 of the IOM, HBF and VID rows.
    std::array<int, 4> slotLabel{};
    int iomPage = 0, hbfPage = 0, vidPage = 0;
    std::string floppyRomId;  // the first four bytes of the floppy card ROM
    std::string extensionId;  // C000h..C003h, refreshed only while slot 3 shows the extension
    // "CAS": motors A and B.
    bool motorA = false, motorB = false;
    // "CRT"
    std::array<std::string, 18> crtc;
    Lamp crtc10 = Lamp::Face, crtc8 = Lamp::Face;
    int crtcCounter = 0;  // cursor address, registers 14 and 15
    std::array<int, 4> palette{};
    std::array<uint32_t, 4> paletteColour{};  // 0x00RRGGBB
    int border = 0;
    uint32_t borderColour = 0;
    std::string mode;  // colours: "2", "4", "16"
    // "SOUND"
    int soundIt = 0;  // port 0x05, shown in "Sound IT" and " Out Enable"
    Lamp soundItLamp = Lamp::Face, outEnableLamp = Lamp::Face;
    int pitch = 0, hz = 0, volume = 0, counter = 0;
    Lamp active = Lamp::Green, irq = Lamp::Green;
    std::array<double, kSoundGraphPoints> playbackGraph{};  // y of each point
    std::array<double, kSoundGraphPoints> frameGraph{};
    // "Serial": an unknown baud code leaves the last baud rate standing.
    std::string baud;
    int dataBits = 7, parityCheck = 0, oddEven = 1, stopBits = 1;
    Lamp serOk = Lamp::Green;
    // "FDD": under "FD1793" the registers (kFd1793Captions), and drives A and
    // B, whose "Sector" box always shows 0.
    struct Drive {
        bool selected = false, motor = false, head = false, doubleDensity = false, side = false;
        int track = 0;
    };
    std::array<int, 7> fd1793{};
    std::array<Drive, 2> drives{};
    // "Slot ID": "RS232", "?", "Floppy", "Empty".
    std::array<const char*, 4> slotId{};
    // "INT": CSTL0..CSTL3 and CU/SO active (their bit of port 0x59 is 0), and "Cu/ha IT".
    std::array<bool, 5> interruptActive{};
    bool cursorInterrupt = false;
};

// The captions beside the eighteen CRTC register boxes, register 0 first.
extern const std::array<const char*, 18> kCrtcCaptions;
// "Status", "HWStat", "Command", "Parameterf", "Track", "Sector", "Data".
extern const std::array<const char*, 7> kFd1793Captions;
// The captions of the memory bank rows IOM, HBF and VID, page 0 first.
extern const std::array<const char*, 4> kIomLabels, kHbfLabels, kVidLabels;

void ReadHwMonitor(const Machine& m, HwMonitorView& view);

}  // namespace lumidrax

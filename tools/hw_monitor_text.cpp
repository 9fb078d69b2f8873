/*
 * Writes the hardware monitor's contents as indented plain text under headings. HwMonitorText
 * takes one snapshot with ReadHwMonitor and hands it to a function per section, all appending to
 * the same Text, so the order of the calls is the order of the output. The floppy section also
 * gets the machine, because the disk information and the controller log are not in the snapshot.
 */
#include "tools/hw_monitor_text.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "cards/floppy.h"
#include "tools/bank_tools.h"
#include "tools/hw_monitor.h"

namespace lumidrax {

namespace {

// Face leaves the switch and shares the final return, which also gives any value outside the enum
// a name.
const char* LampName(Lamp lamp) {
    switch (lamp) {
        case Lamp::Green: return "green";
        case Lamp::Red: return "red";
        case Lamp::Black: return "black";
        case Lamp::Face: break;
    }
    return "plain";
}

// An inactive state is Black rather than Face, so it prints as "black" and not "plain".
Lamp ActiveLamp(bool active) { return active ? Lamp::Green : Lamp::Black; }

std::string Colour(uint32_t rgb) {
    // Room for "#", six digits and the terminating zero; the mask below keeps the number to six
    // digits, so 00FF8000h prints as "#FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// Bytes shown as characters; what has no glyph as ".".
std::string Shown(const std::string& bytes) {
    std::string text;
    // The unsigned loop variable keeps bytes from 80h up positive when they are passed on.
    for (unsigned char ch : bytes) text += FdcShownCharacter(ch);
    return text;
}

// Collects the output: headings start at the margin and lines are indented by two spaces.
class Text {
   public:
    void Heading(const char* caption) { out_ += std::string(caption) + "\n"; }
    void Line(const std::string& line) { out_ += "  " + line + "\n"; }
    // Moves the text out, so call it once, after the last section.
    std::string Done() { return std::move(out_); }

   private:
    std::string out_;
};

// Takes every integer type, and a bool would land here too and print as 0 or 1; flags go through
// ActiveLamp first to print as a colour.
std::string Field(const char* caption, int64_t value) {
    return std::string(caption) + ": " + std::to_string(value);
}
// String literals and the label tables' const char* entries arrive here by conversion, so the
// pointer must not be null.
std::string Field(const char* caption, const std::string& value) {
    return std::string(caption) + ": " + value;
}
std::string Field(const char* caption, Lamp lamp) { return Field(caption, std::string(LampName(lamp))); }
// Numbered boxes beside their captions, one a line.
void NumberLines(Text& t, std::initializer_list<std::pair<const char*, int64_t>> boxes) {
    for (const auto& [caption, value] : boxes) t.Line(Field(caption, value));
}

// A box the window colours only now and then: its colour when it has one.
std::string Tinted(std::string text, Lamp lamp) {
    // With a green lamp "Sound IT: 48" becomes "Sound IT: 48 (green)"; a Face lamp adds nothing.
    return lamp == Lamp::Face ? text : text + " (" + LampName(lamp) + ")";
}

void MemoryBank(const HwMonitorView& v, Text& t) {
    t.Heading("Memory Bank");
    std::string slots;
    for (size_t s = 0; s < kBankColumns.size(); ++s) {
        if (s) slots += "  ";
        // slotLabel is an index into that column's labels, so slot 0 showing U0 prints "0: U0".
        // The temporary string behind c_str() lives until the whole statement ends, long enough
        // for Field to copy it.
        slots +=
            Field(std::to_string(s).c_str(), kBankColumns[s].labels[static_cast<size_t>(v.slotLabel[s])]);
    }
    t.Line(slots);
    // The three pages are two-bit values, so they always fit the four-entry label tables.
    t.Line(std::string(kIomLabels[v.iomPage]) + "  " + kHbfLabels[v.hbfPage] + "  " + kVidLabels[v.vidPage]);
    t.Line(Field("C000h", Shown(v.extensionId)) + "  " + Field("floppy ROM", Shown(v.floppyRomId)));
    t.Heading("CAS");
    t.Line(Field("A", ActiveLamp(v.motorA)) + "  " + Field("B", ActiveLamp(v.motorB)));
}

void Crt(const HwMonitorView& v, Text& t) {
    t.Heading("CRT");
    for (size_t r = 0; r < v.crtc.size(); ++r) {
        // Only registers 8 and 10 have a lamp in the view; the others pass Face and stay untinted.
        const Lamp lamp = r == 8 ? v.crtc8 : r == 10 ? v.crtc10 : Lamp::Face;
        t.Line(Tinted(v.crtc[r] + " " + kCrtcCaptions[r], lamp));
    }
    t.Line(std::to_string(v.crtcCounter) + " Counter");
    t.Heading("Palette");
    std::string palette;
    // The separator goes before every entry but the first, which leaves no trailing spaces; the
    // slot and interrupt rows do the same.
    for (size_t k = 0; k < v.palette.size(); ++k)
        palette += (k ? "  " : "") + std::to_string(v.palette[k]) + " (" + Colour(v.paletteColour[k]) + ")";
    t.Line(palette);
    t.Line(Field("Border", std::to_string(v.border) + " (" + Colour(v.borderColour) + ")") + "  " +
           Field("Mode", v.mode));
}

void SoundGenerator(const HwMonitorView& v, Text& t) {
    t.Heading("SOUND");
    // This line and "Out Enable" print the same whole port value and differ only in the lamp, bit
    // 5 here and bit 4 there: 48 (30h) turns both green.
    t.Line(Tinted(Field("Sound IT", v.soundIt), v.soundItLamp));
    NumberLines(t, {{"Pitch", v.pitch}, {"Hz", v.hz}, {"Volume", v.volume}});
    t.Line(Tinted(Field("Out Enable", v.soundIt), v.outEnableLamp));
    t.Line(Field("Counter", v.counter));
    t.Line(Field("ACTIVE", v.active) + "  " + Field("IRQ", v.irq));
}

void Serial(const HwMonitorView& v, Text& t) {
    t.Heading("Serial");
    // Empty when the firmware's baud code is outside the known nine, because the view is new for
    // every text and has no earlier rate to keep.
    t.Line(Field("baud", v.baud));
    NumberLines(t, {{"data bit", v.dataBits},
                    {"parity check", v.parityCheck},
                    {"odd/even", v.oddEven},
                    {"stop bit", v.stopBits}});
    t.Line(Field("SER_OK", v.serOk));
}

void SlotsAndInterrupts(const HwMonitorView& v, Text& t) {
    t.Heading("Slot ID");
    std::string slots;
    // The slotId pointers start as null and are set by ReadHwMonitor, which therefore has to run
    // before this.
    for (size_t s = 0; s < v.slotId.size(); ++s)
        slots += (s ? "  " : "") + Field(std::to_string(s).c_str(), v.slotId[s]);
    t.Line(slots);
    t.Heading("INT");
    // One name per entry of interruptActive, bit 0 of the port first; the two must keep the same
    // length and order.
    constexpr const char* kLines[5] = {"CSTL0", "CSTL1", "CSTL2", "CSTL3", "CU/SO"};
    std::string lines;
    for (size_t k = 0; k < v.interruptActive.size(); ++k)
        lines += (k ? "  " : "") + Field(kLines[k], ActiveLamp(v.interruptActive[k]));
    t.Line(lines);
    t.Line(Field("Cu/ha IT", ActiveLamp(v.cursorInterrupt)));
}

void Floppy(const Machine& m, const HwMonitorView& v, Text& t) {
    t.Heading("FDD");
    for (size_t d = 0; d < v.drives.size(); ++d) {
        const HwMonitorView::Drive& drive = v.drives[d];
        const char* letter = d == 0 ? "A" : "B";
        t.Line(Field(letter, ActiveLamp(drive.selected)) + "  " + Field("M", ActiveLamp(drive.motor)) + "  " +
               Field("H", ActiveLamp(drive.head)) + "  " + Field("DD", ActiveLamp(drive.doubleDensity)) +
               "  " + Field("SS", ActiveLamp(drive.side)) + "  " + Field("Track", drive.track) + "  " +
               Field("Sector", 0));
    }
    // A line rather than a heading, so the registers stay part of the "FDD" section.
    t.Line("FD1793");
    for (size_t k = 0; k < v.fd1793.size(); ++k) t.Line(Field(kFd1793Captions[k], v.fd1793[k]));
    t.Heading("Disk info");
    if (m.Floppy().DiskImageLoads != 0) {  // before the first image the boxes stay empty
        const FdcBootInfo info = m.Floppy().BootInfo();
        t.Line(Field("Creator", info.creator));
        NumberLines(t, {{"Sector Size", info.sectorSize},
                        {"TotalSector", info.totalSector},
                        {"Media", info.media},
                        {"SecPerTrack", info.secPerTrack},
                        {"Heads", info.heads}});
    }
    // Outside the test above, so the log is printed even when no image has been loaded.
    for (size_t k = 0; k < m.Floppy().Log.Size(); ++k) t.Line(m.Floppy().Log.Line(k));
}

}  // namespace

std::string HwMonitorText(const Machine& m) {
    // A new view for each call makes the text depend on the machine's present state alone. The
    // extension's identification is therefore blank unless port 0x02 is 192 or more at this
    // moment.
    HwMonitorView view;
    ReadHwMonitor(m, view);
    Text t;
    MemoryBank(view, t);
    SlotsAndInterrupts(view, t);
    Crt(view, t);
    Floppy(m, view, t);
    SoundGenerator(view, t);
    Serial(view, t);
    return t.Done();
}

}  // namespace lumidrax

/*
 * Turns the machine's ports, CRTC registers, memory, sound and floppy state into the plain values
 * of a HwMonitorView. ReadHwMonitor runs one reader per area, and each fills its own fields, so
 * their order does not matter. The machine is only read, through a const reference. The baud rate
 * and the extension's identification are written only under a condition, so a caller that
 * refreshes repeatedly should pass the same view each time to keep their last values.
 */
#include "tools/hw_monitor.h"

#include "cards/floppy.h"
#include "core/palette.h"
#include "core/text.h"
#include "core/wav_file.h"
#include "tools/bank_tools.h"

namespace lumidrax {

// Indexed by register number, in step with HwMonitorView::crtc.
const std::array<const char*, 18> kCrtcCaptions = {
    "char\\col-1",  "char\\col*", "H sync-1",  "HV width",   "rows\\screen", "additional",
    "row\\screen*", "V sync-1",   "interlace", "row\\chrow", "Cursor IT",    "---",
    "H memory",     "L memory",   "H cursor",  "L cursor",   "H pen",        "L pen",
};
const std::array<const char*, 7> kFd1793Captions = {"Status", "HWStat", "Command", "Parameterf",
                                                    "Track",  "Sector", "Data"};
const std::array<const char*, 4> kIomLabels = {"IOM0", "IOM1", "IOM2", "IOM3"};
const std::array<const char*, 4> kHbfLabels = {"HBF0", "HBF1", "HBF2", "HBF3"};
const std::array<const char*, 4> kVidLabels = {"VID0", "VID1", "VID2", "VID3"};

namespace {

// Indexed by the low two bits of port 0x06; values 2 and 3 both read "16".
constexpr const char* kModeColours[4] = {"2", "4", "16", "16"};
constexpr const char* kBaudRates[9] = {"110", "150", "300", "600", "1200", "2400", "4800", "9600", "19200"};
constexpr const char* kSlotCards[4] = {"RS232", "?", "Floppy", "Empty"};
constexpr uint8_t kSilence = 128;

// Firmware variables in RAM bank U0.
constexpr int kSoundActive = 0x0B14, kSoundIrq = 0x0B15;
constexpr int kSerialBaud = 0x0B69, kSerialFormat = 0x0B6A, kSerialBusy = 0x0B71;
constexpr int kFloppyRomStart = 0x38000;

// For firmware flags, where any nonzero byte counts as busy.
Lamp BusyLamp(uint8_t flag) { return flag ? Lamp::Red : Lamp::Green; }
Lamp BitLamp(int value, int bit) { return (value >> bit) & 1 ? Lamp::Green : Lamp::Face; }

void ReadBanks(const Machine& m, HwMonitorView& v) {
    const int p2 = m.IoPorts[0x02];
    for (size_t slot = 0; slot < kBankColumns.size(); ++slot)
        v.slotLabel[slot] = BankLabelFor(kBankColumns[slot], p2);
    v.iomPage = m.IoPorts[0x03] >> 6;
    v.hbfPage = (m.IoPorts[0x18] & 0x30) >> 4;
    v.vidPage = (m.IoPorts[0x0F] & 0x30) >> 4;
    // Taken straight from the memory image, so it does not depend on the paging; the image must
    // reach past 0x38003.
    v.floppyRomId.assign(m.MemoryImage.begin() + kFloppyRomStart,
                         m.MemoryImage.begin() + kFloppyRomStart + 4);
    // From 192 up both top bits of the port are set, the only case in which C000h is read here.
    // The read goes through the page map, unlike the floppy ROM's above.
    if (p2 >= 192) {
        v.extensionId.clear();
        for (int a = 0xC000; a < 0xC004; ++a) v.extensionId += static_cast<char>(m.ReadMemory(a));
    }
}

void ReadVideo(const Machine& m, HwMonitorView& v) {
    for (size_t r = 0; r < v.crtc.size(); ++r) v.crtc[r] = HexByte(m.CrtcRegs[r]);
    // Green needs bits 5 and 6 both clear, while the cursor interrupt in ReadHwMonitor looks at
    // bit 5 alone.
    v.crtc10 = (m.CrtcRegs[10] & 0x60) == 0 ? Lamp::Green : Lamp::Face;
    v.crtc8 = (m.CrtcRegs[8] & 1) ? Lamp::Green : Lamp::Face;
    // Register 14 is the high byte: 1 and 44 give 300.
    v.crtcCounter = m.CrtcRegs[14] * 256 + m.CrtcRegs[15];
    for (size_t k = 0; k < v.palette.size(); ++k) {
        v.palette[k] = m.IoPorts[0x60 + k];
        v.paletteColour[k] = PaletteColour(v.palette[k]);
    }
    v.border = BorderColourIndex(m.IoPorts[0x00]);
    v.borderColour = kColours16[v.border];
    v.mode = kModeColours[m.IoPorts[0x06] & 3];
}

void ReadSound(const Machine& m, HwMonitorView& v) {
    const int p5 = m.IoPorts[0x05];
    v.soundIt = p5;
    v.soundItLamp = BitLamp(p5, 5);
    v.outEnableLamp = BitLamp(p5, 4);
    // Twelve bits, the upper four from port 0x05: 0Eh and 00h give 3584.
    v.pitch = (p5 & 0x0F) * 256 + m.IoPorts[0x04];
    // The pitch is at most 4095, so the divisor is never below 1. A pitch of 3584 leaves 512, and
    // 381.47 is cut to 381.
    v.hz = static_cast<int>(195312.5 / (4096 - v.pitch));
    v.volume = (m.IoPorts[0x06] >> 2) & 0x0F;
    v.counter = m.sound.ItCountdown;
    v.active = BusyLamp(m.MemoryImage[kSoundActive]);
    v.irq = BusyLamp(m.MemoryImage[kSoundIrq]);
    const auto& playback = m.sound.LoopBuffer;
    for (size_t i = 0; i < kSoundGraphPoints; ++i) {
        // The loop buffer begins with a WAV header, which is skipped; points past its end are
        // drawn as silence.
        const size_t at = kWavHeaderSize + i;
        const int s = at < playback.size() ? playback[at] : kSilence;
        // Subtracting puts larger samples higher in the graph, since y grows downwards: 128 gives
        // about 19.7, 0 gives 38.
        v.playbackGraph[i] = 38 - s / 7.0;
        v.frameGraph[i] = 23 - m.sound.FrameBuffer[i] / 7.0;
    }
}

void ReadSerial(const Machine& m, HwMonitorView& v) {
    const int baud = m.MemoryImage[kSerialBaud];
    // The check also keeps the index inside the nine rates; code 7 is "9600".
    if (baud < 9) v.baud = kBaudRates[baud];
    // A format byte of 84h reads as 8 data bits, no parity check, odd/even 1 and 2 stop bits; bit
    // 5 is inverted.
    const int format = m.MemoryImage[kSerialFormat];
    v.dataBits = (format & 0x04) ? 8 : 7;
    v.parityCheck = (format & 0x10) ? 1 : 0;
    v.oddEven = (format & 0x20) ? 0 : 1;
    v.stopBits = (format & 0x80) ? 2 : 1;
    v.serOk = BusyLamp(m.MemoryImage[kSerialBusy]);
}

void ReadFloppy(const Machine& m, HwMonitorView& v) {
    // The order must match kFd1793Captions, which labels these values by index.
    v.fd1793 = {m.Floppy().Status, m.Floppy().HwStatus, m.Floppy().Command, m.Floppy().Parameter, m.Floppy().Track, m.Floppy().Sector, m.Floppy().Data};
    for (size_t d = 0; d < v.drives.size(); ++d) {
        HwMonitorView::Drive& drive = v.drives[d];
        drive.selected = m.Floppy().SelectedDrive == static_cast<int>(d);
        drive.motor = m.Floppy().DriveMotor[d];
        drive.head = m.Floppy().DriveHeadLoad[d];
        drive.doubleDensity = m.Floppy().DriveDoubleDensity[d];
        drive.side = m.Floppy().DriveSide[d];
        drive.track = m.Floppy().DriveTrack[d];
    }
}

}  // namespace

void ReadHwMonitor(const Machine& m, HwMonitorView& v) {
    ReadBanks(m, v);
    v.motorA = m.IoPorts[0x05] & 0x40;
    v.motorB = m.IoPorts[0x05] & 0x80;
    ReadFloppy(m, v);
    ReadVideo(m, v);
    ReadSound(m, v);
    ReadSerial(m, v);
    // Two bits per slot, slot 0 lowest: EFh gives "Floppy" for slot 2 and "Empty" for the other
    // three.
    const int cards = m.CardIdentification();
    for (size_t slot = 0; slot < v.slotId.size(); ++slot)
        v.slotId[slot] = kSlotCards[(cards >> (2 * slot)) & 3];
    for (size_t bit = 0; bit < v.interruptActive.size(); ++bit)
        v.interruptActive[bit] = !((m.IoPorts[0x59] >> bit) & 1);
    v.cursorInterrupt = !(m.CrtcRegs[10] & 0x20);
}

}  // namespace lumidrax

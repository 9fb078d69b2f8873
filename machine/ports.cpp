// The I/O port map: every IN and OUT of the Z80 ends here.
//
// Port 0x59 is the interrupt-status latch; a 0 bit is a pending request.
// Bits 0-3 belong to the expansion slots (an OUT to 0x58-0x5B or their
// mirrors 0x5C-0x5F sets one of them), bit 4 is the cursor/sound interrupt:
// cleared by the 50 Hz frame interrupt and by the sound generator's timer
// (both in the run loop), set again when the program writes port 0x07.
// Bits 5-7 are inputs, refreshed at every IN from 0x59.
//
// Ports of the cards (floppy, serial, SAA1099, printer, tape) call the
// card's entry point; everything else is a latch in IoPorts.  An access to a
// port the machine does not decode is latched (OUT) and logged.
#include "core/Machine.h"

namespace lumidrax {

namespace {
// The log is cleared, before appending, once it holds more lines than this.
constexpr size_t kWriteLogLimit = 35;
constexpr size_t kReadLogLimit = 100;
constexpr int kLineFeed = 10;
}  // namespace

void Machine::LogUnmappedPort(char direction, int port) {
    const size_t limit = direction == 'W' ? kWriteLogLimit : kReadLogLimit;
    if (UnmappedPortLog.size() > limit) UnmappedPortLog.clear();
    UnmappedPortLog.push_back(direction + std::to_string(port));
}

// The sound generator's 12-bit pitch counter overflows every 16 x (4096 - pitch)
// T-states: 16 at pitch 0xFFF, 65,536 at pitch 0.
void Machine::RestartSoundTimer() {
    SoundItCountdown = 16 * (4096 - (IoPorts[0x05] & 0x0F) * 256 - IoPorts[0x04]);
}

void Machine::WritePort(int port, const int& value) {
    port &= 0xFF;
    const auto v = static_cast<uint8_t>(value);
    switch (port) {
        case 0x00:
            BorderSet(v);
            IoPorts[port] = v;
            return;
        case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x0F: case 0x18: case 0x21: case 0xA0:
        case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67:
        case 0x68: case 0x69: case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6E: case 0x6F:
            IoPorts[port] = v;
            return;
        case 0x06:
            WritePort06(v);
            return;
        case 0x07:
            IoPorts[0x59] |= 0x10;
            return;
        case 0x0C: case 0x0D: case 0x0E:
            FdcWrite(0, v);  // mirrors of the command register, not latched
            return;
        case 0x10: case 0x11: case 0x12: case 0x13: case 0x14:
            FdcWrite(port - 0x10, v);
            return;
        case 0x20:
            SerialDataWrite(v);
            return;
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
            TapeOutputEdge();
            return;
        case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
            IoPorts[0x59] |= static_cast<uint8_t>(1 << (port & 3));
            return;
        case 0x70: case 0x72: case 0x74: case 0x76:
            IoPorts[port] = v;
            CrtcRegs[18] = v & 0x1F;
            return;
        case 0x71: case 0x73: case 0x75: case 0x77: {
            // Registers 16 and 17 (light pen) and the unused 18-31 are read-only;
            // register 14 (cursor address high) has four bits.
            const int r = CrtcRegs[18];
            if (r > 15) return;
            CrtcRegs[r] = r == 14 ? (v & 0x0F) : v;
            return;
        }
        case 0xFE: case 0xFF:
            SaaWrite(port, v);
            return;
        default:
            IoPorts[port] = v;
            LogUnmappedPort('W', port);
            return;
    }
}

// Port 0x06: bit 7 low strobes the printer, bits 2-5 are the sound level,
// bits 0-1 the video mode.
void Machine::WritePort06(uint8_t v) {
    if (!(v & 0x80)) {
        int printed = IoPorts[0x01];
        const bool lineFeed = printed == kLineFeed;
        IoPorts[0x59] &= ~0x80;  // printer busy until the next IN from 0x59
        Senddata(printed);
        if (!PrinterSoundRunning) {
            PrinterSoundStart();
            PrinterSoundRunning = true;
        }
        if (lineFeed) PrinterSoundRunning = false;
    }
    IoPorts[0x06] = v;
    DropSoundLevel(16 + ((v >> 1) & 0x1E));  // level 2 x volume
}

uint8_t Machine::ReadPort(int port) {
    port &= 0xFF;
    switch (port) {
        case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
        case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x18: case 0xA0: case 0xFE: case 0xFF:
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
        case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67:
        case 0x68: case 0x69: case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6E: case 0x6F:
        case 0x70: case 0x72: case 0x74: case 0x76:
            return 0xFF;
        case 0x10: case 0x11: case 0x12: case 0x13: case 0x14:
            return FdcRead(port - 0x10);
        case 0x20:
            return SerialDataRead();
        case 0x21:
            return SerialStatusRead();
        case 0x58: case 0x5C:
            return static_cast<uint8_t>(255 - KeyMatrix[IoPorts[0x03] & 0x0F]);
        case 0x59: case 0x5D: {
            int s = IoPorts[0x59];
            s = ScreenBW ? (s & ~0x40) : (s | 0x40);
            s |= 0x80;
            s = TapeInputLevel() ? (s | 0x20) : (s & ~0x20);
            IoPorts[0x59] = static_cast<uint8_t>(s);
            return IoPorts[0x59];
        }
        case 0x5A: case 0x5E:
            return IoCard0Floppy ? 0xF2 : 0xF3;
        case 0x5B: case 0x5F:
            RestartSoundTimer();
            return 0xFF;
        case 0x71: case 0x73: case 0x75: case 0x77: {
            // Only the address registers 12-17 read back; the rest read as an open bus.
            const int r = CrtcRegs[18];
            return (r >= 12 && r <= 17) ? static_cast<uint8_t>(CrtcRegs[r]) : 0xFF;
        }
        default:
            LogUnmappedPort('R', port);
            return 0xFF;
    }
}

}  // namespace lumidrax

// The I/O port map: every IN and OUT of the Z80 ends here.
//
// Port 0x59 is the interrupt-status latch; a 0 bit is a pending request.
// Bit 4 is cleared by the 50 Hz frame interrupt and by the sound
// generator's interrupt, and set again when the program writes port 0x07.
#include "core/Machine.h"

namespace lumidrax {

namespace {
constexpr size_t kWriteLogLimit = 35;
constexpr size_t kReadLogLimit = 100;
}  // namespace

void Machine::LogUnmappedPort(char direction, int port) {
    const size_t limit = direction == 'W' ? kWriteLogLimit : kReadLogLimit;
    if (UnmappedPortLog.size() > limit) UnmappedPortLog.clear();
    UnmappedPortLog.push_back(direction + std::to_string(port));
}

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
            IoPorts[port] = v;
            return;
        case 0x06:
            WritePort06(v);
            return;
        case 0x07:
            IoPorts[0x59] |= 0x10;
            return;
        case 0x0C: case 0x0D: case 0x0E:
            FdcWrite(0, v);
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
            const int r = CrtcRegs[18];
            if (r > 15) return;
            CrtcRegs[r] = r == 14 ? (v & 0x0F) : v;
            return;
        }
        case 0xFE: case 0xFF:
            SaaWrite(port, v);
            return;
        default:
            if (port >= 0x60 && port <= 0x6F) {
                IoPorts[port] = v;
                return;
            }
            IoPorts[port] = v;
            LogUnmappedPort('W', port);
            return;
    }
}

void Machine::WritePort06(uint8_t v) {
    if (!(v & 0x80)) {
        // Printer strobe: the byte latched at port 0x01 goes to the printer.
        int printed = IoPorts[0x01];
        IoPorts[0x59] &= ~0x80;
        Senddata(printed);
    }
    IoPorts[0x06] = v;
    int index = TStates / 142;
    if (index < 0) index = 0;
    if (index > 440) {
        host.ShowMessage("hiba hang", kAppTitle, MsgIcon::None, MsgButtons::Ok);
        index = 440;
    }
    SoundFrameBuffer[index] = static_cast<uint8_t>(16 + ((v >> 1) & 0x1E));
}

uint8_t Machine::ReadPort(int port) {
    port &= 0xFF;
    switch (port) {
        case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
        case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x18: case 0xA0: case 0xFE: case 0xFF:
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
            const int r = CrtcRegs[18];
            return (r >= 12 && r <= 17) ? static_cast<uint8_t>(CrtcRegs[r]) : 0xFF;
        }
        default:
            if ((port >= 0x50 && port <= 0x57) || (port >= 0x60 && port <= 0x6F)) return 0xFF;
            LogUnmappedPort('R', port);
            return 0xFF;
    }
}

}  // namespace lumidrax

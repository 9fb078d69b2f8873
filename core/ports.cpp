// The I/O port map: every IN and OUT of the Z80 ends here.
//
// Port 0x59 is the interrupt-status latch; a 0 bit is a pending request.
// Bits 0-3 belong to the expansion slots (an OUT to 0x58-0x5B or their
// mirrors 0x5C-0x5F sets one of them), bit 4 is the cursor/sound interrupt:
// cleared by the 50 Hz frame interrupt and by the sound generator's timer
// (both in the run loop), set again when the program writes port 0x07.
// Bits 5-7 are inputs, refreshed at every IN from 0x59.
//
// The map is a table of what an OUT and an IN do at each port; the ports
// of the cards (floppy, serial, SAA1099) go to the card in their slot.  An
// access to a port the machine does not decode is latched (OUT) and logged.
#include <array>

#include "core/Machine.h"

namespace lumidrax {

namespace {

enum class PortWrite : uint8_t {
    Unmapped,  // latch, then log
    Latch,
    Border,       // the border colour, then latch
    Port06,       // printer strobe, sound level, video mode
    Acknowledge,  // set bit 4 of the interrupt status; not latched
    Card,         // the card in the port's slot; not latched
    TapeEdge,       // value ignored, not latched
    SlotInterrupt,  // set bit (port AND 3) of the interrupt status
    CrtcSelect,     // latch, select a CRTC register
    CrtcData,
};

enum class PortRead : uint8_t {
    Unmapped,  // 0xFF, then log
    Open,      // 0xFF
    Card,      // the card in the port's slot; 0xFF from an empty slot
    Keyboard,
    InterruptStatus,
    CardId,
    SoundTimer,  // restart the sound-interrupt timer; 0xFF
    CrtcData,
};

struct PortRange {
    int first, last;
    PortWrite write;
    PortRead read;
    int slot = 0;  // of a card's port
};

// Every port the machine decodes; mirrors are listed with their base port.
constexpr PortRange kPortMap[] = {
    {0x00, 0x00, PortWrite::Border, PortRead::Open},
    {0x01, 0x05, PortWrite::Latch, PortRead::Open},  // printer data, paging, row, pitch, sound control
    {0x06, 0x06, PortWrite::Port06, PortRead::Open},
    {0x07, 0x07, PortWrite::Acknowledge, PortRead::Open},
    {0x0C, 0x0E, PortWrite::Card, PortRead::Open, kFloppySlot},  // the floppy's command register
    {0x0F, 0x0F, PortWrite::Latch, PortRead::Open},  // video pages
    {0x10, 0x14, PortWrite::Card, PortRead::Card, kFloppySlot},
    {0x18, 0x18, PortWrite::Latch, PortRead::Open},  // floppy card ROM page
    {0x20, 0x20, PortWrite::Card, PortRead::Card, kSerialSlot},
    {0x21, 0x21, PortWrite::Latch, PortRead::Card, kSerialSlot},  // serial control latched, status read
    {0x50, 0x57, PortWrite::TapeEdge, PortRead::Open},
    {0x58, 0x58, PortWrite::SlotInterrupt, PortRead::Keyboard},
    {0x59, 0x59, PortWrite::SlotInterrupt, PortRead::InterruptStatus},
    {0x5A, 0x5A, PortWrite::SlotInterrupt, PortRead::CardId},
    {0x5B, 0x5B, PortWrite::SlotInterrupt, PortRead::SoundTimer},
    {0x5C, 0x5C, PortWrite::SlotInterrupt, PortRead::Keyboard},
    {0x5D, 0x5D, PortWrite::SlotInterrupt, PortRead::InterruptStatus},
    {0x5E, 0x5E, PortWrite::SlotInterrupt, PortRead::CardId},
    {0x5F, 0x5F, PortWrite::SlotInterrupt, PortRead::SoundTimer},
    {0x60, 0x6F, PortWrite::Latch, PortRead::Open},  // 0x60-0x63: palette
    {0x70, 0x70, PortWrite::CrtcSelect, PortRead::Open},
    {0x71, 0x71, PortWrite::CrtcData, PortRead::CrtcData},
    {0x72, 0x72, PortWrite::CrtcSelect, PortRead::Open},
    {0x73, 0x73, PortWrite::CrtcData, PortRead::CrtcData},
    {0x74, 0x74, PortWrite::CrtcSelect, PortRead::Open},
    {0x75, 0x75, PortWrite::CrtcData, PortRead::CrtcData},
    {0x76, 0x76, PortWrite::CrtcSelect, PortRead::Open},
    {0x77, 0x77, PortWrite::CrtcData, PortRead::CrtcData},
    {0xA0, 0xA0, PortWrite::Latch, PortRead::Open},  // MEX4MB page
    {0xFE, 0xFF, PortWrite::Card, PortRead::Open, kSaaSlot},
};

struct PortTables {
    std::array<PortWrite, 256> write{};
    std::array<PortRead, 256> read{};
    std::array<uint8_t, 256> slot{};
};

constexpr PortTables MakePortTables() {
    PortTables t{};
    for (const PortRange& r : kPortMap) {
        for (int port = r.first; port <= r.last; ++port) {
            t.write[port] = r.write;
            t.read[port] = r.read;
            t.slot[port] = static_cast<uint8_t>(r.slot);
        }
    }
    return t;
}
constexpr PortTables kPorts = MakePortTables();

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

void Machine::WritePort(int port, const int& value) {
    port &= 0xFF;
    const auto v = static_cast<uint8_t>(value);
    switch (kPorts.write[port]) {
        case PortWrite::Unmapped:
            IoPorts[port] = v;
            LogUnmappedPort('W', port);
            return;
        case PortWrite::Latch: IoPorts[port] = v; return;
        case PortWrite::Border:
            video.SetBorder(v, TStates);
            IoPorts[port] = v;
            return;
        case PortWrite::Port06: WritePort06(v); return;
        case PortWrite::Acknowledge: IoPorts[0x59] |= 0x10; return;
        case PortWrite::Card:
            if (Card* card = Slots[kPorts.slot[port]].get()) card->Out(port, v);
            return;
        case PortWrite::TapeEdge:
            if (const int slotValue = tape.OutputEdge(TStates)) sound.DropLevel(TStates, slotValue, host);
            return;
        case PortWrite::SlotInterrupt: IoPorts[0x59] |= static_cast<uint8_t>(1 << (port & 3)); return;
        case PortWrite::CrtcSelect:
            IoPorts[port] = v;
            CrtcRegs[18] = v & 0x1F;
            return;
        case PortWrite::CrtcData: {
            // Registers 16 and 17 (light pen) and the unused 18-31 are read-only;
            // register 14 (cursor address high) has four bits.
            const int r = CrtcRegs[18];
            if (r > 15) return;
            CrtcRegs[r] = r == 14 ? (v & 0x0F) : v;
            return;
        }
    }
}

// Port 0x06: bit 7 low strobes the printer, bits 2-5 are the sound level,
// bits 0-1 the video mode.
void Machine::WritePort06(uint8_t v) {
    if (!(v & 0x80)) {
        const int printed = IoPorts[0x01];
        const bool lineFeed = printed == kLineFeed;
        IoPorts[0x59] &= ~0x80;  // printer busy until the next IN from 0x59
        printer.Strobe(printed);
        if (!sound.PrinterSoundRunning) {
            sound.PrinterSoundStart(host);
            sound.PrinterSoundRunning = true;
        }
        if (lineFeed) sound.PrinterSoundRunning = false;
    }
    IoPorts[0x06] = v;
    sound.DropLevel(TStates, 16 + ((v >> 1) & 0x1E), host);  // level 2 x volume
}

// The floppy card shows itself only while "I/O card 0: Floppy" is marked,
// the mark that also fits its ROM; an empty slot shows kNoCardId.
uint8_t Machine::CardIdentification() const {
    int id = 0;
    for (int slot = 3; slot >= 0; --slot) {
        const Card* card = Slots[slot].get();
        const bool shown = card && (slot != kFloppySlot || options.IoCards[kFloppySlot]);
        id = id << 2 | (shown ? card->Identification() : static_cast<uint8_t>(kNoCardId));
    }
    return static_cast<uint8_t>(id);
}

uint8_t Machine::ReadPort(int port) {
    port &= 0xFF;
    switch (kPorts.read[port]) {
        case PortRead::Unmapped: LogUnmappedPort('R', port); return 0xFF;
        case PortRead::Open: return 0xFF;
        case PortRead::Card: {
            Card* card = Slots[kPorts.slot[port]].get();
            return card ? card->In(port) : 0xFF;
        }
        case PortRead::Keyboard: return static_cast<uint8_t>(255 - KeyMatrix[IoPorts[0x03] & 0x0F]);
        case PortRead::InterruptStatus: {
            int s = IoPorts[0x59];
            s = options.ScreenBW ? (s & ~0x40) : (s | 0x40);
            s |= 0x80;
            const int level = tape.InputLevel();
            sound.DropLevel(TStates, 16 + level, host);  // the sound output monitors the tape
            s = level ? (s | 0x20) : (s & ~0x20);
            IoPorts[0x59] = static_cast<uint8_t>(s);
            return IoPorts[0x59];
        }
        case PortRead::CardId: return CardIdentification();
        case PortRead::SoundTimer: sound.RestartTimer(IoPorts); return 0xFF;
        case PortRead::CrtcData: {
            // Only the address registers 12-17 read back; the rest read as an open bus.
            const int r = CrtcRegs[18];
            return (r >= 12 && r <= 17) ? static_cast<uint8_t>(CrtcRegs[r]) : 0xFF;
        }
    }
    return 0xFF;
}

}  // namespace lumidrax

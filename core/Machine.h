// One Videoton TV Computer.
//
// How to use:
//   HeadlessHost host;            // or any other Host
//   Machine m(host);
//   PlugCards(m);                 // the cards, if wanted (cards/slots.h)
//   m.OnUnknownOpcode = AskAboutUnknownOpcode;  // the Z80 monitor's question (tools/)
//   StartOptions start;
//   start.workingDir = "/path/with/roms";
//   if (m.StartUp(start) != StartFailure::None) ...;  // message already shown
//   m.RunState = 1; m.RunLoop();  // runs until stopped
//
// The machine-wide state lives here as plain members under the machine's own
// names (the processor, memory, ports, CRTC, key matrix, requests), with the
// inline memory access, the port map, the run loop and the start.  Each
// hardware unit (video, sound, tape, printer, light pen, the menus' options)
// is a struct of its own in core/, held here by value; its functions take
// what they need of the machine-wide state as arguments.  Cards, the Z80
// monitor's debugger, the error simulator and the unknown-opcode question
// are attached from outside through Card and the hooks below, so the machine
// runs, and core/ links, without any of them or any window.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "core/Card.h"
#include "core/Host.h"
#include "core/address_history.h"
#include "core/frame.h"
#include "core/light_pen.h"
#include "core/options.h"
#include "core/pass_observer.h"
#include "core/printer.h"
#include "core/sound.h"
#include "core/start_options.h"
#include "core/tape.h"
#include "core/video.h"

namespace lumidrax {

class FloppyCard;
class SerialCard;
class SaaCard;
struct LoopRegisters;
struct SlotMap;

// Faults forced on memory, as faulty chips would (the error simulator).
class MemoryFaults {
public:
    virtual ~MemoryFaults() = default;
    virtual void BeforeRender(std::span<uint8_t> memory) = 0;
};

// The Z80 registers, each its own integer field; pairs are composed on demand.
struct Z80State {
    int A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0, F = 0;
    int A1 = 0, B1 = 0, C1 = 0, D1 = 0, E1 = 0, H1 = 0, L1 = 0, F1 = 0;
    int SF = 0, ZF = 0, YF = 0, HF = 0, XF = 0, PF = 0, NF = 0, CF = 0;
    int SF1 = 0, ZF1 = 0, YF1 = 0, HF1 = 0, XF1 = 0, PF1 = 0, NF1 = 0, CF1 = 0;
    int IX = 0, IY = 0, SP = 0, PC = 0;
    int I = 0, R = 0, IM = 0, IFF1 = 0, IFF2 = 0;

    // PUSH AF composition: bits 5 and 3 are always 0.
    int ComposeF() const { return SF * 128 + ZF * 64 + HF * 16 + PF * 4 + NF * 2 + CF; }
    // POP AF decomposition: every bit goes to its flag, 5 and 3 included.
    void DecomposeF(int v);
};

// The prefix bytes consumed so far by the instruction being decoded.
enum class Prefix : uint8_t { None, CB, ED, DD, FD, DDCB, FDCB };
const char* PrefixText(Prefix p);

enum class RunResult { Stopped, EndProgram };

constexpr int kMemoryImageSize = 0x3C001;
constexpr int kMex4PageSize = 16384;
constexpr int kMex4Pages = 256;
constexpr int kPcHistoryLength = 10;

class Machine {
public:
    explicit Machine(Host& host);

    Host& host;

    // ---- processor and run loop ----
    Z80State CpuState;
    int32_t TStates = 0;
    int64_t ClockCycles = 0;
    int64_t InstCount = 0;  // 64-bit: at "Fast" 32 bits run out within seconds
    Prefix PrefixState = Prefix::None;
    uint8_t OpcodeByte = 0;
    int32_t LastPC = 0;
    AddressHistory<kPcHistoryLength> PcHistory;
    uint8_t RunState = 0;
    bool ResetRequest = false, NmiRequest = false, IntRequest = false, Halted = false;
    int IndexDisp = 0;
    std::array<int, 16> BitValue{};
    std::array<uint8_t, 256> ParityTable{};

    // Set wherever the machine ends the program; the host acts on it.
    bool EndRequested = false;

    // Accepted maskable interrupts, shown on the SAA1099 card window.
    int64_t InterruptCount = 0;

    // ---- storage ----
    std::array<uint8_t, kMemoryImageSize> MemoryImage{};
    std::vector<uint8_t> Mex4Pages;  // 256 pages of 16 KB, only while a MEX4MB is loaded
    std::string CartridgeName;
    std::filesystem::path WorkingDir;  // every file name resolves here ("" = current folder)

    // ---- ports ----
    std::array<uint8_t, 256> IoPorts{};
    std::array<int32_t, 19> CrtcRegs{};  // registers 0..17, [18] = selected register
    std::array<uint8_t, 16> KeyMatrix{};
    std::vector<std::string> UnmappedPortLog;  // "W34", "R200" ...; bounded, see ports.cpp

    // ---- the TVC's units, each with its own state (core/<unit>.h) ----
    Options options;  // the marks of the menus and the hardware monitor
    Video video;
    Sound sound;
    Tape tape;
    Printer printer;
    LightPen lightPen;

    // ---- the hook of the Z80 monitor's "Debug" (tools/debugger.h) ----
    // Set only while "Debug" is ticked; the run loop calls it after every pass.
    PassObserver* Observer = nullptr;

    // Power-on, reset, ROMs, I/O state, the media, the sound generator and
    // the cards' blocks and companions, in the order of a first start.
    StartFailure StartUp(const StartOptions& start);

    // ---- CPU power-on, reset and request service ----
    void CpuPowerOn();
    void CpuReset();
    void PushPC();
    void AcceptNmi();
    void AcceptInt();

    // ---- run loop ----
    RunResult RunLoop();
    void Pass();

    // ---- memory map ----
    uint8_t ReadMemory(int& address) const;
    // For an address that is not a variable of the caller's (an expression or a constant).
    [[gnu::always_inline]] uint8_t ReadMemory(const int& address) const {
        int a = address;
        return ReadMemory(a);
    }
    void WriteMemory(int& address, int value);
    [[gnu::always_inline]] void WriteMemory(const int& address, int value) {
        int a = address;
        WriteMemory(a, value);
    }
    // For a caller that keeps registers of its own: the slot map of the
    // paging latch, a read through it, and a write in two halves, the inline
    // common case (false for a slot that a further latch pages or that holds
    // ROM) and the out-of-line rest.
    const SlotMap& CurrentSlotMap() const;
    uint8_t ReadMemory(int& address, const SlotMap& map) const;
    bool WriteMappedSlot(int& address, int value, const SlotMap& map);
    void WritePagedSlot(int a, uint8_t value);
    // romHint follows the message of a system or extension ROM image that
    // cannot be read (how to start without the TVC's own).
    bool LoadRoms(const std::string& romHint = {});
    void ResetIoState();
    bool Mex4Inserted() const { return mex4Inserted_; }

    // ---- ports ----
    uint8_t ReadPort(int port);
    void WritePort(int port, const int& value);

    // ---- instruction groups ----
    void RunUnprefixed();
    void RunCb();
    void RunEd();
    void RunIx();
    void RunIy();
    void RunIxCb();
    void RunIyCb();
    // The register named by a 3-bit operand field, in the Z80's order
    // B, C, D, E, H, L, (HL), A; field 6 is memory and has no register.
    static constexpr int Z80State::*kOperandRegs[8] = {&Z80State::B, &Z80State::C, &Z80State::D,
                                                       &Z80State::E, &Z80State::H, &Z80State::L,
                                                       nullptr,      &Z80State::A};
    int& OperandReg(int field) { return CpuState.*kOperandRegs[field]; }

    // ---- arithmetic helpers (flags on CpuState) ----
    void AluAdd(int v);
    void AluAdc(int v);
    void AluSub(int v);
    void AluSbc(int v);
    void AluAnd(int v);
    void AluXor(int v);
    void AluOr(int v);
    void AluCp(int v);
    int AluInc(int v);
    int AluDec(int v);
    int RotRlc(int v);
    int RotRrc(int v);
    int RotRl(int v);
    int RotRr(int v);
    int ShiftSla(int v);
    int ShiftSra(int v);
    int ShiftSrl(int v);
    int BitSet(int v, int n) const { return v | BitValue[n]; }
    int BitRes(int v, int n) const { return v & (255 - BitValue[n]); }
    void BitTest(int v, int n);
    void AddHL(int v);
    void AddIX(int v);
    void AddIY(int v);
    void AdcHL(int v);
    void SbcHL(int v);
    void Daa();
    void Rld();
    void Rrd();
    int InRegC();
    void IncBC();
    void IncDE();
    void IncHL();
    void DecBC();
    void DecDE();
    void DecHL();
    void IncSP();
    void DecSP();
    void PushWord(int high, int low);
    void PopPC();

    int HL() const { return CpuState.H * 256 + CpuState.L; }
    int BC() const { return CpuState.B * 256 + CpuState.C; }
    int DE() const { return CpuState.D * 256 + CpuState.E; }

    // ---- an opcode this machine does not implement ----
    // The run loop hands it, with PC and PrefixState on the opcode, to the
    // handler StartUp's caller attaches (the Z80 monitor's question,
    // tools/unknown_opcode.h).  Without one the program ends, as "Cancel"
    // ends it, with the state left on the opcode: nothing is skipped unseen.
    using UnknownOpcodeHandler = void (*)(Machine&);
    UnknownOpcodeHandler OnUnknownOpcode = nullptr;
    void UnknownOpcode();

    // ---- what crosses the units ----
    // The displayed video page rendered with the machine's ports, CRTC and
    // marks (core/render_screen.cpp); see Video::Render.
    Video::ChangedLines RenderScreen();
    // Starts or finishes "record.wav" and "save.wav" together (core/recordings.cpp).
    void SetRecord(bool on);
    // At the end of the program: both recordings get their sizes, as unticking
    // "Record" does.  false when a write of either failed (said once already).
    bool FinishRecordings();
    // A recording cut short by a failed write (a full disk, the file-size
    // limit) says so once, naming its file.
    void ReportCutRecordings();

    // ---- expansion cards (plugged by PlugCards, cards/slots.h) ----
    // The port map hands each card its ports; the windows, the hardware
    // monitor and the tests reach a card's state through its accessor, which
    // holds once the cards are plugged.  Slot 0 holds the floppy card, slot 1
    // the serial card, slot 2 the SAA1099 card, slot 3 is empty; an empty
    // slot answers 0xFF.
    std::array<std::unique_ptr<Card>, 4> Slots;
    FloppyCard& Floppy() { return *floppy_; }
    const FloppyCard& Floppy() const { return *floppy_; }
    SerialCard& Serial() { return *serial_; }
    const SerialCard& Serial() const { return *serial_; }
    SaaCard& Saa() { return *saa_; }
    const SaaCard& Saa() const { return *saa_; }
    // Port 0x5A: two bits per slot, slot 0 lowest.
    uint8_t CardIdentification() const;

    // ---- power cycle and the main window's commands (core/power_cycle.cpp) ----
    // LoadRoms, then ResetIoState: RAM and CPU from scratch.  false when a
    // missing ROM ended the program (EndRequested).  The menu commands below
    // instead leave everything as it was when a file is missing (false).
    bool PowerCycle();
    // A menu command's power cycle over the inputs as they stand (the
    // cartridge's name, the marks), CpuReset first when resetCpu.  Every file
    // is read before anything changes: when one is missing its message is
    // shown, the machine runs on as it was and the caller undoes its input.
    bool TryPowerCycle(bool resetCpu);
    void Reset();   // "Reset": the system ROM paged in, the CPU reset before the next pass
    void Reset2();  // "Reset2": a cold-start mark in RAM, CPU and port latches reset now
    // A speed item chosen.  true when "Pause" was unmarked: RunState is 1 and
    // the caller enters RunLoop.
    bool SetSpeed(Speed item);
    // "I/O card N": toggles its mark, CpuReset, power cycle.
    bool ToggleIoCard(int card);
    bool ToggleBasic22();  // "Basic 2.2": toggles the mark, power cycle

    // ---- memory faults (the error simulator, tools/error_sim.h) ----
    // Attached by its owner; the faults act on memory before a render.
    MemoryFaults* Faults = nullptr;
    void ErrorSimApply() {
        if (Faults) Faults->BeforeRender(MemoryImage);
    }

    // A fault of the emulated program that stops the machine after this pass.
    void StopWithMessage(const std::string& text);
    // A fault that ends the program, after its message.
    void EndWithMessage(const std::string& text, const std::string& caption, MsgIcon icon);

    std::filesystem::path Resolve(const std::string& name) const { return WorkingDir / name; }

private:
    // What LoadRoms does before it reads the files: storage, ports and keys
    // zero, the registers at their power-on values, the counters at 0.
    void ClearStorage();
    uint8_t ReadCartridge(int index) const;
    void WriteCartridge(int index, int value);
    void WriteExtensionArea(int a, int value);
    uint8_t ReadPagedSlot(int a) const;
    // The files of one power cycle, read whole before anything of the machine
    // changes: a menu command that cannot have them all is undone, not half done.
    struct RomImages {
        std::vector<uint8_t> lower, upper, extension, floppyCard, cartridge;
        bool mex4 = false;
    };
    // nullopt, and failure set to the message, when a file cannot be read.
    std::optional<RomImages> ReadRomImages(std::string& failure, const std::string& romHint = {}) const;
    // The files of a menu command's power cycle; nullopt after the message.
    std::optional<RomImages> ReadRomImagesForMenu();
    // LoadRoms's work with the files read; PowerCycleWith adds ResetIoState.
    void InstallRomImages(const RomImages& images);
    void PowerCycleWith(const RomImages& images);
    void ServeRequests();
    void OnePass(LoopRegisters& s);
    void DispatchPrefixed();
    int32_t ServeAndDispatch();
    int32_t FinishPrefixed();
    void SoundTimerExpired();
    void FrameEnd();
    void PaceFrame();
    void WritePort06(uint8_t value);
    void LogUnmappedPort(char direction, int port);
    friend void PlugCards(Machine& m);

    bool mex4Inserted_ = false;
    bool inRunLoop_ = false;
    int32_t lastHistoryPc_ = 0;
    double frameDueMs_ = 0;  // when the last paced frame was due, on the host's clock
    bool pacedBefore_ = false;
    FloppyCard* floppy_ = nullptr;
    SerialCard* serial_ = nullptr;
    SaaCard* saa_ = nullptr;
};

// ---- memory map: the hot path, inline ----

// Offsets of the four video pages in MemoryImage.
constexpr int kVideoPageBase[4] = {0x10000, 0x20000, 0x24000, 0x28000};

// Port 0x02 bits (mask, value) under which a slot shows the RAM bank of its
// own number at the address itself, U0 to U3 at M[a]: one byte per slot,
// slot 0 lowest.  The common case, settled with one compare.
constexpr uint32_t kOwnRamMask = 0xC0200418, kOwnRamValue = 0x80200010;

constexpr bool OwnRamSlot(int p2, int a) {
    const int shift = (a >> 14) * 8;
    const int mask = static_cast<int>(kOwnRamMask >> shift & 0xFF);
    return (p2 & mask) == static_cast<int>(kOwnRamValue >> shift & 0xFF);
}

// Where a slot's byte lies for each value of the paging latch (port 0x02):
// MemoryImage[a + offset], or kPagedSlot where a further latch chooses the
// page (the video pages, the cartridge, the extension area) or a write goes
// to ROM.  One load settles the common slots; the others are out of line.
// 64-bit, so that an index needs no widening.
constexpr int64_t kPagedSlot = -1;
struct SlotMap {
    std::array<int64_t, 4> read{}, write{};
};
constexpr std::array<SlotMap, 256> kSlotMaps = [] {
    std::array<SlotMap, 256> t;
    for (int p2 = 0; p2 < 256; ++p2) {
        for (int slot = 0; slot < 4; ++slot) {
            int64_t read = kPagedSlot, write = kPagedSlot;
            if (OwnRamSlot(p2, slot << 14)) read = write = 0;
            else if (slot == 0 && (p2 & 0x18) == 0x00) read = 0x18000;            // system ROM
            else if (slot == 0 && (p2 & 0x18) == 0x18) read = write = 0xC000;     // U3
            else if (slot == 3 && (p2 & 0xC0) == 0x40) read = 0xC000;             // system ROM
            t[p2].read[slot] = read;
            t[p2].write[slot] = write;
        }
    }
    return t;
}();

inline const SlotMap& Machine::CurrentSlotMap() const { return kSlotMaps[IoPorts[0x02]]; }

// Always inlined: an instruction reads and writes memory several times, and
// a call in its middle makes it keep its registers across the call.
[[gnu::always_inline]] inline uint8_t Machine::ReadCartridge(int index) const {
    return mex4Inserted_ ? Mex4Pages[IoPorts[0xA0] * kMex4PageSize + index]
                         : MemoryImage[0x14000 + index];
}

[[gnu::always_inline]] inline uint8_t Machine::ReadMemory(int& address, const SlotMap& map) const {
    address &= 0xFFFF;
    const auto a = static_cast<uint32_t>(address);  // unsigned: no sign extensions in the index
    const int64_t offset = map.read[a >> 14];
    if (offset != kPagedSlot) [[likely]]
        return MemoryImage[a + static_cast<uint64_t>(offset)];
    return ReadPagedSlot(address);
}

[[gnu::always_inline]] inline uint8_t Machine::ReadMemory(int& address) const {
    return ReadMemory(address, CurrentSlotMap());
}

[[gnu::always_inline]] inline bool Machine::WriteMappedSlot(int& address, int value, const SlotMap& map) {
    address &= 0xFFFF;
    const auto a = static_cast<uint32_t>(address);
    const int64_t offset = map.write[a >> 14];
    if (offset == kPagedSlot) [[unlikely]]
        return false;
    MemoryImage[a + static_cast<uint64_t>(offset)] = static_cast<uint8_t>(value);
    return true;
}

[[gnu::always_inline]] inline void Machine::WriteMemory(int& address, int value) {
    if (!WriteMappedSlot(address, value, CurrentSlotMap())) WritePagedSlot(address, static_cast<uint8_t>(value));
}

[[gnu::always_inline]] inline void Machine::WriteCartridge(int index, int value) {
    if (mex4Inserted_) Mex4Pages[IoPorts[0xA0] * kMex4PageSize + index] = static_cast<uint8_t>(value);
    else MemoryImage[0x14000 + index] = static_cast<uint8_t>(value);
}

}  // namespace lumidrax

// The arithmetic helpers, inline for the instruction groups.
#include "core/alu.h"

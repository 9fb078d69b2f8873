// One Videoton TV Computer.
//
// How to use:
//   HeadlessHost host;            // or any other Host
//   Machine m(host);
//   StartOptions start;
//   start.workingDir = "/path/with/roms";
//   if (m.StartUp(start) != StartFailure::None) ...;  // message already shown
//   m.RunState = 1; m.RunLoop();  // runs until stopped
//
// All machine-wide state lives here as plain members under the machine's own
// names; each hardware unit is a group of member functions in its own file
// (core/ for the processor and run loop, machine/ for memory, ports, video ...).
// Options that menus and check boxes set are plain fields too, so the machine
// runs without any window.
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
#include "core/start_options.h"
#include "core/video.h"
#include "core/wav_file.h"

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

enum class Speed : uint8_t { Pause, Slow, Normal, Fast };

enum class RunResult { Stopped, EndProgram };

constexpr int kFrameTStates = 62500;     // 20 ms of a 3.125 MHz Z80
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
    int32_t InstCount = 0;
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
    int32_t SoundItCountdown = 0;
    std::vector<std::string> UnmappedPortLog;  // "W34", "R200" ...; bounded, see ports.cpp

    // ---- sound generator ----
    std::array<uint8_t, 441> SoundFrameBuffer{};  // one level slot per 142 T-states

    // ---- options: the main window's check marks ----
    bool Basic22 = false;          // "Basic 2.2"
    bool IoCard0Floppy = false;    // "I/O card 0: Floppy"
    bool IoCard1 = false, IoCard2 = false, IoCard3 = false;
    bool ScreenBW = false;         // "Screen BW"
    bool ScreenNoise = false;      // "Screen noise"
    bool SoundOn = true;           // "Sound"
    bool IgnoreCpuError = false;   // "Ignore CPU error"
    bool UndocumentedMode = false; // "Undocumented"
    bool Option32K = false;        // "32K"
    Speed SpeedMode = Speed::Normal;

    // ---- options: the Z80 monitor's controls ----
    bool DebugChecks = false;        // "Debug"
    bool AddressBreakOn = false;     // "Address"
    int64_t AddressBreak = 65536;    // value of the address box ("65536" never matches)
    bool CountBreakOn = false;       // "Instcount"
    int64_t CountBreak = -1;         // value of the count box ("-1" never matches)
    bool ScreenRender = true;        // "Screen"
    bool BorderRender = true;        // "Border"

    // ---- options: the hardware monitor's switches ----
    bool IntEnable = true;   // "Int enable": 50 Hz frame interrupt
    bool IntEnabled = true;  // "Int enabled": sound-generator interrupt

    // Power-on, reset, ROMs, I/O state, the media, the sound generator and
    // the cards' blocks and companions, in the order of a first start.
    StartFailure StartUp(const StartOptions& options);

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
    uint8_t ReadMemory(int& address);
    // For an address that is not a variable of the caller's (an expression or a constant).
    [[gnu::always_inline]] uint8_t ReadMemory(const int& address) {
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
    uint8_t ReadMemory(int& address, const SlotMap& map);
    bool WriteMappedSlot(int& address, int value, const SlotMap& map);
    void WritePagedSlot(int a, uint8_t value);
    bool LoadRoms();
    void ResetIoState();
    bool SaveMex4();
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

    // ---- the Z80 monitor's missing-opcode handler ----
    void UnknownOpcode();
    std::string UnknownOpcodeMessage();
    std::string Disassemble(int address);

    // ---- frame-end entry points of the sound generator and light pen ----
    void SoundFrameUpdate();
    void LPENRefresh();

    // ---- entry points of the port owners ----
    void Senddata(int& value);
    int TapeInputLevel();
    void TapeOutputEdge();
    void RestartSoundTimer();

    // ==== Units of later work: each keeps its state and procedures in its own
    // section below, declared here and defined in the named file. ====

    // ---- video display (core/video.h) ----
    Video video;
    // The displayed video page rendered with the machine's ports, CRTC and
    // marks (core/render_screen.cpp); see Video::Render.
    Video::ChangedLines RenderScreen();

    // ---- keyboard (machine/keyboard.cpp) ----
    enum class KeyCommand { None, Reset, Reset2 };
    // Windows virtual-key codes of the Hungarian layout, as the key map keys them.
    KeyCommand KeyDown(int virtualKey);
    void KeyUp(int virtualKey);

    // ---- sound generator and audio (machine/sound.cpp) ----
    std::array<uint8_t, 441> SoundOutputLevels{};  // the frame's output, levels 0..30
    float TonePhase = 0;         // 0 <= phase < 1
    int ToneSquareLevel = 0;     // 0 or the volume
    int SoundHeldLevel = 0;      // the last output level, held through empty slots
    std::vector<uint8_t> SoundLoopBuffer;  // one second of silence as an in-memory WAV
    bool Record = false;         // the hardware monitor's "Record"; change it with SetRecord
    WavRecording SoundRecording;  // "record.wav" while recording
    bool PrinterSoundRunning = false;
    std::filesystem::path ProgramDir;  // the printer sound lies beside the program
    // Start-up: the loop buffer and an empty frame.
    void InitSound();
    // Starts or finishes "record.wav" and "save.wav" together.
    void SetRecord(bool on);
    // At the end of the program: both recordings get their sizes, as unticking
    // "Record" does.  false when a write of either failed (said once already).
    bool FinishRecordings();
    // A recording cut short by a failed write (a full disk, the file-size
    // limit) says so once, naming its file.
    void ReportCutRecordings();
    // Puts a slot value (16 + level) into the slot of the current T-state.
    void DropSoundLevel(int slotValue);
    // The printer's mechanical sound; the port 0x06 strobe starts it while
    // PrinterSoundRunning is false and a line feed clears that again.
    void PrinterSoundStart();
    void StopSound();

    // ---- cassette tape (machine/tape.cpp) ----
    static constexpr int kTapeReelPictures = 6;
    RawFile TapeInput;             // read one byte per IN from port 0x59
    WavRecording TapeOutput;       // "save.wav" while recording
    int TapeOutputLevel = 0;       // 30 or 220 once the first edge has flipped it
    int64_t TapeWritePosition = kWavHeaderSize;
    int32_t TapeLastEdge = 0;      // TStates of the last output edge
    // The tape window's deck.
    int TapeTicks = 0;             // 10 ms ticks while the motor runs
    float ReelPosition = 0;        // 0 <= position <= 5
    int ReelSpeed = 0;             // 0 or 2
    int SpinImpulse = 0;           // decays towards 0
    // Start-up: "load.wav", created empty when missing; not rewound.
    void OpenStartupTape();
    // Closes the input tape and opens the named file; a failure leaves none open.
    void OpenTape(const std::filesystem::path& name);
    void RewindTape();
    // The deck's buttons 0..4, left to right; true when the file list is to be shown.
    bool TapeButton(int button);
    // Double-click in the file list: the file becomes the rewound input tape;
    // returns the deck's new label.
    std::string TapeLoadFromList(const std::string& fileName);
    void TapeTimerTick();          // every 10 ms
    std::string TapeCounterText() const;
    int ReelPicture() const;       // 0..5

    // ---- printer (cards/printer.cpp) ----
    std::string PrinterText;  // the printed bytes in the PC's OEM code page 852, until "Clear"

    // ---- expansion cards (cards/slots.cpp) ----
    // The port map hands each card its ports; the windows, the hardware
    // monitor and the tests reach a card's state through its accessor.
    // Slot 0 holds the floppy card, slot 1 the serial card, slot 2 the
    // SAA1099 card, slot 3 is empty.
    std::array<std::unique_ptr<Card>, 4> Slots;
    FloppyCard& Floppy() { return *floppy_; }
    const FloppyCard& Floppy() const { return *floppy_; }
    SerialCard& Serial() { return *serial_; }
    SaaCard& Saa() { return *saa_; }
    const SaaCard& Saa() const { return *saa_; }
    // Port 0x5A: two bits per slot, slot 0 lowest.
    uint8_t CardIdentification() const;

    // ---- light pen and full screen (machine/light_pen.cpp) ----
    // The pen address from the last mouse move over the picture, high and
    // low part; LPENRefresh latches it into CRTC registers 16 and 17.
    int LightPenHigh = 0, LightPenLow = 0;
    // A mouse move at (x, y) picture pixels; moves off the picture are ignored.
    void LightPenMove(double x, double y);

    // ---- program files, snapshots, cartridges (files/*.cpp) ----
    // The save panel's three number fields for "Save cas", as decimal texts:
    // start (Text6, from the word at 0x1722), end (Text7, 0x1726), third (Text8, 0x1720).
    struct CasSaveFields {
        std::string start, end, third;
    };
    // files/cas.cpp.  Names resolve in WorkingDir; a load never shows a message.
    CasSaveFields CasSavePanelFields();  // the words read through ReadMemory
    bool LoadCAS(const std::string& fileName);
    // Saves NAME.cas: start and end are read from the fields, limited to
    // 0x19EF..0xFFFF and written back into them (the panel shows them).  An
    // end below the start is refused; every failure is shown in a message.
    bool SaveCAS(const std::string& name, CasSaveFields& fields);
    // files/snapshot.cpp.  Saves NAME.tvs / loads a file.  After a load
    // RunState holds the snapshot's: inside the run loop 0 stops it after
    // the current pass; a caller outside it enters RunLoop when it is 1.
    bool SaveSnapshot(const std::string& name);
    bool LoadSnapshot(const std::string& fileName);
    // files/cartridge.cpp.  "Load CRT" and "Unload": CartridgeName, CpuReset,
    // power cycle.  false when a file is missing: the old cartridge stays.
    bool LoadCRT(const std::string& name);
    bool UnloadCRT();
    std::string UnloadCaption() const;  // the "Unload" item's caption: "Unload" or "Unload: NAME"
    // files/memory_dump.cpp: "Memory dump", U0..U3 to "ramdump.bin".
    bool MemoryDump();
    // files/save_file.cpp: writes NAME in WorkingDir whole or not at all
    // (the old file survives a failure), and says so in a message when it fails.
    bool SaveUserFile(const std::string& name, const uint8_t* data, size_t size);

    // ---- main-window commands (files/menu_commands.cpp) ----
    // The check marks of "Pause", "Slow", "Normal" and "Fast".  They are not
    // one choice: "Pause" leaves "Normal" marked and a toggle can clear all
    // four.  SpeedMode follows them (only "Fast" switches pacing off).
    struct SpeedMarks {
        bool Pause = false, Slow = false, Normal = true, Fast = false;
    };
    SpeedMarks SpeedItems;
    // LoadRoms, then ResetIoState: RAM and CPU from scratch.  false when a
    // missing ROM ended the program (EndRequested).  The menu commands below
    // instead leave everything as it was when a file is missing (false).
    bool PowerCycle();
    void MenuReset();   // "Reset": the system ROM paged in, the CPU reset before the next pass
    void MenuReset2();  // "Reset2": a cold-start mark in RAM, CPU and port latches reset now
    // A speed item chosen.  true when "Pause" was unmarked: RunState is 1 and
    // the caller enters RunLoop.
    bool MenuSpeed(Speed item);
    // "I/O card N": toggles its mark, CpuReset, power cycle.
    bool MenuIoCard(int card);
    bool MenuBasic22();  // "Basic 2.2": toggles the mark, power cycle

    // ---- disassembler and assembler (tools/*.cpp) ----
    // The opcode tables, parsed once per process from the program's text
    // resources and attached at power-on (tools/opcode_tables.h).
    class DisassemblerTable;
    class AssemblerTable;
    const DisassemblerTable* DisasmTable = nullptr;
    const AssemblerTable* AsmTable = nullptr;
    void LoadOpcodeTables();

    struct DecodedInstruction {
        std::string text;  // operands filled in; "Unknown!>" and the key without a table row
        int length = 1;    // bytes
        bool known = true;
    };
    // Reads through the page map; operand bytes past 0xFFFF come from 0x0000 on.
    DecodedInstruction DecodeInstruction(int address);
    // The monitor's listing line " 2710 LD A,05"; address moves past the instruction.
    std::string DisassemblyLine(int& address);
    // The instruction at address and the ten after it, as listing lines.
    std::array<std::string, 11> ShowDisassembly(int address);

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
    uint8_t ReadPagedSlot(int a);
    // The files of one power cycle, read whole before anything of the machine
    // changes: a menu command that cannot have them all is undone, not half done.
    struct RomImages {
        std::vector<uint8_t> lower, upper, extension, floppyCard, cartridge;
        bool mex4 = false;
    };
    // nullopt, and failure set to the message, when a file cannot be read.
    std::optional<RomImages> ReadRomImages(std::string& failure) const;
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
    void CheckBreakpoints();
    void WritePort06(uint8_t value);
    void LogUnmappedPort(char direction, int port);
    void PlugCards();

    bool mex4Inserted_ = false;
    bool inRunLoop_ = false;
    int32_t lastHistoryPc_ = 0;
    double lastFrameMs_ = 0;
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

[[gnu::always_inline]] inline uint8_t Machine::ReadMemory(int& address, const SlotMap& map) {
    address &= 0xFFFF;
    const auto a = static_cast<uint32_t>(address);  // unsigned: no sign extensions in the index
    const int64_t offset = map.read[a >> 14];
    if (offset != kPagedSlot) [[likely]]
        return MemoryImage[a + static_cast<uint64_t>(offset)];
    return ReadPagedSlot(address);
}

[[gnu::always_inline]] inline uint8_t Machine::ReadMemory(int& address) {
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

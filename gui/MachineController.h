// MachineController: the one place where the windows change the machine.
// Windows read the machine through a const reference; every change (run,
// stop, reset, the marks, the cards, the files, the keys, the tools'
// writes) is a command here.  The run loop runs on the window thread and
// lets window events run at every frame end, so Run() returns only when the
// machine has stopped or the program ends; a command arriving meanwhile acts
// between two frames.
//
//   MachineController controller(machine);
//   host.controller = &controller;           // the run loop's signals
//   QObject::connect(&controller, &MachineController::stopped, ...);
//   controller.Run();
#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/Machine.h"
#include "files/cas.h"
#include "files/file_panel.h"
#include "machine/key_holders.h"
#include "machine/keyboard.h"
#include "machine/pad_keys.h"
#include "machine/typist.h"
#include "platform/quick_slot.h"
#include "tools/assembler.h"
#include "tools/monitor.h"
#include "tools/symbols.h"

namespace lumidrax {

class Gamepads;
class MemoryFaults;
struct SaaControls;
struct TapeDeck;

class MachineController : public QObject {
    Q_OBJECT

   public:
    // Plugs the cards, when none are, and attaches the Z80 monitor's
    // question about an unknown opcode, as the program has them.
    explicit MachineController(Machine& machine, QObject* parent = nullptr);

    const Machine& machine() const { return m_; }

    // ---- running ----
    // The run loop until the machine stops or the program ends.
    void Run();
    // Exactly one instruction (after a pending request's acceptance).
    void Step();
    // The running machine stops after its current instruction.
    void Stop();
    // The Z80 monitor's "Reset": processor and port latches; RAM keeps its contents.
    void ResetProcessorAndPorts();
    // "Reset" and "Reset2" of the main window (and their keys).
    void Reset();
    void Reset2();
    // An interrupt request, only while interrupts are enabled.
    void Int();
    void Nmi();
    // The program is to end: the run loop leaves after its pass.
    void RequestEnd();

    // ---- start ----
    // The folder every file name resolves in, before the first start.
    void SetWorkingFolder(const std::filesystem::path& folder);
    StartFailure StartUp(const StartOptions& start);
    // The marks kept from the last session, before the first start.
    void RestoreOptions(const Options& options);
    // At the end of the program: the recordings get their sizes, the serial link closes.
    void FinishSession();

    // ---- marks, speed and cards ----
    void ToggleMark(bool Options::*mark);
    // A speed item chosen; true when "Pause" was unmarked: the caller Runs.
    bool SetSpeed(Speed item);
    void ToggleIoCard(int card);
    void ToggleBasic22();
    void SetFrameInterrupt(bool on);  // "Int enable"
    void SetSoundInterrupt(bool on);  // "Int enabled"
    void SetRecord(bool on);          // "Record"

    // ---- files ----
    // A file from the command line or dropped on the picture.  After a
    // snapshot's load RunState holds the snapshot's: the caller runs it on.
    void LoadCas(const std::string& file);
    bool LoadSnapshot(const std::string& file);
    // "Quick load" of slot 1 to 9; an empty slot says so and changes nothing.
    SlotLoad LoadQuickSlot(int slot);
    void LoadCartridge(const std::string& file);
    void UnloadCartridge();
    // What the file panel's "OK" does.
    bool PanelAction(PanelKind kind, const std::string& selectedFile, const std::string& nameField,
                     CasSaveFields& casFields);
    bool LoadDisk(const std::filesystem::path& file);
    bool TapeButton(TapeDeck& deck, int button);
    std::filesystem::path LoadTapeFromList(TapeDeck& deck, const std::string& file);

    // ---- keyboard, light pen, picture ----
    // A PC key pressed over the picture; true when it was a command (a reset).
    bool KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    // The keyboard's keys only: what a pad holds stays down.
    void ReleaseAllKeys();
    // ---- gamepads ----
    // The pads are read at each frame end (and by the Gamepad window while it is shown).
    void AttachGamepads(Gamepads* gamepads) { gamepads_ = gamepads; }
    const Gamepads* gamepads() const { return gamepads_; }
    void PollGamepads();
    const PadMap& padMap() const { return padKeys_.map(); }
    void SetPadMap(const PadMap& map);
    // Text typed into the machine on the Hungarian layout's keys from the
    // next frame end on, in place of a text still being typed; the number
    // of characters left out is noted once.
    void TypeText(std::string_view utf8);
    // A text file, UTF-8 or code page 1250 as the Assembler window reads
    // them; false, with a message, when it cannot be read or is no text.
    bool TypeFile(const std::filesystem::path& file);
    void StopTyping();
    const Typist& typist() const { return typist_; }
    // What the windows' side does at every frame end: the pads, then the typist's keys.
    void FrameEnd();
    void LightPenMove(double x, double y);
    // The faults of the error simulator, then the displayed page into the
    // video unit's pixels; the border's strips.
    Video::ChangedLines RenderScreen();
    void DrawBorder(std::array<uint32_t, 288>& strips);
    void AttachFaults(MemoryFaults* faults);
    void DetachFaults(const MemoryFaults* faults);

    // ---- the Z80 monitor and the assembler ----
    void EnterBox(const RegisterBox& box, std::string_view text);
    std::string Poke(std::string_view addressText, std::string_view valueText);
    const Assembler& assembler() const { return assembler_; }
    Assembler::Result Assemble(std::string_view source);
    void RunFromOrigin();
    void ResetFromAssembler();
    // The names the monitor shows and takes: its symbol files, a later
    // file's name over an earlier's, and over them the labels of the last
    // assembly that succeeded.  A file loaded again replaces what it gave.
    // "" when the file was read (the status bar says how many names), else why not.
    std::string LoadSymbolFile(const std::filesystem::path& file);
    const SymbolTable& symbols() const { return symbols_; }

    // ---- printer, cards, sound ----
    void ClearPrinter();
    void ClearFloppyLog();
    void ClearFloppyLogIfOverLimit();  // the hardware monitor's refresh, shown or hidden
    int PumpSerial();
    void SetSaaWindowRefresh(std::function<void()> refresh);
    void WriteSaaControls(const SaaControls& controls);
    void ToggleSaaRecording();
    void ClearInterruptCount();
    void StopSound();

   signals:
    // Run() is about to enter the run loop.
    void started();
    // The run loop has left with the machine stopped.
    void stopped();
    // The machine's state changed enough for the monitor to show it again.
    void redrawWanted();
    // The run loop has left because the program ends.
    void ended();
    // A note for the status bar (Host::ShowStatus).
    void statusNoted(const QString& text);
    // A symbol file or an assembly changed the names.
    void symbolsChanged();

   private:
    void Enter();
    void GatherSymbols();

    Machine& m_;
    Assembler assembler_;
    std::vector<std::pair<std::filesystem::path, SymbolTable>> symbolFiles_;  // in the order loaded
    SymbolTable assemblyLabels_, symbols_;
    KeyHolders keyHolders_;  // the keyboard's and the pads' holds on the matrix
    PadKeys padKeys_;
    Gamepads* gamepads_ = nullptr;
    Typist typist_;
};

}  // namespace lumidrax

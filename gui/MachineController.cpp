/*
 * Turns the windows' commands into changes of the one machine it refers to, mostly by passing them
 * straight on to the machine, its cards or the file and tool functions. Run and Step set RunState
 * and then enter the same blocking loop. Keyboard, pads and typist all act on the machine's one
 * key matrix, the first two through the shared key holders, with pads and typist advanced once per
 * frame end. Symbol names from files and from the assembler are kept apart and merged into one
 * table whenever either changes.
 */
#include "gui/MachineController.h"

#include "cards/floppy.h"
#include "cards/saa1099.h"
#include "cards/serial.h"
#include "cards/slots.h"
#include "core/file_io.h"
#include "files/cartridge.h"
#include "files/snapshot.h"
#include "platform/gamepad/gamepads.h"
#include "tools/tape_deck.h"
#include "tools/unknown_opcode.h"

namespace lumidrax {

MachineController::MachineController(Machine& machine, QObject* parent)
    : QObject(parent), m_(machine), assembler_(machine) {
    // The floppy slot stands for all the cards: when it is filled, the machine counts as already
    // plugged and its cards are left as they are.
    if (!m_.Slots[kFloppySlot]) PlugCards(m_);
    m_.OnUnknownOpcode = AskAboutUnknownOpcode;
    // The typist gets a reference to the holders that keyboard and pads use; keyHolders_ is
    // declared before typist_, so it is destroyed after it.
    typist_.ShareHolders(keyHolders_);
}

void MachineController::Run() {
    emit started();
    m_.RunState = 1;
    Enter();
}

// Differs from Run in the RunState it enters with and in not emitting started().
void MachineController::Step() {
    m_.RunState = 0;  // one pass, then the loop leaves
    Enter();
}

// Only lowers the flag. When called from a window event during Run, the loop is still on the stack
// and leaves after this returns.
void MachineController::Stop() { m_.RunState = 0; }

void MachineController::ResetProcessorAndPorts() {
    m_.CpuReset();
    m_.ResetIoState();
    emit redrawWanted();
}

void MachineController::Reset() { m_.Reset(); }

void MachineController::Reset2() { m_.Reset2(); }

void MachineController::Int() {
    // With IFF1 at 0 the request is dropped, not kept for a later enabling; Nmi has no such
    // condition.
    if (m_.CpuState.IFF1 == 1) m_.IntRequest = true;
}

void MachineController::Nmi() { m_.NmiRequest = true; }

void MachineController::RequestEnd() {
    m_.RunState = 0;
    // Still readable once the loop has left: LumidraxApp::RunToEnd tests it to skip the Qt event
    // loop when the end came during the first Run.
    m_.EndRequested = true;
}

void MachineController::SetWorkingFolder(const std::filesystem::path& folder) { m_.WorkingDir = folder; }

StartFailure MachineController::StartUp(const StartOptions& start) { return m_.StartUp(start); }

// A plain assignment that plugs no card, so it has to come before StartUp, whose StartOptions take
// the card and Basic22 marks from here.
void MachineController::RestoreOptions(const Options& options) { m_.options = options; }

void MachineController::FinishSession() {
    m_.FinishRecordings();
    m_.Serial().LinkClose();
}

void MachineController::ToggleMark(bool Options::*mark) { m_.options.*mark = !(m_.options.*mark); }

bool MachineController::SetSpeed(Speed item) { return m_.SetSpeed(item); }

void MachineController::ToggleIoCard(int card) { m_.ToggleIoCard(card); }

void MachineController::ToggleBasic22() { m_.ToggleBasic22(); }

void MachineController::SetFrameInterrupt(bool on) { m_.options.frameInterruptOn = on; }

void MachineController::SetSoundInterrupt(bool on) { m_.options.soundInterruptOn = on; }

void MachineController::SetRecord(bool on) { m_.SetRecord(on); }

// The namespace is needed here and in the file commands below: inside the class the member of the
// same name hides the free function.
void MachineController::LoadCas(const std::string& file) { lumidrax::LoadCas(m_, file); }

bool MachineController::LoadSnapshot(const std::string& file) { return lumidrax::LoadSnapshot(m_, file); }

SlotLoad MachineController::LoadQuickSlot(int slot) { return lumidrax::LoadQuickSlot(m_, slot); }

void MachineController::LoadCartridge(const std::string& file) { lumidrax::LoadCartridge(m_, file); }

void MachineController::UnloadCartridge() { lumidrax::UnloadCartridge(m_); }

bool MachineController::PanelAction(PanelKind kind, const std::string& selectedFile,
                                    const std::string& nameField, CasSaveFields& casFields) {
    return lumidrax::PanelAction(m_, kind, selectedFile, nameField, casFields);
}

bool MachineController::LoadDisk(const std::filesystem::path& file) { return m_.Floppy().LoadImage(file); }

bool MachineController::TapeButton(TapeDeck& deck, int button) { return deck.Button(button, m_.tape); }

std::filesystem::path MachineController::LoadTapeFromList(TapeDeck& deck, const std::string& file) {
    return deck.LoadFromList(m_.tape, m_.WorkingDir, file);
}

bool MachineController::KeyDown(int virtualKey) {
    // The press is recorded under the keyboard as its source, so a matrix key also held by a pad
    // is tracked separately. Only the two resets report true.
    switch (keyHolders_.Press(m_.KeyMatrix, KeySource::Keyboard, virtualKey)) {
        case KeyCommand::Reset: m_.Reset(); return true;
        case KeyCommand::Reset2: m_.Reset2(); return true;
        case KeyCommand::None: return false;
    }
    return false;
}

void MachineController::KeyUp(int virtualKey) { keyHolders_.Release(m_.KeyMatrix, KeySource::Keyboard, virtualKey); }

void MachineController::ReleaseAllKeys() { keyHolders_.ReleaseAll(m_.KeyMatrix, KeySource::Keyboard); }

void MachineController::PollGamepads() {
    // No pads are attached until AttachGamepads is called, and until then this does nothing.
    if (gamepads_) gamepads_->Poll(padKeys_, keyHolders_, m_.KeyMatrix);
}

void MachineController::SetPadMap(const PadMap& map) { padKeys_.SetMap(keyHolders_, m_.KeyMatrix, map); }

void MachineController::TypeText(std::string_view utf8) {
    TypingPlan plan = PlanTyping(utf8);
    if (plan.leftOut > 0) m_.host.ShowStatus("Typing: " + LeftOutText(plan.leftOut));
    typist_.Start(m_.KeyMatrix, std::move(plan.strokes));
}

bool MachineController::TypeFile(const std::filesystem::path& file) {
    const auto bytes = ReadFileBytes(file, kMaxSourceBytes);
    // Reading stops at the limit, so a result of exactly that size may be cut short and is refused
    // too. The bytes are dereferenced only when this is true.
    const bool whole = bytes && bytes->size() < kMaxSourceBytes;
    const auto text =
        whole ? TextFileText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
              : std::nullopt;
    if (!text) {
        // The missing read is tested first, because whole is false in that case as well.
        const char* why = !bytes   ? " could not be read."
                          : !whole ? " could not be read: it is 16 MB or more."
                                   : " is neither UTF-8 nor code page 1250 text.";
        m_.host.ShowMessage(file.filename().string() + why, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    TypeText(*text);
    return true;
}

void MachineController::StopTyping() { typist_.Stop(m_.KeyMatrix); }

void MachineController::FrameEnd() {
    PollGamepads();
    typist_.FrameEnd(m_.KeyMatrix);
}

void MachineController::LightPenMove(double x, double y) { m_.lightPen.Move(x, y); }

Video::ChangedLines MachineController::RenderScreen() {
    m_.ErrorSimApply();  // faulty memory, when the error simulator is on
    return m_.RenderScreen();
}

void MachineController::DrawBorder(std::array<uint32_t, 288>& strips) { m_.video.DrawBorder(strips); }

void MachineController::AttachFaults(MemoryFaults* faults) { m_.Faults = faults; }

void MachineController::DetachFaults(const MemoryFaults* faults) {
    // Detaches only the caller's own faults: if A was attached and then B, a late detach of A
    // leaves B in place.
    if (m_.Faults == faults) m_.Faults = nullptr;
}

void MachineController::EnterBox(const RegisterBox& box, std::string_view text) {
    lumidrax::EnterBox(m_, box, text, &symbols_);
}

std::string MachineController::Poke(std::string_view addressText, std::string_view valueText) {
    return lumidrax::Poke(m_, addressText, valueText, &symbols_);
}

Assembler::Result MachineController::Assemble(std::string_view source) {
    const auto result = assembler_.Assemble(source);
    // A failed assembly leaves the labels of the last good one in use and emits no
    // symbolsChanged().
    if (result.ok) {
        assemblyLabels_ = AssemblyLabels(assembler_.Labels);
        GatherSymbols();
    }
    return result;
}

std::string MachineController::LoadSymbolFile(const std::filesystem::path& file) {
    SymbolFile read = ReadSymbolFile(file);
    // Returning before anything is erased keeps the names an earlier load of this file gave.
    if (!read.error.empty()) return read.error;
    // Counted now, since the table is moved away below.
    const size_t count = read.symbols.size();
    // Erasing and appending moves a reloaded file to the end: after loading A, B and A again the
    // order is B, A, and A's names win. Paths are compared as written, so another spelling of the
    // same path counts as another file.
    std::erase_if(symbolFiles_, [&](const auto& loaded) { return loaded.first == file; });
    symbolFiles_.emplace_back(file, std::move(read.symbols));
    GatherSymbols();
    m_.host.ShowStatus(file.filename().string() + ": " + std::to_string(count) + " symbols read");
    return {};
}

void MachineController::GatherSymbols() {
    // Rebuilt from empty, so names gone from a reloaded file or a new assembly disappear. The
    // assembler's labels go in last to override the files.
    symbols_ = {};
    for (const auto& loaded : symbolFiles_) symbols_.SetAll(loaded.second);
    symbols_.SetAll(assemblyLabels_);
    emit symbolsChanged();
}

void MachineController::RunFromOrigin() { assembler_.RunFromOrigin(); }

void MachineController::ResetFromAssembler() { assembler_.ResetMachine(); }

void MachineController::ClearPrinter() { m_.printer.Text.clear(); }

void MachineController::ClearFloppyLog() { m_.Floppy().Log.Clear(); }

void MachineController::ClearFloppyLogIfOverLimit() { m_.Floppy().Log.ClearIfOverLimit(); }

int MachineController::PumpSerial() { return m_.Serial().Pump(); }

void MachineController::SetSaaWindowRefresh(std::function<void()> refresh) {
    // The card keeps the function, so whatever it captures must stay alive until another one
    // replaces it.
    m_.Saa().WindowRefresh = std::move(refresh);
}

void MachineController::WriteSaaControls(const SaaControls& controls) {
    SaaWriteControls(m_.Saa().Chip, controls);
}

void MachineController::ToggleSaaRecording() { m_.Saa().ToggleRecording(); }

void MachineController::ClearInterruptCount() { m_.InterruptCount = 0; }

void MachineController::StopSound() { m_.sound.Stop(m_.host); }

// The loop itself signals stopped() and redrawWanted() through the host.
void MachineController::Enter() {
    if (m_.RunLoop() == RunResult::EndProgram) emit ended();
}

}  // namespace lumidrax

// lumidrax-headless: the emulated machine driven from the command line, for
// scripts, tests and benchmarks.  Addresses and bytes are hexadecimal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cards/floppy.h"
#include "cards/slots.h"
#include "core/Machine.h"
#include "core/cpm_console.h"
#include "core/file_io.h"
#include "files/cartridge.h"
#include "files/cas.h"
#include "files/memory_dump.h"
#include "files/snapshot.h"
#include "headless/HeadlessHost.h"
#include "headless/cards.h"
#include "headless/options.h"
#include "machine/pad_map.h"
#include "tools/assembler.h"
#include "tools/disassembler.h"
#include "tools/debugger.h"
#include "tools/hw_monitor_text.h"
#include "tools/symbols.h"
#include "tools/unknown_opcode.h"
#include "machine/screenshot.h"
#include "machine/typist.h"
#include "platform/png_writer.h"
#include "platform/quick_slot.h"

using namespace lumidrax;

namespace {

// Serves a BDOS call of the CP/M program on stdout; false when the program has ended.
bool ServeCpmOnStdout(Machine& m) {
    std::string console;
    const bool more = ServeCpm(m, console);
    std::fwrite(console.data(), 1, console.size(), stdout);
    return more;
}

// The main window's redraw, unless the last one saw the machine as it stands:
// the run stopped between frame ends, or ran no frame.
void RedrawIfStale(Machine& m, HeadlessHost& host) {
    if (host.redrawnAtInstCount != m.InstCount) host.Redraw();
}

// The file commands given for after the last frame; false when one failed
// (its message is on stderr).
bool SaveAfterRun(Machine& m, HeadlessHost& host, const RunnerOptions& o, bool stoppedByLimit) {
    // The faults act at every refresh, the one after the run as well, so the files show them.
    if (o.errorSim || o.saveSlot) RedrawIfStale(m, host);
    // The runner's own limit stopped a running machine: its snapshot runs on when loaded.
    if (stoppedByLimit) m.RunState = 1;
    bool ok = true;
    if (o.saveCas) {
        auto fields = CasSavePanelFields(m);
        fields.start = std::to_string(o.saveCas->start);
        fields.end = std::to_string(o.saveCas->end);
        ok = SaveCas(m, o.saveCas->name, fields) && ok;
    }
    if (!o.saveSnap.empty()) ok = SaveSnapshot(m, o.saveSnap) && ok;
    if (o.dumpRam) ok = MemoryDump(m) && ok;
    if (o.saveSlot) ok = SaveQuickSlot(m, *o.saveSlot, MainWindowImage(m, &host.borderStrips)) && ok;
    return ok;
}

// At most this much of a failing line is echoed: a source whose lines end
// in CR alone is one line, however long the file.
constexpr size_t kEchoedLineBytes = 80;

// The failing line as its message shows it: control characters as spaces,
// a long line cut with its length said.
std::string EchoedLine(std::string_view line) {
    std::string shown(line.substr(0, kEchoedLineBytes));
    for (auto& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    if (line.size() > kEchoedLineBytes) shown += "... (" + std::to_string(line.size()) + " bytes)";
    return shown;
}

// --assemble: false when the file cannot be read or a line fails (said on stderr).
bool AssembleFile(Machine& m, const std::string& file) {
    const auto bytes = ReadFileBytes(file, kMaxSourceBytes);
    if (!bytes) {
        std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", file.c_str());
        return false;
    }
    const std::string source(bytes->begin(), bytes->end());
    const auto result = Assembler(m).Assemble(source);
    if (result.ok) return true;
    if (result.failedLine < 0) {
        std::fprintf(stderr, "lumidrax-headless: %s: %s\n", file.c_str(), result.message.c_str());
        return false;
    }
    size_t start = 0;
    for (int n = 0; n < result.failedLine; ++n) start = source.find('\n', start) + 1;
    auto line = std::string_view(source).substr(start, source.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::fprintf(stderr, "lumidrax-headless: %s:%d: %s: %s\n", file.c_str(), result.failedLine + 1,
                 !result.message.empty() ? result.message.c_str()
                 : result.pass == 1      ? kPrecompError
                                         : "cannot be assembled",
                 EchoedLine(line).c_str());
    return false;
}

void PrintRegs(const Machine& m) {
    const auto& c = m.CpuState;
    const std::pair<const char*, int64_t> fields[] = {
        {"A", c.A}, {"B", c.B}, {"C", c.C}, {"D", c.D}, {"E", c.E}, {"H", c.H}, {"L", c.L}, {"F", c.F},
        {"A1", c.A1}, {"B1", c.B1}, {"C1", c.C1}, {"D1", c.D1}, {"E1", c.E1}, {"H1", c.H1}, {"L1", c.L1},
        {"F1", c.F1}, {"SF", c.SF}, {"ZF", c.ZF}, {"YF", c.YF}, {"HF", c.HF}, {"XF", c.XF}, {"PF", c.PF},
        {"NF", c.NF}, {"CF", c.CF}, {"SF1", c.SF1}, {"ZF1", c.ZF1}, {"YF1", c.YF1}, {"HF1", c.HF1},
        {"XF1", c.XF1}, {"PF1", c.PF1}, {"NF1", c.NF1}, {"CF1", c.CF1}, {"IX", c.IX}, {"IY", c.IY},
        {"SP", c.SP}, {"PC", c.PC}, {"I", c.I}, {"R", c.R}, {"IM", c.IM}, {"IFF1", c.IFF1},
        {"IFF2", c.IFF2}, {"TStates", m.TStates}, {"ClockCycles", m.ClockCycles}, {"InstCount", m.InstCount},
    };
    std::string json = "{";
    for (const auto& [name, value] : fields) {
        if (json.size() > 1) json += ",";
        json += '"';
        json += name;
        json += "\":";
        json += std::to_string(value);
    }
    std::printf("%s}\n", json.c_str());
}

// The menu marks and the host's answers, as the command line sets them.
void Configure(Machine& m, HeadlessHost& host, const RunnerOptions& o) {
    host.machine = &m;
    host.missingOpAnswer = o.missingOp;
    m.options.SpeedMode = o.realtime ? Speed::Normal : Speed::Fast;
}

// --record: kExitDone, or kExitUsage when the recordings cannot be made.  A
// folder or device by either name is the user's and is left as it is.
int StartRecording(Machine& m) {
    for (const char* name : {"record.wav", "save.wav"}) {
        const auto path = m.Resolve(name);
        std::error_code ec;
        if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
            std::fprintf(stderr,
                         "lumidrax-headless: --record: %s is not a regular file; it is left as it is\n",
                         path.c_str());
            return kExitUsage;
        }
    }
    m.SetRecord(true);  // says "Wav File create error" when it fails
    if (m.sound.Recording.IsOpen()) return kExitDone;
    std::fprintf(stderr, "lumidrax-headless: --record: cannot create %s and %s\n",
                 m.Resolve("record.wav").c_str(), m.Resolve("save.wav").c_str());
    return kExitUsage;
}

// Start-up and what the user does before the first frame: ROMs, tape,
// disk, files and program.  kExitDone, or the exit status of what failed.
int PrepareMachine(Machine& m, const RunnerOptions& o) {
    const bool cpm = !o.cpm.empty();
    StartOptions start;
    start.workingDir = o.dir;
    start.roms = !cpm;
    start.basic22 = o.basic22;
    start.ioCards[0] = o.floppy;
    start.ioCards[2] = o.saa;  // "I/O card 2: SAA1190"; RunnerCards reads its tone table
    if (!o.tape.empty()) start.tape = std::filesystem::absolute(o.tape);
    if (!o.disk.empty()) start.disk = std::filesystem::absolute(o.disk);
    switch (m.StartUp(start)) {
        case StartFailure::None: break;
        case StartFailure::Tape:
            std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", o.tape.c_str());
            return kExitUsage;
        case StartFailure::Disk:
            std::fprintf(stderr, "lumidrax-headless: cannot load the disk image %s\n", o.disk.c_str());
            return kExitUsage;
        default: return kExitEnded;
    }
    if (!o.cart.empty() && !LoadCartridge(m, o.cart)) return kExitEnded;
    if (!o.loadSnap.empty() && !LoadSnapshot(m, o.loadSnap)) return kExitFileError;
    if (o.loadSlot && LoadQuickSlot(m, *o.loadSlot) != SlotLoad::Loaded) return kExitFileError;
    if (!o.loadCas.empty() && LoadCas(m, o.loadCas) != CasLoad::Loaded) return kExitFileError;  // said why

    if (cpm) {
        const auto program = ReadFileBytes(o.cpm, 0x10000 - kCpmStart);
        if (!program) {
            std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", o.cpm.c_str());
            return kExitUsage;
        }
        PrepareCpm(m);
        for (size_t k = 0; k < program->size(); ++k) m.WriteMemory(kCpmStart + static_cast<int>(k), (*program)[k]);
    }
    if (!o.assemble.empty() && !AssembleFile(m, o.assemble)) return kExitAssembly;
    if (o.paging) m.IoPorts[0x02] = static_cast<uint8_t>(*o.paging);
    for (const auto& load : o.loads) {
        const auto bytes = ReadFileBytes(load.file, 0x10000);
        if (!bytes) {
            std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", load.file.c_str());
            return kExitUsage;
        }
        int a = load.address;
        for (uint8_t b : *bytes) m.WriteMemory(a++, b);
    }
    if (o.pc) m.CpuState.PC = *o.pc;

    if (o.record) return StartRecording(m);
    return kExitDone;
}

// --pad-map: the map the scripted pad presses through.  kExitUsage, named
// with the file and the bad line, when it cannot be read or used.
int ReadPadMap(HeadlessHost& host, const std::string& file) {
    constexpr size_t kMaxPadMapBytes = 64 * 1024;  // a map is a few hundred bytes
    const auto bytes = ReadFileBytes(file, kMaxPadMapBytes);
    if (!bytes) {
        std::fprintf(stderr, "lumidrax-headless: --pad-map: cannot read %s\n", file.c_str());
        return kExitUsage;
    }
    const PadMapParse parsed = ParsePadMap(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lumidrax-headless: --pad-map %s: %s\n", file.c_str(), parsed.error.c_str());
        return kExitUsage;
    }
    host.padKeys = PadKeys(parsed.map);
    return kExitDone;
}

// --type, --type-file: the text's keystrokes for the host, the characters
// left out said once.  kExitDone, or kExitUsage for a file that cannot be
// read or is no text.
int PrepareTyping(HeadlessHost& host, const RunnerOptions& o) {
    std::string text = o.typeText;
    const char* option = "--type";
    if (!o.typeFile.empty()) {
        option = "--type-file";
        const auto bytes = ReadFileBytes(o.typeFile, kMaxSourceBytes);
        if (!bytes || bytes->size() >= kMaxSourceBytes) {
            std::fprintf(stderr, "lumidrax-headless: --type-file: cannot read %s%s\n", o.typeFile.c_str(),
                         bytes ? " (16 MB at most)" : "");
            return kExitUsage;
        }
        const auto decoded =
            TextFileText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!decoded) {
            std::fprintf(stderr,
                         "lumidrax-headless: --type-file: %s is neither UTF-8 nor code page 1250 text\n",
                         o.typeFile.c_str());
            return kExitUsage;
        }
        text = *decoded;
    }
    TypingPlan plan = PlanTyping(text);
    if (plan.leftOut > 0)
        std::fprintf(stderr, "lumidrax-headless: %s: %s\n", option, LeftOutText(plan.leftOut).c_str());
    host.typedStrokes = std::move(plan.strokes);
    host.typeAt = o.typeAt;
    return kExitDone;
}

// The limits, the scripted keys and the redraws of the run; the keys of frame 0 act now.
void ArmRun(Debugger& debugger, HeadlessHost& host, const RunnerOptions& o) {
    host.frameLimit = o.frames ? *o.frames : (o.cpm.empty() ? 50 : -1);
    host.keyEvents = o.keys;
    host.padEvents = o.pad;
    host.PlayKeys(0);
    host.redrawEachFrame = !o.screenshot.empty() || o.errorSim;
    if (o.instructions) {
        debugger.SetDebugChecks(true);
        debugger.CountBreakOn = true;
        debugger.CountBreak = *o.instructions;
    }
}

bool LimitReached(const Machine& m, const HeadlessHost& host, const RunnerOptions& o) {
    return (o.instructions && m.InstCount >= *o.instructions) ||
           (host.frameLimit >= 0 && host.frames >= host.frameLimit);
}

// Runs until a limit, a stop or the end of the program, serving the CP/M console.
RunResult Run(Machine& m, HeadlessHost& host, const RunnerOptions& o) {
    // A snapshot saved while paused keeps the machine stopped.
    if ((!o.loadSnap.empty() || o.loadSlot) && m.RunState == 0) return RunResult::Stopped;
    RunResult result;
    do {
        m.RunState = 1;
        result = m.RunLoop();
    } while (result == RunResult::Stopped && !o.cpm.empty() && ServeCpmOnStdout(m) && !LimitReached(m, host, o));
    std::fflush(stdout);
    return result;
}

// The --symbols files, the later over the earlier; false when one is refused (said on stderr).
bool ReadSymbols(const RunnerOptions& o, SymbolTable& symbols) {
    for (const auto& file : o.symbols) {
        const SymbolFile read = ReadSymbolFile(file);
        if (!read.error.empty()) {
            std::fprintf(stderr, "lumidrax-headless: --symbols %s\n", read.error.c_str());
            return false;
        }
        symbols.SetAll(read.symbols);
    }
    return true;
}

// What the run prints after its last frame.
void PrintViews(Machine& m, const RunnerOptions& o, const SymbolTable& symbols) {
    if (o.disassemble) {
        const auto lines =
            Listing(m, o.disassemble->first, o.disassemble->second, symbols.empty() ? nullptr : &symbols);
        for (const auto& line : lines) std::printf("%s\n", line.c_str());
    }
    if (o.regs) PrintRegs(m);
    if (o.hwmon) std::fputs(HwMonitorText(m).c_str(), stdout);
}

// The files written when the run ends; kExitDone or the exit status of what failed.
int WriteOutputs(Machine& m, HeadlessHost& host, RunnerCards& cards, const RunnerOptions& o) {
    if (!o.screenshot.empty()) {
        RedrawIfStale(m, host);
        const RgbImage image = MainWindowImage(m, &host.borderStrips);
        if (!WritePng(o.screenshot, image.width, image.height, image.rgb.data())) {
            std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", o.screenshot.c_str());
            return kExitUsage;
        }
    }
    const bool recorded = m.FinishRecordings();  // a cut recording was said on stderr
    const bool cardsFinished = cards.Finish(m);
    if (!o.printerOut.empty() &&
        !WriteFileAtomic(o.printerOut, reinterpret_cast<const uint8_t*>(m.printer.Text.data()), m.printer.Text.size())) {
        std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", o.printerOut.c_str());
        return kExitUsage;
    }
    return recorded && cardsFinished ? kExitDone : kExitFileError;
}

}  // namespace

int main(int argc, char** argv) {
    FailWritesPastFileSizeLimit();
    RunnerOptions o;
    if (!ParseArguments(argc, argv, o)) return kExitUsage;
    if (o.help) {
        std::fputs(kRunnerUsage, stdout);
        return kExitDone;
    }
    if (o.version) {
        std::printf("lumidrax-headless %s\n", LUMIDRAX_VERSION);
        return kExitDone;
    }
    SymbolTable symbols;
    if (!ReadSymbols(o, symbols)) return kExitFileError;

    HeadlessHost host;
    Machine m(host);
    PlugCards(m);
    m.OnUnknownOpcode = AskAboutUnknownOpcode;
    Configure(m, host, o);
    if (!o.padMap.empty())
        if (const int status = ReadPadMap(host, o.padMap); status != kExitDone) return status;
    if (const int status = PrepareTyping(host, o); status != kExitDone) return status;
    if (const int status = PrepareMachine(m, o); status != kExitDone) return status;
    RunnerCards cards;
    if (const int status = cards.PlugIn(m, o); status != kExitDone) return status;
    host.frameTimers = [&] {
        cards.FrameEnd(m);
        m.Floppy().Log.ClearIfOverLimit();  // the hardware monitor's refresh runs with its window hidden too
    };
    std::optional<ErrorSimulator> errorSim = o.errorSim;
    if (errorSim) m.Faults = &*errorSim;
    Debugger debugger(m);  // --instructions stops the run through its count breakpoint
    ArmRun(debugger, host, o);

    const auto started = std::chrono::steady_clock::now();
    const int64_t startT = m.ClockCycles + m.TStates;
    const RunResult result = Run(m, host, o);
    if (result != RunResult::EndProgram && !SaveAfterRun(m, host, o, LimitReached(m, host, o)))
        return kExitFileError;

    if (o.bench) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double t = static_cast<double>(m.ClockCycles + m.TStates - startT);
        std::fprintf(stderr, "%.0f T-states/s, %.2f MHz (%.1f x real time)\n", t / seconds, t / seconds / 1e6,
                     t / seconds / 3.125e6);
    }
    PrintViews(m, o, symbols);
    if (const int status = WriteOutputs(m, host, cards, o); status != kExitDone) return status;
    return result == RunResult::EndProgram ? kExitEnded : kExitDone;
}

// lumidrax-headless: the emulated machine driven from the command line, for
// scripts, tests and benchmarks.  Addresses and bytes are hexadecimal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Machine.h"
#include "core/file_io.h"
#include "headless/HeadlessHost.h"
#include "tools/assembler.h"
#include "machine/screenshot.h"
#include "platform/png_writer.h"

using namespace lumidrax;

namespace {

constexpr int kExitDone = 0;
constexpr int kExitAssembly = 1;  // a line of --assemble failed; its number is on stderr
constexpr int kExitUsage = 2;
constexpr int kExitEnded = 3;
constexpr int kExitFileError = 4;  // a file option failed; its message is on stderr

const char kUsage[] =
    "usage: lumidrax-headless [options]\n"
    "  --dir DIR             working folder (ROM files and all other files)\n"
    "  --basic22, --floppy   switch on \"Basic 2.2\" / \"I/O card 0: Floppy\"\n"
    "  --frames N            stop after N frames (default 50)\n"
    "  --instructions N      stop after N instructions\n"
    "  --realtime            pace frames as at \"Normal\" (default: as at \"Fast\")\n"
    "  --paging HEX          port 0x02 latch before running\n"
    "  --load FILE@ADDR      raw bytes written through the page map\n"
    "  --pc ADDR             program counter before running\n"
    "  --assemble FILE       assemble a source into memory, as the Assembler window does\n"
    "  --disassemble ADDR COUNT   print COUNT listing lines from ADDR after the run\n"
    "  --missing-op yes|no|cancel   answer to the CPU-error dialog (default cancel)\n"
    "  --cpm FILE            run a CP/M program at 0100h with a console BDOS\n"
    "  --cart NAME           \"Load CRT\" before the first frame (mex4mb.crt: the MEX4MB)\n"
    "  --load-snap FILE      \"Load Snap\" before the first frame; a paused snapshot runs no frame\n"
    "  --load-cas FILE       \"Load cas\" before the first frame\n"
    "  --save-cas NAME START END   \"Save cas\" of START..END-1 to NAME.cas after the last frame\n"
    "  --save-snap NAME      \"Save Snap\" to NAME.tvs after the last frame\n"
    "  --dump-ram            \"Memory dump\" to ramdump.bin after the last frame\n"
    "                        (the file names of these six resolve in the working folder)\n"
    "  --tape FILE           the input tape, rewound (default: load.wav, not rewound)\n"
    "  --disk FILE           drive A's disk image (default: default.dsk when present)\n"
    "  --record              record record.wav and save.wav for the whole run\n"
    "  --printer-out FILE    write the printed bytes (OEM code page 852) at the end\n"
    "  --keys FRAME:+VK,FRAME:-VK,...   press (+) / release (-) the key with this\n"
    "                        virtual-key code at the end of frame FRAME (0 = at start)\n"
    "  --screenshot FILE.png the main window's picture and border at the end, as PNG\n"
    "  --regs                print the final CPU state as JSON\n"
    "  --bench               print emulated T-states per second on stderr\n";

struct LoadRequest {
    std::string file;
    int address;
};

struct CasSaveRequest {
    std::string name;
    int start, end;
};

struct Options {
    std::string dir;
    bool basic22 = false, floppy = false;
    std::optional<int64_t> frames, instructions;
    bool realtime = false;
    std::optional<int> paging, pc;
    std::vector<LoadRequest> loads;
    MsgAnswer missingOp = MsgAnswer::Cancel;
    std::string cpm;
    bool regs = false, bench = false;
    std::string assemble;
    std::optional<std::pair<int, int64_t>> disassemble;  // address, lines
    std::string cart, loadSnap, loadCas, saveSnap;
    std::optional<CasSaveRequest> saveCas;
    bool dumpRam = false;
    std::vector<KeyEvent> keys;
    std::string screenshot;
    std::string tape, printerOut, disk;
    bool record = false;
};

std::optional<int64_t> ParseHexArg(std::string s, int64_t max) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = s.substr(2);
    if (s.empty() || s.size() > 8) return std::nullopt;
    char* end = nullptr;
    const int64_t v = std::strtoll(s.c_str(), &end, 16);
    if (*end != '\0' || v < 0 || v > max) return std::nullopt;
    return v;
}

std::optional<int64_t> ParseCount(const std::string& s) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < 0) return std::nullopt;
    return v;
}

// Returns false with a message on stderr for a bad command line.
bool ParseArguments(int argc, char** argv, Options& o) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "lumidrax-headless: %s\n%s", why.c_str(), kUsage);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--basic22") o.basic22 = true;
        else if (arg == "--floppy") o.floppy = true;
        else if (arg == "--realtime") o.realtime = true;
        else if (arg == "--regs") o.regs = true;
        else if (arg == "--bench") o.bench = true;
        else if (arg == "--dump-ram") o.dumpRam = true;
        else if (arg == "--save-cas") {
            const auto start = i + 2 < argc ? ParseHexArg(argv[i + 2], 0xFFFF) : std::nullopt;
            const auto end = i + 3 < argc ? ParseHexArg(argv[i + 3], 0xFFFF) : std::nullopt;
            if (!start || !end) return fail("--save-cas wants NAME START END, addresses in hexadecimal");
            o.saveCas = CasSaveRequest{argv[i + 1], static_cast<int>(*start), static_cast<int>(*end)};
            i += 3;
        }
        else if (arg == "--record") o.record = true;
        else if (arg == "--disassemble") {
            const auto at = i + 1 < argc ? ParseHexArg(argv[i + 1], 0xFFFF) : std::nullopt;
            const auto count = i + 2 < argc ? ParseCount(argv[i + 2]) : std::nullopt;
            if (!at || !count) return fail("--disassemble wants ADDR (hexadecimal) and COUNT");
            o.disassemble = {static_cast<int>(*at), *count};
            i += 2;
        }
        else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(kExitDone);
        } else if (!value(v)) return fail("missing value or unknown option: " + arg);
        else if (arg == "--dir") o.dir = v;
        else if (arg == "--assemble") o.assemble = v;
        else if (arg == "--cpm") o.cpm = v;
        else if (arg == "--cart") o.cart = v;
        else if (arg == "--load-snap") o.loadSnap = v;
        else if (arg == "--load-cas") o.loadCas = v;
        else if (arg == "--save-snap") o.saveSnap = v;
        else if (arg == "--screenshot") o.screenshot = v;
        else if (arg == "--keys") {
            if (!ParseKeyScript(v, o.keys)) return fail("--keys wants FRAME:+VK or FRAME:-VK items: " + v);
        }
        else if (arg == "--tape") o.tape = v;
        else if (arg == "--disk") o.disk = v;
        else if (arg == "--printer-out") o.printerOut = v;
        else if (arg == "--frames" || arg == "--instructions") {
            const auto n = ParseCount(v);
            if (!n) return fail("not a count: " + v);
            (arg == "--frames" ? o.frames : o.instructions) = *n;
        } else if (arg == "--paging") {
            const auto n = ParseHexArg(v, 0xFF);
            if (!n) return fail("not a hexadecimal byte: " + v);
            o.paging = static_cast<int>(*n);
        } else if (arg == "--pc") {
            const auto n = ParseHexArg(v, 0xFFFF);
            if (!n) return fail("not a hexadecimal address: " + v);
            o.pc = static_cast<int>(*n);
        } else if (arg == "--load") {
            const auto at = v.rfind('@');
            const auto n = at == std::string::npos ? std::nullopt : ParseHexArg(v.substr(at + 1), 0xFFFF);
            if (!n) return fail("--load wants FILE@ADDR: " + v);
            o.loads.push_back({v.substr(0, at), static_cast<int>(*n)});
        } else if (arg == "--missing-op") {
            if (v == "yes") o.missingOp = MsgAnswer::Yes;
            else if (v == "no") o.missingOp = MsgAnswer::No;
            else if (v == "cancel") o.missingOp = MsgAnswer::Cancel;
            else return fail("--missing-op wants yes, no or cancel");
        } else return fail("unknown option: " + arg);
    }
    return true;
}

// CP/M console: BDOS calls at 0005h jump to a trap that stops the machine;
// the runner serves the call and resumes.  A jump to 0000h stops it for good.
constexpr int kBdosTrap = 0xFE00;

void PrepareCpm(Machine& m) {
    m.IoPorts[0x02] = 0xB0;  // RAM in all four slots
    m.IntEnable = m.IntEnabled = false;
    const int stop[] = {0xFD, 0xF3};
    const int jumpBdos[] = {0xC3, kBdosTrap & 0xFF, kBdosTrap >> 8};
    const int trap[] = {0xFD, 0xF3, 0xC9};
    for (int k = 0; k < 2; ++k) m.WriteMemory(0x0000 + k, stop[k]);
    for (int k = 0; k < 3; ++k) m.WriteMemory(0x0005 + k, jumpBdos[k]);
    for (int k = 0; k < 3; ++k) m.WriteMemory(kBdosTrap + k, trap[k]);
    m.CpuState.SP = kBdosTrap;
    m.PushWord(0, 0);  // a RET from the program ends it
    m.CpuState.PC = 0x0100;
}

// Serves a BDOS call; returns false when the program has ended.
bool ServeCpm(Machine& m) {
    auto& c = m.CpuState;
    if (c.PC == 0x0002) return false;
    if (c.PC != kBdosTrap + 2) return false;
    if (c.C == 2) {
        std::fputc(c.E, stdout);
    } else if (c.C == 9) {
        for (int a = m.DE(), n = 0; n < 65536; ++n, ++a) {
            const int ch = m.ReadMemory(a);
            if (ch == '$') break;
            std::fputc(ch, stdout);
        }
    }
    return true;
}

// The file commands given for after the last frame; false when one failed
// (its message is on stderr).
bool SaveAfterRun(Machine& m, const Options& o, bool stoppedByLimit) {
    // The runner's own limit stopped a running machine: its snapshot runs on when loaded.
    if (stoppedByLimit) m.RunState = 1;
    bool ok = true;
    if (o.saveCas) {
        auto fields = m.CasSavePanelFields();
        fields.start = std::to_string(o.saveCas->start);
        fields.end = std::to_string(o.saveCas->end);
        ok = m.SaveCAS(o.saveCas->name, fields) && ok;
    }
    if (!o.saveSnap.empty()) ok = m.SaveSnapshot(o.saveSnap) && ok;
    if (o.dumpRam) ok = m.MemoryDump() && ok;
    return ok;
}

// --assemble: false when the file cannot be read or a line fails (said on stderr).
bool AssembleFile(Machine& m, const std::string& file) {
    const auto bytes = ReadFileBytes(file, 16 << 20);
    if (!bytes) {
        std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", file.c_str());
        return false;
    }
    const std::string source(bytes->begin(), bytes->end());
    const auto result = Assembler(m).Assemble(source);
    if (result.ok) return true;
    size_t start = 0;
    for (int n = 0; n < result.failedLine; ++n) start = source.find('\n', start) + 1;
    std::string line = source.substr(start, source.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::fprintf(stderr, "lumidrax-headless: %s:%d: %s: %s\n", file.c_str(), result.failedLine + 1,
                 result.pass == 1 ? kPrecompError : "cannot be assembled", line.c_str());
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

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArguments(argc, argv, o)) return kExitUsage;

    HeadlessHost host;
    Machine m(host);
    host.machine = &m;
    host.missingOpAnswer = o.missingOp;
    m.WorkingDir = o.dir;
    m.Basic22 = o.basic22;
    m.IoCard0Floppy = o.floppy;
    m.SpeedMode = o.realtime ? Speed::Normal : Speed::Fast;

    m.CpuPowerOn();
    m.CpuReset();
    const bool cpm = !o.cpm.empty();
    if (!cpm && !m.LoadRoms()) return kExitEnded;
    m.ResetIoState();
    if (!o.cart.empty() && !m.LoadCRT(o.cart)) return kExitEnded;
    if (!o.loadSnap.empty() && !m.LoadSnapShot(o.loadSnap)) return kExitFileError;
    if (!o.loadCas.empty() && !m.LoadCAS(o.loadCas)) {
        std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", o.loadCas.c_str());
        return kExitFileError;
    }

    if (cpm) {
        const auto program = ReadFileBytes(o.cpm, 0x10000 - 0x0100);
        if (!program) {
            std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", o.cpm.c_str());
            return kExitUsage;
        }
        PrepareCpm(m);
        for (size_t k = 0; k < program->size(); ++k) m.WriteMemory(0x0100 + static_cast<int>(k), (*program)[k]);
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

    if (o.tape.empty()) {
        m.OpenStartupTape();
    } else {
        m.OpenTape(std::filesystem::absolute(o.tape));
        if (!m.TapeInput.IsOpen()) {
            std::fprintf(stderr, "lumidrax-headless: cannot read %s\n", o.tape.c_str());
            return kExitUsage;
        }
        m.RewindTape();
    }
    if (o.disk.empty()) {
        m.FdcLoadImage("default.dsk");
    } else if (!m.FdcLoadImage(std::filesystem::absolute(o.disk))) {
        std::fprintf(stderr, "lumidrax-headless: cannot load the disk image %s\n", o.disk.c_str());
        return kExitUsage;
    }
    m.InitSound();
    if (o.record) m.SetRecord(true);

    host.frameLimit = o.frames ? *o.frames : (cpm ? -1 : 50);
    host.keyEvents = o.keys;
    host.PlayKeys(0);
    host.redrawEachFrame = !o.screenshot.empty();
    if (o.instructions) {
        m.DebugChecks = true;
        m.CountBreakOn = true;
        m.CountBreak = *o.instructions;
    }

    const auto started = std::chrono::steady_clock::now();
    const int64_t startT = m.ClockCycles + m.TStates;
    // A snapshot saved while paused keeps the machine stopped.
    const bool paused = !o.loadSnap.empty() && m.RunState == 0;
    RunResult result = RunResult::Stopped;
    if (!paused) do {
        m.RunState = 1;
        result = m.RunLoop();
    } while (result == RunResult::Stopped && cpm && ServeCpm(m) &&
             !(o.instructions && m.InstCount >= *o.instructions) &&
             !(host.frameLimit >= 0 && host.frames >= host.frameLimit));
    std::fflush(stdout);
    const bool stoppedByLimit = (o.instructions && m.InstCount >= *o.instructions) ||
                                (host.frameLimit >= 0 && host.frames >= host.frameLimit);
    if (result != RunResult::EndProgram && !SaveAfterRun(m, o, stoppedByLimit)) return kExitFileError;

    if (o.bench) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double t = static_cast<double>(m.ClockCycles + m.TStates - startT);
        std::fprintf(stderr, "%.0f T-states/s, %.2f MHz (%.1f x real time)\n", t / seconds, t / seconds / 1e6,
                     t / seconds / 3.125e6);
    }
    if (o.disassemble) {
        int address = o.disassemble->first;
        for (int64_t n = 0; n < o.disassemble->second; ++n)
            std::printf("%s\n", m.DisassemblyLine(address).c_str());
    }
    if (o.regs) PrintRegs(m);
    if (!o.screenshot.empty()) {
        if (host.redrawnAtInstCount != m.InstCount) host.Redraw();  // the run stopped between frame ends
        const RgbImage image = MainWindowImage(m, &host.borderStrips);
        if (!WritePng(o.screenshot, image.width, image.height, image.rgb.data())) {
            std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", o.screenshot.c_str());
            return kExitUsage;
        }
    }
    m.FinishRecordings();
    if (!o.printerOut.empty() &&
        !WriteFileAtomic(o.printerOut, reinterpret_cast<const uint8_t*>(m.PrinterText.data()), m.PrinterText.size())) {
        std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", o.printerOut.c_str());
        return kExitUsage;
    }
    return result == RunResult::EndProgram ? kExitEnded : kExitDone;
}

// The command line of lumidrax-headless: what a run is asked to do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Host.h"
#include "headless/HeadlessHost.h"
#include "tools/error_sim.h"

namespace lumidrax {

constexpr int kExitDone = 0;
constexpr int kExitAssembly = 1;  // a line of --assemble failed; its number is on stderr
constexpr int kExitUsage = 2;
constexpr int kExitEnded = 3;
constexpr int kExitFileError = 4;  // a file option failed; its message is on stderr

struct LoadRequest {
    std::string file;
    int address;
};

struct CasSaveRequest {
    std::string name;
    int start, end;
};

struct RunnerOptions {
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
    std::vector<std::string> symbols;  // symbol files for --disassemble, the later over the earlier
    std::string cart, loadSnap, loadCas, saveSnap;
    std::optional<CasSaveRequest> saveCas;
    std::optional<int> loadSlot, saveSlot;  // quick save slots 1 to 9
    std::optional<ErrorSimulator> errorSim;  // the "Error simulation" window's settings
    bool dumpRam = false;
    std::vector<KeyEvent> keys;
    std::vector<PadEvent> pad;
    std::string padMap;  // --pad-map FILE
    std::string typeText, typeFile;  // --type, --type-file: one of them at most
    int64_t typeAt = 50;  // a second: the firmware has started up and reads the keyboard
    std::string screenshot;
    std::string tape, printerOut, disk;
    bool record = false;
    bool saa = false;  // "I/O card 2: SAA1190"
    std::string saaWav;
    std::string serialDevice, serialLog;
    bool hwmon = false;
    bool help = false;     // --help: print kRunnerUsage and run nothing
    bool version = false;  // --version: print "lumidrax-headless 1.0.0" and run nothing
};

// The options and what they do, as --help prints them.
extern const char kRunnerUsage[];

// Fills the options from the command line; false with a message naming the
// option and the usage on stderr for a bad one.  Never ends the process:
// --help and --version only set `help` and `version`, and the options after
// them are not read.
bool ParseArguments(int argc, char** argv, RunnerOptions& o);

}  // namespace lumidrax

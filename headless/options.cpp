#include "headless/options.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace lumidrax {

const char kRunnerUsage[] =
    "usage: lumidrax-headless [options]\n"
    "  --dir DIR             working folder (ROM files and all other files)\n"
    "  --basic22, --floppy   switch on \"Basic 2.2\" / \"I/O card 0: Floppy\"\n"
    "  --frames N            stop after N frames (default 50; with --cpm: none)\n"
    "  --instructions N      stop after N instructions\n"
    "  --realtime            pace frames as at \"Normal\" (default: as at \"Fast\")\n"
    "  --paging HEX          port 0x02 latch before running\n"
    "  --load FILE@ADDR      raw bytes written through the page map\n"
    "  --pc ADDR             program counter before running\n"
    "  --assemble FILE       assemble a source into memory, as the Assembler window does\n"
    "  --disassemble ADDR COUNT   print COUNT listing lines from ADDR after the run\n"
    "  --missing-op yes|no|cancel   answer to the CPU-error dialog (default cancel)\n"
    "  --cpm FILE            run a CP/M program at 0100h with a console BDOS until it\n"
    "                        ends, unless --frames or --instructions stops it sooner\n"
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
    "  --bench               print emulated T-states per second on stderr\n"
    "  --saa                 plug in \"I/O card 2: SAA1190\" (tone table: saatones.dat)\n"
    "  --saa-wav FILE        the SAA1099 card's output, 100 ms blocks, as a WAV\n"
    "                        (22,050 Hz, 8-bit stereo; implies --saa)\n"
    "  --serial DEVICE       bridge the serial card to a terminal device as ORVELserial\n"
    "                        does: 115200,n,8,1, raw, exclusive, a pass every 20 ms\n"
    "                        of emulated time\n"
    "  --serial-log FILE     every byte the program writes to the serial card\n"
    "  --hwmon               print the hardware monitor's views after the run\n"
    "  --version             print the program's version\n"
    "  --help                print this help\n"
    "examples:\n"
    "  lumidrax-headless --cpm tone.com --saa-wav tone.wav --frames 50\n"
    "  lumidrax-headless --cpm echo.com --serial /dev/ttyUSB0 --serial-log sent.bin --frames 500\n"
    "  lumidrax-headless --dir work --frames 100 --hwmon\n";

namespace {

// Hexadecimal digits only, with or without 0x, at most max: no sign, space or second prefix.
std::optional<int64_t> ParseHexArg(std::string_view s, int64_t max) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    if (s.empty() || s.size() > 8 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    const int64_t v = std::stoll(std::string(s), nullptr, 16);
    if (v > max) return std::nullopt;
    return v;
}

// Beyond these a run or a listing would outlast any use (10^12 frames are
// 634 years of emulated time); a larger count is a mistake.
constexpr int64_t kMaxFrames = 1'000'000'000'000;
constexpr int64_t kMaxInstructions = 1'000'000'000'000'000;
constexpr int64_t kMaxListingLines = 65536;

// Decimal digits only, from min to max.
std::optional<int64_t> ParseCount(const std::string& s, int64_t min, int64_t max) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int64_t v = std::stoll(s);
    if (v < min || v > max) return std::nullopt;
    return v;
}

// The options naming a file, folder or device.  An empty name would leave
// the option unused without a word, so it is refused.
struct NameOption {
    const char* option;
    std::string RunnerOptions::*name;
};
constexpr NameOption kNameOptions[] = {
    {"--dir", &RunnerOptions::dir},
    {"--assemble", &RunnerOptions::assemble},
    {"--cpm", &RunnerOptions::cpm},
    {"--cart", &RunnerOptions::cart},
    {"--load-snap", &RunnerOptions::loadSnap},
    {"--load-cas", &RunnerOptions::loadCas},
    {"--save-snap", &RunnerOptions::saveSnap},
    {"--screenshot", &RunnerOptions::screenshot},
    {"--tape", &RunnerOptions::tape},
    {"--disk", &RunnerOptions::disk},
    {"--printer-out", &RunnerOptions::printerOut},
    {"--saa-wav", &RunnerOptions::saaWav},
    {"--serial", &RunnerOptions::serialDevice},
    {"--serial-log", &RunnerOptions::serialLog},
};

const NameOption* FindNameOption(const std::string& arg) {
    for (const auto& option : kNameOptions)
        if (arg == option.option) return &option;
    return nullptr;
}

// A value as the messages show it: quoted, so that spaces and an empty value show.
std::string Quoted(const std::string& v) { return '"' + v + '"'; }

}  // namespace

bool ParseArguments(int argc, char** argv, RunnerOptions& o) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "lumidrax-headless: %s\n%s", why.c_str(), kRunnerUsage);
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
        else if (arg == "--saa") o.saa = true;
        else if (arg == "--hwmon") o.hwmon = true;
        else if (arg == "--dump-ram") o.dumpRam = true;
        else if (arg == "--save-cas") {
            const auto start = i + 2 < argc ? ParseHexArg(argv[i + 2], 0xFFFF) : std::nullopt;
            const auto end = i + 3 < argc ? ParseHexArg(argv[i + 3], 0xFFFF) : std::nullopt;
            if (!start || !end || argv[i + 1][0] == '\0')
                return fail("--save-cas wants NAME START END, addresses in hexadecimal");
            o.saveCas = CasSaveRequest{argv[i + 1], static_cast<int>(*start), static_cast<int>(*end)};
            i += 3;
        }
        else if (arg == "--record") o.record = true;
        else if (arg == "--disassemble") {
            const auto at = i + 1 < argc ? ParseHexArg(argv[i + 1], 0xFFFF) : std::nullopt;
            const auto count = i + 2 < argc ? ParseCount(argv[i + 2], 0, kMaxListingLines) : std::nullopt;
            if (!at || !count) return fail("--disassemble wants ADDR (hexadecimal) and COUNT (at most 65536)");
            o.disassemble = {static_cast<int>(*at), *count};
            i += 2;
        }
        else if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? o.help : o.version) = true;
            return true;
        } else if (!value(v)) return fail("missing value or unknown option: " + arg);
        else if (const NameOption* option = FindNameOption(arg)) {
            if (v.empty()) return fail(arg + " wants a name, not an empty one");
            o.*option->name = v;
            if (arg == "--saa-wav") o.saa = true;
        }
        else if (arg == "--keys") {
            if (!ParseKeyScript(v, o.keys))
                return fail("--keys wants FRAME:+VK or FRAME:-VK items: " + Quoted(v));
        }
        else if (arg == "--frames" || arg == "--instructions") {
            // The limits are checked after a frame or an instruction has run: a limit of 0 would not hold.
            const int64_t max = arg == "--frames" ? kMaxFrames : kMaxInstructions;
            const auto n = ParseCount(v, 1, max);
            if (!n) return fail(arg + " wants a count from 1 to " + std::to_string(max) + ": " + Quoted(v));
            (arg == "--frames" ? o.frames : o.instructions) = *n;
        } else if (arg == "--paging") {
            const auto n = ParseHexArg(v, 0xFF);
            if (!n) return fail("--paging wants a hexadecimal byte: " + Quoted(v));
            o.paging = static_cast<int>(*n);
        } else if (arg == "--pc") {
            const auto n = ParseHexArg(v, 0xFFFF);
            if (!n) return fail("--pc wants a hexadecimal address: " + Quoted(v));
            o.pc = static_cast<int>(*n);
        } else if (arg == "--load") {
            const auto at = v.rfind('@');
            const auto n =
                at == std::string::npos || at == 0 ? std::nullopt : ParseHexArg(v.substr(at + 1), 0xFFFF);
            if (!n) return fail("--load wants FILE@ADDR: " + Quoted(v));
            o.loads.push_back({v.substr(0, at), static_cast<int>(*n)});
        } else if (arg == "--missing-op") {
            if (v == "yes") o.missingOp = MsgAnswer::Yes;
            else if (v == "no") o.missingOp = MsgAnswer::No;
            else if (v == "cancel") o.missingOp = MsgAnswer::Cancel;
            else return fail("--missing-op wants yes, no or cancel: " + Quoted(v));
        } else return fail("unknown option: " + arg);
    }
    return true;
}

}  // namespace lumidrax

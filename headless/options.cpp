/*
 * Turns the command line into a RunnerOptions and holds the help text. ParseArguments walks the
 * arguments once from left to right: plain switches and options with several values are matched
 * first, and whatever remains takes one value, stored through the name table or by a branch of its
 * own. The number helpers return nothing for bad text, and the branch then words the message. The
 * first error ends the walk, leaving the fields set so far as they are. A repeated option replaces
 * its earlier value, except --symbols, --keys, --pad and --load, which add up.
 */
#include "headless/options.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lumidrax {

// Goes to stdout for --help and to stderr after each refused command line. The default of 50
// frames is applied by ArmRun in main.cpp, so the two have to be changed together.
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
    "  --symbols FILE        a pasmo symbol file (NAME EQU 0C28EH lines) whose names\n"
    "                        --disassemble shows: \"CALL Name\", a line \"Name:\" before\n"
    "                        the instruction there; COUNT then counts instructions.\n"
    "                        Repeatable; a later file's names stand over an earlier's.\n"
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
    "  --load-slot N         \"Quick load\" of slot N (1-9: quickN.tvs) before the first frame\n"
    "  --save-slot N         \"Quick save\" to slot N after the last frame: quickN.tvs and its\n"
    "                        picture quickN.png in the working folder\n"
    "  --error-sim MASK,KIND[,enabled][,U0][,U1][,U2][,U3]   the \"Error simulation\"\n"
    "                        window's settings, applied at every refresh (each frame\n"
    "                        end, and at the end of a run stopped between two): MASK\n"
    "                        the ticked \"0 bit\" .. \"7 bit\" in hexadecimal, KIND 0, 1\n"
    "                        or random (\"bit=0\", \"bit=1\", \"bit=Random\"), enabled\n"
    "                        ticks \"Enabled\" (the video RAM faults act), U0-U3 wipe\n"
    "                        those RAM banks; e.g. --error-sim 81,0,enabled\n"
    "  --tape FILE           the input tape, rewound (default: load.wav, not rewound)\n"
    "  --disk FILE           drive A's disk image (default: default.dsk when present)\n"
    "  --record              record record.wav and save.wav for the whole run\n"
    "  --printer-out FILE    write the printed bytes (OEM code page 852) at the end\n"
    "  --keys FRAME:+KEY,FRAME:-KEY,...   press (+) / release (-) the key at the end\n"
    "                        of frame FRAME (0 = at start); KEY is a virtual-key code\n"
    "                        or a key name (A, D0, Enter, Shift, Ö, KP*, F5 ...)\n"
    "  --type TEXT           type TEXT (UTF-8) on the Hungarian layout's keys\n"
    "  --type-file FILE      type a text file (UTF-8 or code page 1250)\n"
    "  --type-at N           typing starts at the end of frame N (default 50)\n"
    "  --pad FRAME:+BUTTON,FRAME:-BUTTON,...   press (+) / release (-) a gamepad\n"
    "                        button (SDL's names: a, b, x, y, dpup, dpdown, dpleft,\n"
    "                        dpright ..., stick directions leftx-, leftx+, lefty-, lefty+)\n"
    "                        at the end of frame FRAME, through the gamepad map\n"
    "  --pad-map FILE        the gamepad map: lines BUTTON = KEY NAME (default: the\n"
    "                        stick and d-pad are the cursor keys, a Space, b Enter)\n"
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
    // Only one prefix is removed, and only when something follows it: "0x" alone and "0x0x10" keep
    // an x, which the digit check below refuses.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    // The digit check has to come before std::stoll, which would itself accept a sign, leading
    // spaces or a prefix. Eight digits reach FFFFFFFF at most, so the conversion cannot overflow;
    // leading zeros count towards the eight.
    if (s.empty() || s.size() > 8 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        return std::nullopt;
    const int64_t v = std::stoll(std::string(s), nullptr, 16);
    // With max 0xFF, "ff" gives 255 and "100", which is 256, gives nothing.
    if (v > max) return std::nullopt;
    return v;
}

// Beyond these a run or a listing would outlast any use (10^12 frames are
// 634 years of emulated time); a larger count is a mistake.
constexpr int64_t kMaxFrames = 1'000'000'000'000;
// Sixteen digits long, so it stays within the eighteen that ParseCount accepts.
constexpr int64_t kMaxInstructions = 1'000'000'000'000'000;
// One line for each address of a 16-bit space. The --disassemble message repeats the number as
// text.
constexpr int64_t kMaxListingLines = 65536;

// Decimal digits only, from min to max.
std::optional<int64_t> ParseCount(const std::string& s, int64_t min, int64_t max) {
    // Eighteen nines are still below the int64_t maximum of about 9.2 * 10^18, so std::stoll
    // cannot throw. A minus sign is no digit, so negative counts fail here as well.
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int64_t v = std::stoll(s);
    if (v < min || v > max) return std::nullopt;
    return v;
}

// The options naming a file, folder or device.  An empty name would leave
// the option unused without a word, so it is refused.
struct NameOption {
    const char* option;
    // A pointer to member: it names the field without an object, and ParseArguments applies it to
    // the RunnerOptions it is filling.
    std::string RunnerOptions::*name;
};
// A new option that takes one name needs only a row here and its std::string field. --symbols is
// not in the table because it collects a list instead of replacing one string.
constexpr NameOption kNameOptions[] = {
    {"--dir", &RunnerOptions::dir},
    {"--assemble", &RunnerOptions::assemble},
    {"--cpm", &RunnerOptions::cpm},
    {"--cart", &RunnerOptions::cart},
    {"--load-snap", &RunnerOptions::loadSnap},
    {"--load-cas", &RunnerOptions::loadCas},
    {"--save-snap", &RunnerOptions::saveSnap},
    {"--screenshot", &RunnerOptions::screenshot},
    {"--type-file", &RunnerOptions::typeFile},
    {"--tape", &RunnerOptions::tape},
    {"--disk", &RunnerOptions::disk},
    {"--printer-out", &RunnerOptions::printerOut},
    {"--saa-wav", &RunnerOptions::saaWav},
    {"--serial", &RunnerOptions::serialDevice},
    {"--serial-log", &RunnerOptions::serialLog},
    {"--pad-map", &RunnerOptions::padMap},
};

// Gives the table row for the argument, or null when the option is not one of these. The row lives
// as long as the program, so the pointer may be kept.
const NameOption* FindNameOption(const std::string& arg) {
    for (const auto& option : kNameOptions)
        if (arg == option.option) return &option;
    return nullptr;
}

// "MASK,KIND[,enabled][,U0][,U1][,U2][,U3]": the words after KIND in any order, each once.
std::optional<ErrorSimulator> ParseErrorSim(const std::string& text) {
    // The text is split at every comma first: "81,0,enabled" gives "81", "0" and "enabled". A
    // trailing comma gives an empty last item, which is refused further down.
    std::vector<std::string> items;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        items.push_back(text.substr(at, comma == std::string::npos ? comma : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    // Splitting yields at least one item even for an empty text, so items[0] exists. "81" is 0x81,
    // which sets bits 0 and 7.
    const auto mask = ParseHexArg(items[0], 0xFF);
    // The item count is checked here, before items[1] is read.
    if (!mask || items.size() < 2) return std::nullopt;
    ErrorSimulator sim;
    sim.FaultMask = static_cast<uint8_t>(*mask);
    if (items[1] == "0") sim.Kind = VidFault::StuckAt0;
    else if (items[1] == "1") sim.Kind = VidFault::StuckAt1;
    else if (items[1] == "random") sim.Kind = VidFault::Random;
    else return std::nullopt;
    constexpr const char* kBanks[] = {"U0", "U1", "U2", "U3"};
    for (size_t k = 2; k < items.size(); ++k) {
        // Points at the setting this word switches on, and stays null when the word is neither
        // "enabled" nor a bank name.
        bool* box = items[k] == "enabled" ? &sim.Enabled : nullptr;
        for (size_t bank = 0; bank < 4; ++bank)
            if (items[k] == kBanks[bank]) box = &sim.BankWipe[bank];
        // A box that is already true means the word came twice. This relies on Enabled and
        // BankWipe being false in a new ErrorSimulator.
        if (!box || *box) return std::nullopt;
        *box = true;
    }
    return sim;
}

// A value as the messages show it: quoted, so that spaces and an empty value show.
std::string Quoted(const std::string& v) { return '"' + v + '"'; }

}  // namespace

bool ParseArguments(int argc, char** argv, RunnerOptions& o) {
    // Returns false so that a branch can report and leave in one statement. The usage text follows
    // the reason, and both go to stderr.
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "lumidrax-headless: %s\n%s", why.c_str(), kRunnerUsage);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the following argument and moves i onto it, so the loop's own step goes past the
        // value. What the argument looks like does not matter, so a value may begin with a dash.
        // At the end of the line it returns false and leaves i alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // The branches from here down to the call of value() must cover each option that does not
        // take exactly one value; placed after that call, a plain switch would swallow the
        // argument behind it.
        if (arg == "--basic22") o.basic22 = true;
        else if (arg == "--floppy") o.floppy = true;
        else if (arg == "--realtime") o.realtime = true;
        else if (arg == "--regs") o.regs = true;
        else if (arg == "--bench") o.bench = true;
        else if (arg == "--saa") o.saa = true;
        else if (arg == "--hwmon") o.hwmon = true;
        else if (arg == "--dump-ram") o.dumpRam = true;
        else if (arg == "--save-cas") {
            // Each index is compared with argc before argv is read, so a line that ends early
            // gives nothing here and ends in the message below.
            const auto start = i + 2 < argc ? ParseHexArg(argv[i + 2], 0xFFFF) : std::nullopt;
            const auto end = i + 3 < argc ? ParseHexArg(argv[i + 3], 0xFFFF) : std::nullopt;
            // The name is looked at last: once START and END have parsed, argv[i + 1] is known to
            // exist.
            if (!start || !end || argv[i + 1][0] == '\0')
                return fail("--save-cas wants NAME START END, addresses in hexadecimal");
            // "--save-cas DEMO 4000 5000" stores 16384 and 20480; SaveAfterRun writes them out
            // again in decimal for the save panel's fields.
            o.saveCas = CasSaveRequest{argv[i + 1], static_cast<int>(*start), static_cast<int>(*end)};
            // Skips the three values; the loop adds the step past the option itself.
            i += 3;
        }
        else if (arg == "--record") o.record = true;
        else if (arg == "--disassemble") {
            // ADDR is hexadecimal but COUNT is decimal: "100 20" means twenty lines from 0x100. A
            // COUNT of 0 is accepted.
            const auto at = i + 1 < argc ? ParseHexArg(argv[i + 1], 0xFFFF) : std::nullopt;
            const auto count = i + 2 < argc ? ParseCount(argv[i + 2], 0, kMaxListingLines) : std::nullopt;
            if (!at || !count) return fail("--disassemble wants ADDR (hexadecimal) and COUNT (at most 65536)");
            o.disassemble = {static_cast<int>(*at), *count};
            i += 2;
        }
        else if (arg == "--help" || arg == "--version") {
            (arg == "--help" ? o.help : o.version) = true;
            // Leaves at once, so arguments after --help or --version are not examined, and neither
            // is the check that follows the loop.
            return true;
        } else if (!value(v)) return fail("missing value or unknown option: " + arg);
        else if (arg == "--symbols") {
            if (v.empty()) return fail("--symbols wants a file name, not an empty one");
            // The order is kept, because ReadSymbols lets a later file's names replace those of an
            // earlier one.
            o.symbols.push_back(v);
        }
        else if (const NameOption* option = FindNameOption(arg)) {
            // An empty string in these fields stands for an option that was not given, which is
            // how the code in main.cpp tests them.
            if (v.empty()) return fail(arg + " wants a name, not an empty one");
            o.*option->name = v;
            // The WAV is started only while the SAA card is being plugged in, so asking for the
            // file has to switch the card on too.
            if (arg == "--saa-wav") o.saa = true;
        }
        else if (arg == "--keys") {
            std::string bad;
            // Events are appended, so a second --keys adds to the first. On failure, bad holds the
            // item that could not be read.
            if (!ParseKeyScript(v, o.keys, bad))
                return fail("--keys wants FRAME:+KEY or FRAME:-KEY items, KEY a code or a key name: " +
                            Quoted(bad));
        }
        else if (arg == "--type") {
            // An empty typeText means that no text was given, which the check after the loop
            // depends on.
            if (v.empty()) return fail("--type wants a text, not an empty one");
            o.typeText = v;
        }
        else if (arg == "--type-at") {
            // Frame 0 is allowed here, unlike a limit of 0, because PlayKeys runs once for frame 0
            // before the first instruction.
            const auto n = ParseCount(v, 0, kMaxFrames);
            if (!n)
                return fail("--type-at wants a frame from 0 to " + std::to_string(kMaxFrames) + ": " +
                            Quoted(v));
            o.typeAt = *n;
        }
        else if (arg == "--pad") {
            // The result works the other way round from ParseKeyScript: a value is the malformed
            // item, and nothing means success.
            if (const auto bad = ParsePadScript(v, o.pad))
                return fail("--pad wants FRAME:+BUTTON or FRAME:-BUTTON items with the pad's button names: " +
                            Quoted(*bad));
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
            // Refuses a missing @, an empty file name as in "@4000", and an empty address as in
            // "rom.bin@".
            if (!n) return fail("--load wants FILE@ADDR: " + Quoted(v));
            // PrepareMachine writes the files in this order, so where two overlap the later one
            // stays in memory.
            o.loads.push_back({v.substr(0, at), static_cast<int>(*n)});
        } else if (arg == "--load-slot" || arg == "--save-slot") {
            // A slot is a single digit from 1 to 9, as it becomes part of the file name
            // quickN.tvs.
            const auto n = ParseCount(v, 1, 9);
            if (!n) return fail(arg + " wants a slot from 1 to 9: " + Quoted(v));
            (arg == "--load-slot" ? o.loadSlot : o.saveSlot) = static_cast<int>(*n);
        } else if (arg == "--error-sim") {
            // Replaces the settings of an earlier --error-sim as a whole; the two are not merged.
            o.errorSim = ParseErrorSim(v);
            if (!o.errorSim)
                return fail("--error-sim wants MASK,KIND[,enabled][,U0][,U1][,U2][,U3] (MASK hexadecimal, "
                            "KIND 0, 1 or random): " + Quoted(v));
        } else if (arg == "--missing-op") {
            // The words are compared exactly, so "Yes" is refused.
            if (v == "yes") o.missingOp = MsgAnswer::Yes;
            else if (v == "no") o.missingOp = MsgAnswer::No;
            else if (v == "cancel") o.missingOp = MsgAnswer::Cancel;
            else return fail("--missing-op wants yes, no or cancel: " + Quoted(v));
        } else return fail("unknown option: " + arg);
    }
    // Checked after the loop so that the order of the two options does not matter. Both branches
    // refuse empty values, so a non-empty field means that the option was given.
    if (!o.typeText.empty() && !o.typeFile.empty()) return fail("--type and --type-file: give one of them");
    return true;
}

}  // namespace lumidrax

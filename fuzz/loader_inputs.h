// One input of each file loader's fuzzing target: the input is written as
// the file, loaded through the machine's own entry point, and the result is
// checked.  The libFuzzer targets (fuzz/*_fuzz.cpp, scripts/fuzz.sh) and the
// regression test over tests/fuzz_corpus/ run the very same code.
//
//   FuzzBench bench;                        // a working folder and one machine
//   bool ok = SnapshotInput(bench, data, size);   // false: a check failed
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cards/floppy.h"
#include "cards/saa1099.h"
#include "cards/serial.h"
#include "core/Machine.h"
#include "files/cartridge.h"
#include "files/cas.h"
#include "files/snapshot.h"
#include "headless/HeadlessHost.h"
#include "machine/key_names.h"
#include "machine/pad_map.h"
#include "ipc/MMapper.h"
#include "tests/TestHost.h"
#include "tools/assembler.h"
#include "tools/debugger.h"

namespace lumidrax {

class FuzzBench {
   public:
    FuzzBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumidrax-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
            Write(rom, std::vector<uint8_t>(8192));
        machine->WorkingDir = dir;
        EquipLikeTheProgram(*machine);
        machine->options.SpeedMode = Speed::Fast;  // no pacing against the fake clock
        machine->CpuPowerOn();
    }
    ~FuzzBench() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    FuzzBench(const FuzzBench&) = delete;
    FuzzBench& operator=(const FuzzBench&) = delete;

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        if (!f) std::abort();
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The bytes cut or stretched to length; the stretch is a hole of zeros,
    // so files of many megabytes cost no writing.
    void WriteSized(const std::string& name, const std::vector<uint8_t>& bytes, size_t length) const {
        Write(name, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(bytes.size(), length))));
        std::filesystem::resize_file(dir / name, length);
    }
    // A machine just powered on with the empty ROMs and no cartridge.
    Machine& Fresh() {
        host->messages.clear();
        host->startedPrograms.clear();
        machine->EndRequested = false;
        machine->CartridgeName.clear();
        if (!machine->LoadRoms()) std::abort();
        machine->ResetIoState();
        return *machine;
    }

    std::filesystem::path dir;
    std::unique_ptr<TestHost> host = std::make_unique<TestHost>();
    std::unique_ptr<Machine> machine = std::make_unique<Machine>(*host);
};

inline uint32_t FuzzWord(const Machine& m, int offset) {
    return m.MemoryImage[offset] + 256u * m.MemoryImage[offset + 1];
}

// The body lands at the program start, or one that would not end by FFFFh
// is refused with one message and memory unchanged; the program's words are
// set; the words offered by the save panel save a file of the length they
// describe.
inline bool CasInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    bench.Write("input.cas", std::vector<uint8_t>(data, data + size));
    const size_t body = size > kCasHeaderSize ? size - kCasHeaderSize : 0;
    const std::vector<uint8_t> before(m.MemoryImage.begin(), m.MemoryImage.end());
    const CasLoad loaded = LoadCas(m, "input.cas");
    if (body > kCasMaxBody)
        return loaded == CasLoad::TooLong && bench.host->messages.size() == 1 &&
               std::equal(before.begin(), before.end(), m.MemoryImage.begin());
    if (loaded != CasLoad::Loaded || !bench.host->messages.empty()) return false;
    if (body > 0 && !std::equal(data + kCasHeaderSize, data + size, m.MemoryImage.begin() + kCasProgramStart))
        return false;
    if (FuzzWord(m, kCasWordStart) != kCasProgramStart) return false;
    if (FuzzWord(m, kCasWordEnd) != ((kCasProgramStart + size - kCasHeaderSize) & 0xFFFF)) return false;

    m.IoPorts[0x02] = 0xB0;  // RAM in every slot
    auto fields = CasSavePanelFields(m);
    const bool saved = SaveCas(m, "output", fields);
    const int start = std::stoi(fields.start), end = std::stoi(fields.end);
    if (start < kCasProgramStart || end > kCasHighestAddress) return false;
    if (saved != (end >= start)) return false;
    if (saved && std::filesystem::file_size(bench.dir / "output.cas") != kCasHeaderSize + size_t(end - start))
        return false;
    return true;
}

// A valid file's values land in their registers' ranges, and the machine
// then runs into a frame end and renders without leaving its arrays.
inline bool SnapshotInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    bench.Write("input.tvs", std::vector<uint8_t>(data, data + size));
    if (!LoadSnapshot(m, "input.tvs")) return bench.host->messages.size() == 1;
    const auto& c = m.CpuState;
    const int bytes[] = {c.A,  c.B,  c.C,  c.D,  c.E,  c.H,  c.L, c.A1,
                         c.B1, c.C1, c.D1, c.E1, c.H1, c.L1, c.I, c.R};
    const int flags[] = {c.SF,  c.ZF,  c.YF,  c.HF,  c.XF,  c.PF,  c.NF,   c.CF,   c.SF1,     c.ZF1,
                         c.YF1, c.HF1, c.XF1, c.PF1, c.NF1, c.CF1, c.IFF1, c.IFF2, m.RunState};
    const int words[] = {c.IX, c.IY, c.SP, c.PC};
    if (std::any_of(std::begin(bytes), std::end(bytes), [](int v) { return v < 0 || v > 0xFF; }))
        return false;
    if (std::any_of(std::begin(flags), std::end(flags), [](int v) { return v < 0 || v > 1; })) return false;
    if (std::any_of(std::begin(words), std::end(words), [](int v) { return v < 0 || v > 0xFFFF; }))
        return false;
    if (c.IM < 0 || c.IM > 2 || m.CrtcRegs[18] < 0 || m.CrtcRegs[18] > 31) return false;
    for (int r = 0; r < 18; ++r)
        if (m.CrtcRegs[r] < 0 || m.CrtcRegs[r] > 0xFF) return false;

    // Unknown opcodes are skipped through the CPU-error dialog ("Yes", which
    // also ends the prefix); once the answers run out, "Cancel" ends the run.
    bench.host->answers.assign(64, MsgAnswer::Yes);
    m.TStates = kFrameTStates - 4000;
    Debugger debugger(m);
    debugger.SetDebugChecks(true);
    debugger.CountBreakOn = true;
    debugger.CountBreak = m.InstCount + 3000;
    m.RunState = 1;
    m.RunLoop();
    m.RenderScreen();
    return true;
}

// The first byte picks the slot: odd is the MEX4MB ("mex4mb.crt"), even an
// ordinary cartridge; the rest is the file.  An empty file is refused with
// its message; what a file does not fill is zero, and the slot reads back
// the file through every page.
inline bool CartridgeInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    if (size == 0) return true;
    Machine& m = bench.Fresh();
    const bool mex4 = data[0] & 1;
    const std::string name = mex4 ? "mex4mb.crt" : "input.crt";
    const std::vector<uint8_t> file(data + 1, data + size);
    bench.Write(name, file);
    if (file.empty()) return !LoadCartridge(m, name) && bench.host->messages.size() == 1;
    if (!LoadCartridge(m, name) || m.Mex4Inserted() != mex4) return false;
    const size_t slot = mex4 ? size_t{kMex4Pages} * kMex4PageSize : kMex4PageSize;
    auto byteAt = [&](size_t k) -> uint8_t { return k < file.size() ? file[k] : 0; };
    const uint8_t pages[] = {0, 1, 0xFF, mex4 ? file[0] : uint8_t{0}};
    for (uint8_t page : pages) {
        m.WritePort(0xA0, page);
        const size_t base = mex4 ? size_t{page} * kMex4PageSize : 0;
        for (int a : {0xC000, 0xC001, 0xDFFF, 0xFFFF})
            if (m.ReadMemory(a) != byteAt(base + (a - 0xC000))) return false;
    }
    if (mex4 && m.Mex4Pages.size() != slot) return false;
    return true;
}

// The files a power cycle reads, each where it lands: the three ROMs of
// either BASIC, the floppy card's ROM and the two kinds of cartridge.
struct RomFile {
    const char* name;
    size_t size;
    int offset;  // in MemoryImage; -1: the MEX4MB's own pages
};
constexpr RomFile kRomFiles[] = {
    {"TVC12_D4.rom", 8192, 0x18000},  {"TVC12_D3.rom", 8192, 0x1A000}, {"TVC12_D7.rom", 8192, 0x1E000},
    {"TVC22_D6.rom", 8192, 0x18000},  {"TVC22_D4.rom", 8192, 0x1A000}, {"TVC22_D7.rom", 8192, 0x1E000},
    {"hbf.rom", 16384, 0x38000},      {"input.crt", 16384, 0x14000},   {"mex4mb.crt", 4 << 20, -1},
};
constexpr bool IsBasic22Rom(size_t k) { return k >= 3 && k <= 5; }
constexpr bool IsCartridge(size_t k) { return k >= 7; }

class RomFuzzBench : public FuzzBench {
   public:
    RomFuzzBench() {
        for (size_t k = 0; k < std::size(kRomFiles); ++k) Restore(k);
        machine->options.IoCards[kFloppySlot] = true;
    }
    void Restore(size_t k) const { WriteSized(kRomFiles[k].name, {}, kRomFiles[k].size); }
};

// The first byte picks the file and its length: as given, empty, one byte
// short of its size, its size, one byte over, 8 MB or 100 MB; the rest is the
// file's start.  A power cycle that reads it puts its first bytes in place
// (a shorter file's rest zero); one that does not has said why and left the
// machine as it was.  A file at least its size long is always read.
inline bool RomInput(RomFuzzBench& bench, const uint8_t* data, size_t size) {
    if (size == 0) return true;
    const size_t pick = data[0] % std::size(kRomFiles);
    const RomFile& rom = kRomFiles[pick];
    const std::vector<uint8_t> start(data + 1, data + size);
    const size_t lengths[] = {start.size(), 0, rom.size - 1, rom.size, rom.size + 1, 8u << 20, 100u << 20};
    const size_t length = lengths[data[0] / std::size(kRomFiles) % std::size(lengths)];
    bench.WriteSized(rom.name, start, length);

    Machine& m = *bench.machine;
    bench.host->messages.clear();
    m.EndRequested = false;
    m.options.Basic22 = IsBasic22Rom(pick);
    m.CartridgeName = IsCartridge(pick) ? rom.name : "";
    const auto memoryBefore = m.MemoryImage;
    const bool loaded = m.LoadRoms();
    bool ok;
    if (!loaded) {
        ok = length < rom.size && !bench.host->messages.empty() && m.EndRequested && m.MemoryImage == memoryBefore;
    } else {
        const uint8_t* placed = rom.offset < 0 ? m.Mex4Pages.data() : m.MemoryImage.data() + rom.offset;
        ok = rom.offset >= 0 || m.Mex4Pages.size() == rom.size;
        for (size_t k = 0; ok && k < rom.size; ++k) {
            const bool patched = rom.offset == 0x18000 && (k == 0x28C || k == 0x28D);  // OUT (0x00),A
            const uint8_t expected = k < std::min(length, start.size()) ? start[k] : 0;
            ok = patched || placed[k] == expected;
        }
    }
    bench.Restore(pick);
    m.CartridgeName.clear();
    return ok;
}

// The tape is read byte by byte from its start; after a rewind from byte 44.
// Each read gives the level of its byte (above 90 is 1), 0 past the end.
inline bool TapeInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    bench.Write("input.wav", std::vector<uint8_t>(data, data + size));
    m.tape.Open(m.Resolve("input.wav"));
    if (!m.tape.Input.IsOpen()) return false;
    auto levelAt = [&](size_t k) { return k < size && data[k] > 90 ? 1 : 0; };
    const size_t reads = std::min<size_t>(size, 4096) + 2;
    for (size_t k = 0; k < reads; ++k)
        if (m.tape.InputLevel() != levelAt(k)) return false;
    m.tape.Rewind();
    for (size_t k = kWavHeaderSize; k < kWavHeaderSize + 64; ++k)
        if (m.tape.InputLevel() != levelAt(k)) return false;
    return true;
}

// The first two bytes pick a track and a byte of its sector; the rest is the
// image file.  Drive A holds the file cut or padded with zeros to 360 KB and
// reads it back at 2048 x track + byte.
inline bool DiskInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    if (size < 2) return true;
    Machine& m = bench.Fresh();
    const std::vector<uint8_t> file(data + 2, data + size);
    bench.Write("input.dsk", file);
    m.Floppy().DiskImages[0].clear();
    if (m.Floppy().LoadImage("input.dsk") != !file.empty()) return false;
    if (file.empty()) return true;
    const std::vector<uint8_t>& image = m.Floppy().DiskImages[0];
    if (image.size() != size_t{kDiskImageSize}) return false;
    const size_t kept = std::min(file.size(), image.size());
    if (!std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kept), image.begin())) return false;
    if (std::any_of(image.begin() + static_cast<std::ptrdiff_t>(kept), image.end(), [](uint8_t b) { return b; }))
        return false;
    m.Floppy().BootInfo();
    const int track = data[0], byte = data[1] * 2 % 512;
    m.WritePort(0x11, track);
    m.WritePort(0x10, 0x10);  // Seek
    m.Floppy().ByteCount = static_cast<uint16_t>(byte);
    const size_t at = size_t{2048} * track + size_t(byte);
    return m.ReadPort(0x13) == (at < image.size() ? image[at] : 0);
}

// The source assembles or fails on one of its lines; the location counter
// stays in its 32 bits and the paging latch comes back.
inline bool AssemblerInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    m.IoPorts[0x02] = 0x12;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Assembler a(m);
    const auto result = a.Assemble(source);
    if (m.IoPorts[0x02] != 0x12) return false;
    if (a.Location < 0 || a.Location > kMaxLocation) return false;
    if (result.ok) return result.failedLine == -1;
    const auto lines = static_cast<int>(std::count(source.begin(), source.end(), '\n')) + 1;
    return result.failedLine >= 0 && result.failedLine < lines && (result.pass == 1 || result.pass == 2);
}

// The table's rule, read on its own: items are split by commas and line
// ends (a line of blanks holds none); an item is a decimal number (sign,
// digits, point, exponent) between blanks, else 0; entry i is item i / 8192
// to the nearest, held inside 32 bits.  Fewer than 2048 items: no table.
struct ToneTableRule {
    bool complete = false;
    bool anyNumber = false;  // among the 2048 items
    SaaToneTableArray table{};
};

inline bool IsDecimalNumber(std::string_view s) {
    size_t k = 0, digits = 0;
    auto isDigit = [&](size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; };
    if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
    while (isDigit(k)) ++k, ++digits;
    if (k < s.size() && s[k] == '.') {
        ++k;
        while (isDigit(k)) ++k, ++digits;
    }
    if (digits == 0) return false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        ++k;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        if (!isDigit(k)) return false;
        while (isDigit(k)) ++k;
    }
    return k == s.size();
}

inline ToneTableRule ReadToneTableByRule(std::string_view text) {
    std::vector<std::string_view> items;
    auto trimmed = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    };
    for (size_t start = 0; start <= text.size() && items.size() < size_t{kSaaToneEntries};) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (trimmed(line).empty()) continue;
        for (size_t at = 0; at <= line.size();) {
            size_t comma = line.find(',', at);
            if (comma == std::string_view::npos) comma = line.size();
            items.push_back(trimmed(line.substr(at, comma - at)));
            at = comma + 1;
        }
    }
    ToneTableRule rule;
    if (items.size() < size_t{kSaaToneEntries}) return rule;
    rule.complete = true;
    for (int i = 0; i < kSaaToneEntries; ++i) {
        const std::string_view item = items[size_t(i)];
        if (!IsDecimalNumber(item)) continue;
        rule.anyNumber = true;
        const double hz = std::nearbyint(std::strtod(std::string(item).c_str(), nullptr) / 8192.0);
        rule.table[size_t(i)] =
            static_cast<int32_t>(std::clamp(hz, double(INT32_MIN), double(INT32_MAX)));
    }
    return rule;
}

// "saatones.dat": the table the rule reads from the file, or the read error
// that ends the program.  A file whose items hold no number at all may load
// as a table of zeros or be refused as unreadable.
inline bool ToneTableInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    bench.Write("saatones.dat", std::vector<uint8_t>(data, data + size));
    const ToneTableRule rule = ReadToneTableByRule(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool loaded = m.Saa().Init();
    if (!loaded) {
        if (rule.complete && rule.anyNumber) return false;
        return !bench.host->messages.empty() &&
               bench.host->messages[0].text.starts_with("SAATONES.DAT file read error!");
    }
    return rule.complete && m.Saa().Chip.ToneTable == rule.table;
}

// An item of a --keys or --pad list as written: "FRAME:+NAME", "FRAME:-NAME".
inline bool WrittenAs(std::string_view item, int64_t frame, bool press, std::string_view name) {
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos || colon + 1 >= item.size()) return false;
    const std::string_view key = item.substr(colon + 2);
    return std::stoll(std::string(item.substr(0, colon))) == frame &&
           item[colon + 1] == (press ? '+' : '-') && key.size() == name.size() &&
           std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? a - 32 : a) == (b >= 'a' && b <= 'z' ? b - 32 : b);
           });
}

// The --keys and --pad lists: a list that parses has an event for each of
// its items, as written (a key by its code or its name, a pad input by its
// name), and is played frame by frame into the keyboard matrix; one that
// does not adds no event and names one of its items.  Once the keyboard and
// the pad have let go, no key is down.
inline bool KeysInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> items;
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        items.push_back(std::string_view(text).substr(at, comma - at));
        at = comma + 1;
    }
    auto isItem = [&](std::string_view s) { return std::find(items.begin(), items.end(), s) != items.end(); };

    std::vector<KeyEvent> events;
    std::string badItem;
    if (!ParseKeyScript(text, events, badItem)) {
        if (!events.empty() || !isItem(badItem)) return false;
    } else if (events.size() != items.size()) {
        return false;
    }
    for (size_t k = 0; k < events.size(); ++k) {
        const KeyEvent& e = events[k];
        if (e.frame < 0 || e.frame > 999'999'999'999 || e.virtualKey < 1 || e.virtualKey > 255) return false;
        const std::string code = std::to_string(e.virtualKey);
        const std::string_view key = items[k].substr(items[k].find(':') + 2);
        const bool byCode = key.find_first_not_of("0123456789") == std::string_view::npos;
        if (!WrittenAs(items[k], e.frame, e.press, byCode ? key : VirtualKeyName(e.virtualKey)) ||
            (byCode && std::stoi(std::string(key)) != e.virtualKey))
            return false;
    }
    std::vector<PadEvent> padEvents;
    if (const auto bad = ParsePadScript(text, padEvents)) {
        if (!padEvents.empty() || !isItem(*bad)) return false;
    } else if (padEvents.size() != items.size()) {
        return false;
    }
    for (size_t k = 0; k < padEvents.size(); ++k) {
        const PadEvent& e = padEvents[k];
        if (e.input < 0 || e.input >= kPadInputCount ||
            !WrittenAs(items[k], e.frame, e.press, PadInputNames()[size_t(e.input)]))
            return false;
    }

    HeadlessHost host;
    host.machine = &m;
    host.keyEvents = events;
    host.padEvents = padEvents;
    for (const KeyEvent& e : events) host.PlayKeys(e.frame);
    for (const PadEvent& e : padEvents) host.PlayKeys(e.frame);
    host.keyHolders.ReleaseAll(m.KeyMatrix, KeySource::Keyboard);
    host.padKeys.RemovePad(host.keyHolders, m.KeyMatrix, 0);
    return m.KeyMatrix == std::array<uint8_t, 16>{};
}

// The serial block as a peer may leave it: any bytes in all 535, and the
// queues as the Z80 left them.  The first byte picks how full the receive
// queue is; the block comes next.  A chunk that fits the queue is taken
// whole and its count cleared; a queue that is full leaves the chunk in the
// block; nothing grows past its bound and the send side writes only TxData.
class SerialFuzzBench : public FuzzBench {
   public:
    SerialFuzzBench() {
        name_ = "fuzz-serial-" + std::to_string(::getpid());
        machine->Serial().LinkOpen(name_);
        peer_.CreateMap(name_, kSerialBlockSize);
    }
    MMapper& Peer() { return peer_; }

   private:
    std::string name_;
    MMapper peer_;
};

inline bool SerialBlockInput(SerialFuzzBench& bench, const uint8_t* data, size_t size) {
    if (size == 0) return true;
    Machine& m = bench.Fresh();
    m.Serial().RxQueue.assign(data[0] & 1 ? kMaxSerialRxQueue - data[0] : data[0], 'q');
    m.Serial().TxQueue.assign(data[0] & 2 ? 300 : 0, 't');
    SerialBlock block{};
    std::copy_n(data + 1, std::min<size_t>(size - 1, block.size()), block.begin());
    bench.Peer().WriteMap(block.data(), kSerialBlockSize);
    const size_t before = m.Serial().RxQueue.size();
    const int count = block[kRxCountOffset];
    const bool fits = before + size_t(count) <= kMaxSerialRxQueue;
    const int received = m.Serial().Pump();
    SerialBlock after{};
    bench.Peer().ReadMap(after.data(), kSerialBlockSize);
    if (m.Serial().RxQueue.size() > kMaxSerialRxQueue || m.Serial().TxQueue.size() > kMaxSerialTxQueue) return false;
    if (!fits || count == 0) {
        if (received != 0 || m.Serial().RxQueue.size() != before || after[kRxCountOffset] != count) return false;
    } else {
        if (received != count || after[kRxCountOffset] != 0 || m.Serial().RxQueue.size() != before + size_t(count))
            return false;
        if (!std::equal(block.begin() + kRxDataOffset, block.begin() + kRxDataOffset + count,
                        m.Serial().RxQueue.end() - count))
            return false;
    }
    // The peer's receive bytes and the bytes past TxData stay as it wrote them.
    if (!std::equal(block.begin(), block.begin() + kTxDataOffset, after.begin())) return false;
    return std::equal(block.begin() + kTxCountOffset + 1, block.end(), after.begin() + kTxCountOffset + 1);
}

}  // namespace lumidrax

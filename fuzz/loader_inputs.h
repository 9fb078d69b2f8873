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
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Machine.h"
#include "files/cas.h"
#include "tests/TestHost.h"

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
        machine->SpeedMode = Speed::Fast;  // no pacing against the fake clock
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
    // A machine just powered on with the empty ROMs and no cartridge.
    Machine& Fresh() {
        host->messages.clear();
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

// The body lands at the program start, cut at the end of MemoryImage; the
// program's words are set; the words offered by the save panel save a file
// of the length they describe.
inline bool CasInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    Machine& m = bench.Fresh();
    bench.Write("input.cas", std::vector<uint8_t>(data, data + size));
    if (!m.LoadCAS("input.cas")) return false;
    const size_t body = size > kCasHeaderSize ? size - kCasHeaderSize : 0;
    const size_t placed = std::min<size_t>(body, kMemoryImageSize - kCasProgramStart);
    if (placed > 0 && !std::equal(data + kCasHeaderSize, data + kCasHeaderSize + placed,
                                  m.MemoryImage.begin() + kCasProgramStart))
        return false;
    if (FuzzWord(m, kCasWordStart) != kCasProgramStart) return false;
    if (FuzzWord(m, kCasWordEnd) != ((kCasProgramStart + size - kCasHeaderSize) & 0xFFFF)) return false;

    m.IoPorts[0x02] = 0xB0;  // RAM in every slot
    auto fields = m.CasSavePanelFields();
    const bool saved = m.SaveCAS("output", fields);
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
    if (!m.LoadSnapShot("input.tvs")) return bench.host->messages.size() == 1;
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
    m.DebugChecks = m.CountBreakOn = true;
    m.CountBreak = m.InstCount + 3000;
    m.RunState = 1;
    m.RunLoop();
    m.RenderScreen();
    return true;
}

// The first byte picks the slot: odd is the MEX4MB ("mex4mb.crt"), even an
// ordinary cartridge; the rest is the file.  What the file does not fill is
// zero, and the slot reads back the file through every page.
inline bool CartridgeInput(FuzzBench& bench, const uint8_t* data, size_t size) {
    if (size == 0) return true;
    Machine& m = bench.Fresh();
    const bool mex4 = data[0] & 1;
    const std::string name = mex4 ? "mex4mb.crt" : "input.crt";
    const std::vector<uint8_t> file(data + 1, data + size);
    bench.Write(name, file);
    if (!m.LoadCRT(name) || m.Mex4Inserted() != mex4) return false;
    const size_t slot = mex4 ? size_t{kMex4Pages} * kMex4PageSize : kMex4PageSize;
    auto byteAt = [&](size_t k) -> uint8_t { return k < file.size() ? file[k] : 0; };
    const uint8_t pages[] = {0, 1, 0xFF, mex4 && file.size() > 0 ? file[0] : uint8_t{0}};
    for (uint8_t page : pages) {
        m.WritePort(0xA0, page);
        const size_t base = mex4 ? size_t{page} * kMex4PageSize : 0;
        for (int a : {0xC000, 0xC001, 0xDFFF, 0xFFFF})
            if (m.ReadMemory(a) != byteAt(base + (a - 0xC000))) return false;
    }
    if (mex4 && m.Mex4Pages.size() != slot) return false;
    return true;
}

}  // namespace lumidrax

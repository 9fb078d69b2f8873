// The processor benchmark: two CPU-heavy workloads on our core and on
// libz80ex in the same process, then the whole machine.  bench/z80/workload.asm
// is a round of six kernels; index_workload.asm runs only the three that live
// on prefixed instructions (IX and IY, the CB bit operations, LDIR).
//
//   build-rel/bench/cpu_bench [frames per run, default 4000]
//
// 1. Each workload on our core through RunLoop, the real run loop at "Fast" (requests, the
//    sound countdown, the interrupt line, the PC history, a frame end every
//    62,500 T-states), with both interrupt sources switched off as libz80ex
//    has none.  libz80ex then runs exactly as many complete instructions: a
//    prefix byte is a z80ex_step of its own, so a step counts only when it
//    ends an instruction.  Instructions per second is the fair comparison;
//    T-states per second are in each core's own counts (this machine charges
//    fewer for some instructions than the Z80 manual).  The two cores run in
//    alternating pairs, so a busy machine slows both alike; the ratio is
//    given as the median and range over the pairs.
// 2. The whole machine: RunLoop at "Fast" with frame ends and the 50 Hz
//    interrupt, as emulated MHz and times real time (3.125 MHz).
#include <z80ex/z80ex.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/slots.h"
#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {
namespace {

constexpr int kPairs = 7;
constexpr int64_t kDefaultFrames = 4000;  // about 28 million instructions
constexpr int kWholeMachineFrames = 1000;  // 20 emulated seconds
constexpr double kZ80Hz = 3.125e6;

class BenchHost : public Host {
   public:
    MsgAnswer ShowMessage(std::string_view text, std::string_view, MsgIcon, MsgButtons) override {
        std::fprintf(stderr, "unexpected message: %.*s\n", static_cast<int>(text.size()), text.data());
        std::exit(1);
    }
    void DoEvents() override {
        if (++frames >= stopAfter && machine) machine->RunState = 0;
    }
    double NowMs() override { return 0; }
    void SleepMs(double) override {}
    void Tone(int, int) override {}

    Machine* machine = nullptr;
    int64_t frames = 0, stopAfter = -1;
};

struct Measure {
    double seconds = 0;
    int64_t instructions = 0, tstates = 0;
    int pc = 0;
    uint32_t checksum = 0;
    double InstructionsPerSecond() const { return instructions / seconds; }
};

uint32_t Checksum(const uint8_t* memory) {
    uint32_t h = 2166136261u;  // FNV-1a over the 64 KB
    for (int a = 0; a < 0x10000; ++a) h = (h ^ memory[a]) * 16777619u;
    return h;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::unique_ptr<Machine> WorkloadMachine(BenchHost& host, const std::vector<uint8_t>& program) {
    auto m = std::make_unique<Machine>(host);
    PlugCards(*m);
    host.machine = m.get();
    m->CpuPowerOn();
    m->CpuReset();
    m->ResetIoState();
    m->IoPorts[0x02] = 0xB0;  // RAM in all four slots
    std::copy(program.begin(), program.end(), m->MemoryImage.begin());
    m->options.SpeedMode = Speed::Fast;
    m->TStates = 0;
    return m;
}

// Out of line, so that a profile (callgrind) shows each core's cost on its own.
[[gnu::noinline]] Measure RunOurs(const std::vector<uint8_t>& program, int64_t frames) {
    BenchHost host;
    auto m = WorkloadMachine(host, program);
    m->options.frameInterruptOn = m->options.soundInterruptOn = false;  // as libz80ex: no interrupts
    host.stopAfter = frames;
    m->RunState = 1;
    const auto start = std::chrono::steady_clock::now();
    m->RunLoop();
    const double seconds = Since(start);
    return {seconds, m->InstCount, m->ClockCycles + m->TStates, m->CpuState.PC & 0xFFFF,
            Checksum(m->MemoryImage.data())};
}

struct Z80exMemory {
    std::array<uint8_t, 65536> bytes{};
    static Z80EX_BYTE Read(Z80EX_CONTEXT*, Z80EX_WORD a, int, void* self) {
        return static_cast<Z80exMemory*>(self)->bytes[a];
    }
    static void Write(Z80EX_CONTEXT*, Z80EX_WORD a, Z80EX_BYTE v, void* self) {
        static_cast<Z80exMemory*>(self)->bytes[a] = v;
    }
    static Z80EX_BYTE In(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
    static void Out(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
    static Z80EX_BYTE Vector(Z80EX_CONTEXT*, void*) { return 0xFF; }
};

[[gnu::noinline]] Measure RunZ80ex(const std::vector<uint8_t>& program, int64_t instructions) {
    auto memory = std::make_unique<Z80exMemory>();
    std::copy(program.begin(), program.end(), memory->bytes.begin());
    Z80EX_CONTEXT* cpu =
        z80ex_create(Z80exMemory::Read, memory.get(), Z80exMemory::Write, memory.get(), Z80exMemory::In,
                     memory.get(), Z80exMemory::Out, memory.get(), Z80exMemory::Vector, memory.get());
    int64_t tstates = 0, complete = 0;
    const auto start = std::chrono::steady_clock::now();
    while (complete < instructions) {
        tstates += z80ex_step(cpu);
        if (z80ex_last_op_type(cpu) == 0) ++complete;
    }
    const double seconds = Since(start);
    const Measure result{seconds, complete, tstates, z80ex_get_reg(cpu, regPC), Checksum(memory->bytes.data())};
    z80ex_destroy(cpu);
    return result;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PrintCore(const char* who, const std::vector<Measure>& runs) {
    std::vector<double> ips, tps;
    for (const Measure& m : runs) {
        ips.push_back(m.InstructionsPerSecond() / 1e6);
        tps.push_back(m.tstates / m.seconds / 1e6);
    }
    std::printf("%-24s %8.2f M instructions/s (%.2f-%.2f)  %8.2f M T-states/s\n", who, Median(ips),
                *std::min_element(ips.begin(), ips.end()), *std::max_element(ips.begin(), ips.end()), Median(tps));
}

// Seven alternating pairs on one workload; false when the cores' paths differ.
bool CompareCores(const char* name, const std::vector<uint8_t>& program, int64_t frames) {
    std::vector<Measure> ours, theirs;
    std::vector<double> ratios;
    bool samePath = true;
    for (int pair = 0; pair < kPairs; ++pair) {
        ours.push_back(RunOurs(program, frames));
        theirs.push_back(RunZ80ex(program, ours.back().instructions));
        const Measure &a = ours.back(), &b = theirs.back();
        ratios.push_back(a.InstructionsPerSecond() / b.InstructionsPerSecond());
        samePath = samePath && a.pc == b.pc && a.checksum == b.checksum;
    }
    std::printf("workload bench/z80/%s.asm, %lld frames = %lld complete instructions per core, %d pairs\n", name,
                static_cast<long long>(frames), static_cast<long long>(ours[0].instructions), kPairs);
    PrintCore("LUMIDRAX core (RunLoop)", ours);
    PrintCore("libz80ex", theirs);
    std::printf("ratio LUMIDRAX / libz80ex  median %.2f, range %.2f-%.2f (instructions per second)\n",
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("end state: PC %04X / %04X, memory %08X / %08X: %s\n", ours[0].pc, theirs[0].pc, ours[0].checksum,
                theirs[0].checksum, samePath ? "same path" : "PATHS DIFFER");
    return samePath;
}

}  // namespace
}  // namespace lumidrax

int main(int argc, char** argv) {
    using namespace lumidrax;
    const int64_t frames = argc > 1 ? std::atoll(argv[1]) : kDefaultFrames;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: cpu_bench [frames per run]\n");
        return 2;
    }
    bool samePath = true;
    std::optional<std::vector<uint8_t>> first;
    for (const char* name : {"workload", "index_workload"}) {
        const std::string file = std::string(LUMIDRAX_BENCH_WORKLOADS) + "/" + name + ".bin";
        auto program = ReadFileBytes(file, 0x10000);
        if (!program) {
            std::fprintf(stderr, "cpu_bench: cannot read %s\n", file.c_str());
            return 1;
        }
        samePath = CompareCores(name, *program, frames) && samePath;
        if (!first) first = std::move(program);
    }

    BenchHost host;
    auto m = WorkloadMachine(host, *first);
    host.stopAfter = kWholeMachineFrames;
    m->RunState = 1;
    const auto start = std::chrono::steady_clock::now();
    m->RunLoop();
    const double seconds = Since(start);
    const double hz = (m->ClockCycles + m->TStates) / seconds;
    std::printf(
        "whole machine (RunLoop, Fast, 50 Hz interrupt, workload): %d frames in %.3f s, %.1f emulated MHz, "
        "%.1f x real time, %d interrupts\n",
        kWholeMachineFrames, seconds, hz / 1e6, hz / kZ80Hz, static_cast<int>(m->InterruptCount));
    return samePath ? 0 : 1;
}

// The processor benchmark: one CPU-heavy workload (bench/z80/workload.asm)
// on our core and on libz80ex in the same process, then the whole machine.
//
//   build-rel/bench/cpu_bench [instructions per core, default 30000000]
//
// 1. Our core through Pass(), the run loop's step (fetch, dispatch, the sound
//    timer, the frame end), against libz80ex stepped to the end of each
//    instruction.  Instructions per second is the fair comparison; T-states
//    per second are shown in each core's own counts (this machine charges
//    fewer for some instructions than the Z80 manual).  Best of five runs each,
//    taken in turn.
// 2. The whole machine: RunLoop at "Fast" with frame ends and the 50 Hz
//    interrupt, as emulated MHz and times real time (3.125 MHz).
#include <z80ex/z80ex.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {
namespace {

constexpr int kRuns = 5;
constexpr int64_t kDefaultInstructions = 30'000'000;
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
    double seconds = 1e30;
    int64_t instructions = 0, tstates = 0;
    int pc = 0;
    uint32_t checksum = 0;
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
    host.machine = m.get();
    m->CpuPowerOn();
    m->CpuReset();
    m->ResetIoState();
    m->IoPorts[0x02] = 0xB0;  // RAM in all four slots
    std::copy(program.begin(), program.end(), m->MemoryImage.begin());
    m->SpeedMode = Speed::Fast;
    m->TStates = 0;
    return m;
}

Measure RunOurs(const std::vector<uint8_t>& program, int64_t instructions) {
    BenchHost host;
    auto m = WorkloadMachine(host, program);
    m->IntEnable = m->IntEnabled = false;  // as libz80ex: no interrupts
    const auto start = std::chrono::steady_clock::now();
    for (int64_t k = 0; k < instructions; ++k) m->Pass();
    const double seconds = Since(start);
    return {seconds, instructions, m->ClockCycles + m->TStates, m->CpuState.PC & 0xFFFF,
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

Measure RunZ80ex(const std::vector<uint8_t>& program, int64_t instructions) {
    auto memory = std::make_unique<Z80exMemory>();
    std::copy(program.begin(), program.end(), memory->bytes.begin());
    Z80EX_CONTEXT* cpu =
        z80ex_create(Z80exMemory::Read, memory.get(), Z80exMemory::Write, memory.get(), Z80exMemory::In,
                     memory.get(), Z80exMemory::Out, memory.get(), Z80exMemory::Vector, memory.get());
    int64_t tstates = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int64_t k = 0; k < instructions; ++k) {
        do {
            tstates += z80ex_step(cpu);
        } while (z80ex_last_op_type(cpu) != 0);
    }
    const double seconds = Since(start);
    const Measure result{seconds, instructions, tstates, z80ex_get_reg(cpu, regPC),
                         Checksum(memory->bytes.data())};
    z80ex_destroy(cpu);
    return result;
}

// The faster of two runs of the same work.
Measure Best(const Measure& a, const Measure& b) { return a.seconds <= b.seconds ? a : b; }

void Print(const char* who, const Measure& m) {
    std::printf("%-28s %8.2f M instructions/s  %8.2f M T-states/s\n", who, m.instructions / m.seconds / 1e6,
                m.tstates / m.seconds / 1e6);
}

}  // namespace
}  // namespace lumidrax

int main(int argc, char** argv) {
    using namespace lumidrax;
    const int64_t instructions = argc > 1 ? std::atoll(argv[1]) : kDefaultInstructions;
    if (instructions <= 0) {
        std::fprintf(stderr, "usage: cpu_bench [instructions per core]\n");
        return 2;
    }
    const auto program = ReadFileBytes(LUMIDRAX_BENCH_WORKLOAD, 0x10000);
    if (!program) {
        std::fprintf(stderr, "cpu_bench: cannot read %s\n", LUMIDRAX_BENCH_WORKLOAD);
        return 1;
    }

    std::printf("workload bench/z80/workload.asm, %lld instructions per core, best of %d\n",
                static_cast<long long>(instructions), kRuns);
    // The runs alternate, so a busy machine slows both cores alike.
    Measure ours, theirs;
    for (int run = 0; run < kRuns; ++run) {
        ours = Best(ours, RunOurs(*program, instructions));
        theirs = Best(theirs, RunZ80ex(*program, instructions));
    }
    Print("LUMIDRAX core (Pass)", ours);
    Print("libz80ex", theirs);
    std::printf("ratio LUMIDRAX / libz80ex     %8.2f (instructions per second)\n",
                theirs.seconds / ours.seconds);
    const bool samePath = ours.pc == theirs.pc && ours.checksum == theirs.checksum;
    std::printf("end state: PC %04X / %04X, memory %08X / %08X: %s\n", ours.pc, theirs.pc, ours.checksum,
                theirs.checksum, samePath ? "same path" : "PATHS DIFFER");

    BenchHost host;
    auto m = WorkloadMachine(host, *program);
    host.stopAfter = kWholeMachineFrames;
    m->RunState = 1;
    const auto start = std::chrono::steady_clock::now();
    m->RunLoop();
    const double seconds = Since(start);
    const double hz = (m->ClockCycles + m->TStates) / seconds;
    std::printf(
        "whole machine (RunLoop, Fast, 50 Hz interrupt): %d frames in %.3f s, %.1f emulated MHz, "
        "%.1f x real time, %d interrupts\n",
        kWholeMachineFrames, seconds, hz / 1e6, hz / kZ80Hz, static_cast<int>(m->InterruptCount));
    return samePath ? 0 : 1;
}

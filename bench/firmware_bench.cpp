// The self-test firmware at "Fast": the whole machine as a user runs it, the
// processor, the frame interrupt, the keyboard scan and the redraw, which
// renders the picture every 18 ms of emulated time (56,250 T-states).  The
// run loop lets window events in only at frame ends, so a render falls due
// there; about one frame in nine renders twice.
//   build/bench/firmware_bench
// x_real_time: emulated seconds per second of wall time (100 or more is the aim).
#include <benchmark/benchmark.h>

#include <memory>

#include "cards/slots.h"
#include "core/Machine.h"

namespace lumidrax {
namespace {

constexpr int kRedrawTStates = 56250;  // 18 ms of the 3.125 MHz Z80
constexpr int kBootFrames = 30;
constexpr int kFramesPerIteration = 50;  // one emulated second

class BenchHost : public Host {
   public:
    MsgAnswer ShowMessage(std::string_view, std::string_view, MsgIcon, MsgButtons) override {
        ++messages;
        return MsgAnswer::Cancel;
    }
    void DoEvents() override {
        if (render) {
            while (machine->ClockCycles >= nextRender) {
                machine->RenderScreen();
                nextRender += kRedrawTStates;
            }
        }
        if (++frames >= stopAfter) machine->RunState = 0;
    }
    double NowMs() override { return 0; }
    void SleepMs(double) override {}
    void Tone(int, int) override {}

    Machine* machine = nullptr;
    bool render = true;
    int64_t frames = 0, stopAfter = 0, nextRender = kRedrawTStates;
    int messages = 0;
};

void RunFrames(BenchHost& host, Machine& m, int n) {
    host.stopAfter = host.frames + n;
    m.RunState = 1;
    m.RunLoop();
}

// Argument: 1 renders every 18 ms of emulated time, 0 never (the processor and ports alone).
void BM_FirmwareFast(benchmark::State& state) {
    BenchHost host;
    auto m = std::make_unique<Machine>(host);
    PlugCards(*m);
    host.machine = m.get();
    host.render = state.range(0) != 0;
    m->WorkingDir = LUMIDRAX_FIRMWARE_DIR;
    m->options.SpeedMode = Speed::Fast;
    m->CpuPowerOn();
    m->CpuReset();
    if (!m->LoadRoms()) {
        state.SkipWithError("the firmware's ROM images are missing; build the firmware target");
        return;
    }
    m->ResetIoState();
    m->KeyMatrix[4] = 0x40;  // A held: the key list is drawn too
    RunFrames(host, *m, kBootFrames);

    for (auto _ : state) RunFrames(host, *m, kFramesPerIteration);

    if (host.messages) state.SkipWithError("the machine showed a message (a CPU error?)");
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFramesPerIteration / 50.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FirmwareFast)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumidrax

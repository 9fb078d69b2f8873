// The error simulator's step before each render, by fault kind, and one
// read of the hardware monitor's views (50 a second while it is shown).
//   build/bench/error_sim_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/QuietHost.h"
#include "cards/slots.h"
#include "core/Machine.h"
#include "tools/error_sim.h"
#include "tools/hw_monitor.h"

namespace lumidrax {
namespace {

// Argument: 0 "bit=0", 1 "bit=1", 2 "bit=Random", all eight bits; 3 the four bank wipes only.
void BM_ErrorSimApply(benchmark::State& state) {
    QuietHost host;
    auto m = std::make_unique<Machine>(host);
    ErrorSimulator sim;
    m->Faults = &sim;
    if (state.range(0) < 3) {
        sim.Kind = static_cast<VidFault>(state.range(0));
        sim.FaultMask = 0xFF;
        sim.Enabled = true;
    } else {
        sim.BankWipe = {true, true, true, true};
    }
    for (auto _ : state) {
        m->ErrorSimApply();
        benchmark::DoNotOptimize(m->MemoryImage.data());
    }
}
BENCHMARK(BM_ErrorSimApply)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ReadHwMonitor(benchmark::State& state) {
    QuietHost host;
    auto m = std::make_unique<Machine>(host);
    PlugCards(*m);
    m->sound.Init();
    HwMonitorView view;
    for (auto _ : state) {
        ReadHwMonitor(*m, view);
        benchmark::DoNotOptimize(view.hz);
    }
}
BENCHMARK(BM_ReadHwMonitor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidrax

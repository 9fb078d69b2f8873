// The assembler on a large source: many labels and jumps to them.  A jump
// finds its label at once, so the time grows with the source's length only.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/QuietHost.h"
#include "core/Machine.h"
#include "tools/assembler.h"

namespace lumidrax {
namespace {

// `labels` label lines, then `jumps` jumps to labels spread over all of them.
std::string LabelSource(int labels, int jumps) {
    std::string source;
    for (int k = 0; k < labels; ++k) source += "l" + std::to_string(k) + ":\r\n";
    for (int k = 0; k < jumps; ++k) source += "JP @l" + std::to_string(k * (labels / jumps)) + "\r\n";
    return source;
}

void Assembler_LabelsAndJumps(benchmark::State& state) {
    QuietHost host;
    Machine m(host);
    m.CpuPowerOn();
    const int labels = static_cast<int>(state.range(0));
    const std::string source = LabelSource(labels, labels / 50);
    for (auto _ : state) {
        Assembler a(m);
        if (!a.Assemble(source).ok) state.SkipWithError("the source failed");
    }
    state.SetItemsProcessed(state.iterations() * labels);
}
BENCHMARK(Assembler_LabelsAndJumps)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumidrax

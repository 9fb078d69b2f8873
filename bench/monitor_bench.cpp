// The Z80 monitor's Redraw while the machine runs: a visible monitor
// rebuilds every view ten times a second, so one rebuild (21 disassembled
// lines, registers, memory and port views) must cost well under 1 ms.
#include <benchmark/benchmark.h>

#include "core/Machine.h"
#include "tools/monitor.h"

namespace lumidrax {
namespace {

class QuietHost : public Host {
public:
    MsgAnswer ShowMessage(std::string_view, std::string_view, MsgIcon, MsgButtons) override { return MsgAnswer::Ok; }
    void DoEvents() override {}
    double NowMs() override { return 0; }
    void SleepMs(double) override {}
    void Tone(int, int) override {}
};

void MonitorView_Build(benchmark::State& state) {
    QuietHost host;
    Machine m(host);
    m.CpuPowerOn();
    m.ResetIoState();
    m.IoPorts[0x02] = 0xB0;
    // Index and prefixed instructions: the dearest lines to decode.
    const int code[] = {0xDD, 0x36, 0x05, 0x0A, 0xFD, 0xCB, 0x03, 0x7E, 0xED, 0x43, 0x00, 0xC0, 0x21, 0x34, 0x12};
    for (int a = 0; a < 0x400; ++a) m.WriteMemory(0x2710 + a, code[a % 15]);
    m.CpuState.PC = 0x2710;
    for (int k = 0; k < kPcHistoryLength; ++k) m.PcHistory[k] = 0x2710 + 4 * k;
    MonitorView view;
    for (auto _ : state) {
        BuildMonitorView(m, 0x2710, 0x00, view);
        benchmark::DoNotOptimize(view.listing[10].data());
    }
}
BENCHMARK(MonitorView_Build)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidrax

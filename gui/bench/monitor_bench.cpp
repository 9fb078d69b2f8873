// The Z80 monitor's Redraw while the machine runs: a visible monitor
// rebuilds every view ten times a second, so one Redraw (21 disassembled
// lines, the registers, the memory and port views) must cost well under
// 1 ms.  MonitorView_Build is the Qt-free part; the window benchmarks add
// setting the texts and painting the window (offscreen).
#include <benchmark/benchmark.h>


#include "gui/bench/OffscreenBenchMain.h"
#include "bench/QuietHost.h"
#include "core/Machine.h"
#include "gui/MachineController.h"
#include "gui/Z80MonitorWindow.h"
#include "tools/debugger.h"
#include "tools/monitor.h"

namespace lumidrax {
namespace {

// A machine whose memory holds index and prefixed instructions: the dearest lines to decode.
struct BusyMachine {
    QuietHost host;
    Machine m{host};
    BusyMachine() {
        m.CpuPowerOn();
        m.ResetIoState();
        m.IoPorts[0x02] = 0xB0;
        const int code[] = {0xDD, 0x36, 0x05, 0x0A, 0xFD, 0xCB, 0x03, 0x7E,
                            0xED, 0x43, 0x00, 0xC0, 0x21, 0x34, 0x12};
        for (int a = 0; a < 0x400; ++a) m.WriteMemory(0x2710 + a, code[a % 15]);
        m.CpuState.PC = 0x2710;
        for (int k = 0; k < kPcHistoryLength; ++k) m.PcHistory[k] = 0x2710 + 4 * k;
    }
    // What a running machine changes between two redraws.
    void Move(int n) {
        m.CpuState.PC = 0x2710 + 4 * (n % 2);
        m.CpuState.A = n & 0xFF;
        m.CpuState.R = (n * 7) & 0xFF;
        m.InstCount += 31250;
        m.TStates = (n * 977) % 62500;
        m.WriteMemory(0x2710 + n % 16, n & 0xFF);
        for (int k = 0; k < kPcHistoryLength; ++k) m.PcHistory[k] = 0x2710 + 4 * ((k + n) % 10);
    }
};

void MonitorView_Build(benchmark::State& state) {
    BusyMachine b;
    MonitorView view;
    int n = 0;
    for (auto _ : state) {
        b.Move(++n);
        BuildMonitorView(b.m, 0x2710, 0x00, view);
        benchmark::DoNotOptimize(view.listing[10].data());
    }
}
BENCHMARK(MonitorView_Build)->Unit(benchmark::kMicrosecond);

void MonitorWindow(benchmark::State& state, bool paint) {
    BusyMachine b;
    Debugger debugger(b.m);
    MachineController controller(b.m);
    Z80MonitorWindow mon(controller, debugger);
    mon.show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        b.Move(++n);
        mon.Redraw();
        // Painting happens as the window system asks: what Redraw marked dirty.
        if (paint) QCoreApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(MonitorWindow, Redraw, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MonitorWindow, RedrawAndPaint, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidrax

int main(int argc, char** argv) { return lumidrax::RunOffscreenBenchmarks(argc, argv); }

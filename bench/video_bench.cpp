// One picture in each colour mode, rendered into ScreenBits from a video
// page of random bytes; and the border bookkeeping of a busy frame.
//   build/bench/video_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench/QuietHost.h"
#include "core/Machine.h"

namespace lumidrax {
namespace {

std::unique_ptr<Machine> VideoMachine(QuietHost& host) {
    auto m = std::make_unique<Machine>(host);
    m->ResetIoState();
    std::mt19937 random(1);
    for (int k = 0; k < 0x4000; ++k) m->MemoryImage[kVideoPageBase[0] + k] = static_cast<uint8_t>(random());
    for (int p = 0; p < 4; ++p) m->IoPorts[0x60 + p] = static_cast<uint8_t>(0x11 * p + 0x40);
    m->CrtcRegs[6] = 60;
    m->CrtcRegs[13] = 0x10;
    return m;
}

// Argument: port 0x06 mode bits (0: 2 colours, 1: 4 colours, 2: 16 colours);
// 4 = 2 colours with "Screen noise".
void BM_RenderScreen(benchmark::State& state) {
    QuietHost host;
    auto m = VideoMachine(host);
    m->IoPorts[0x06] = static_cast<uint8_t>(state.range(0) & 3);
    m->options.ScreenNoise = state.range(0) == 4;
    for (auto _ : state) {
        m->RenderScreen();
        benchmark::DoNotOptimize(m->video.ScreenBits.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 512 * 512 * 4);
}
BENCHMARK(BM_RenderScreen)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A frame with a border change on every line pair, then the paint.
void BM_BorderFrame(benchmark::State& state) {
    QuietHost host;
    auto m = VideoMachine(host);
    std::array<uint32_t, 288> strips{};
    for (auto _ : state) {
        for (int line = 0; line < 288; ++line) {
            m->TStates = line * 218;
            m->WritePort(0x00, line);
        }
        m->video.DrawBorder(strips);
        benchmark::DoNotOptimize(strips.data());
    }
}
BENCHMARK(BM_BorderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidrax

// The sound generator's frame end and the tape's per-access work: a frame
// with the tone on (and recorded), a read of the input tape, an output edge
// written to "save.wav".
//   build/bench/sound_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/QuietHost.h"
#include "core/Machine.h"

namespace lumidrax {
namespace {

std::filesystem::path BenchFolder() {
    const auto dir = std::filesystem::temp_directory_path() / "lumidrax-sound-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

std::unique_ptr<Machine> SoundMachine(QuietHost& host) {
    auto m = std::make_unique<Machine>(host);
    m->ResetIoState();
    m->sound.Init();
    m->WorkingDir = BenchFolder();
    return m;
}

// Argument: 1 records the frame to "record.wav".
void BM_SoundFrameUpdate(benchmark::State& state) {
    QuietHost host;
    auto m = SoundMachine(host);
    m->IoPorts[0x04] = 0x00;
    m->IoPorts[0x05] = 0x1F;  // tone on, pitch 0xF00
    m->IoPorts[0x06] = 15 << 2;
    if (state.range(0)) m->SetRecord(true);
    for (auto _ : state) {
        m->sound.FrameUpdate(m->IoPorts, m->options.SoundOn);
        benchmark::DoNotOptimize(m->sound.OutputLevels.data());
    }
    m->SetRecord(false);
    std::filesystem::remove_all(m->WorkingDir);
    state.SetItemsProcessed(state.iterations() * 441);
}
BENCHMARK(BM_SoundFrameUpdate)->Arg(0)->Arg(1);

void BM_TapeInputRead(benchmark::State& state) {
    QuietHost host;
    auto m = SoundMachine(host);
    {
        std::vector<char> samples(1 << 22);
        for (size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<char>(k * 37);
        std::ofstream(m->WorkingDir / "tape.wav", std::ios::binary).write(samples.data(), samples.size());
    }
    m->tape.Open(m->Resolve("tape.wav"));
    int reads = 0;
    for (auto _ : state) {
        if (++reads == 1 << 22) {
            m->tape.Rewind();
            reads = 0;
        }
        m->TStates = reads & 0xFFFF;
        benchmark::DoNotOptimize(m->ReadPort(0x59));
    }
    m->tape.Input.Close();
    std::filesystem::remove_all(m->WorkingDir);
}
BENCHMARK(BM_TapeInputRead);

// Edges 400 T-states apart (about 1,200 baud), recorded.
void BM_TapeOutputEdge(benchmark::State& state) {
    QuietHost host;
    auto m = SoundMachine(host);
    m->SetRecord(true);
    int32_t t = 0;
    for (auto _ : state) {
        t = (t + 400) % kFrameTStates;
        m->TStates = t;
        m->WritePort(0x50, 0);
    }
    m->SetRecord(false);
    std::filesystem::remove_all(m->WorkingDir);
}
BENCHMARK(BM_TapeOutputEdge);

}  // namespace
}  // namespace lumidrax

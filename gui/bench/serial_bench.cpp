// The serial window's 20 ms pump under a flood the Z80 program never reads:
// a peer hands over 32 bytes (ORVELserial's chunk) every time the block is
// free.  The pump shares the window thread with the machine, so it must
// stay far below a frame's 20 ms however long the flood has run: the
// argument is the receive queue's length when the measuring starts (96,000
// bytes are a minute of such a flood).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QTimer>

#include "gui/bench/OffscreenBenchMain.h"
#include "bench/QuietHost.h"
#include "cards/serial.h"
#include "gui/MachineController.h"
#include "core/Machine.h"
#include "gui/SerialWindow.h"
#include "ipc/MMapper.h"

namespace lumidrax {
namespace {

void SerialWindow_FloodPump(benchmark::State& state) {
    QuietHost host;
    Machine m(host);
    MachineController controller(m);
    const std::string name = "serial-bench-" + std::to_string(::getpid());
    m.Serial().LinkOpen(name);
    MMapper peer;
    peer.CreateMap(name, kSerialBlockSize);
    SerialWindow window(controller);
    window.PumpTimer()->stop();
    m.Serial().RxQueue.assign(static_cast<size_t>(state.range(0)), 'x');
    SerialBlock block{};
    for (int k = 0; k < 32; ++k) block[kRxDataOffset + k] = static_cast<uint8_t>('a' + k % 26);
    block[kRxCountOffset] = 32;
    for (auto _ : state) {
        peer.WriteMap(block.data(), kSerialBlockSize);
        window.Pump();
    }
    state.SetBytesProcessed(state.iterations() * 32);
    m.Serial().LinkClose();
}
BENCHMARK(SerialWindow_FloodPump)->Arg(0)->Arg(96'000)->Arg(480'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumidrax

int main(int argc, char** argv) { return lumidrax::RunOffscreenBenchmarks(argc, argv); }

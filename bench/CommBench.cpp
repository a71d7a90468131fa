// A receive block's step on an idle line: the port object's InQueCount and
// an empty Read beside a bare FIONREAD ioctl on the same pseudo terminal.
// The port adds the empty read (one more system call), the transfer lock
// and the device layer's virtual calls; both sides find nothing queued.

#include "bench/PtyLine.h"
#include "hardware/framework/Comm.h"

#include <benchmark/benchmark.h>

namespace {

void CommFionreadFloor(benchmark::State& state)
{
    FionreadFloor(state);
}
BENCHMARK(CommFionreadFloor);

void CommIdleReceiveStep(benchmark::State& state)
{
    PtyLine line;
    TKavo port;
    port.SetPort(1);
    if (!line.Ok() || !port.IsOpen()) {
        state.SkipWithError("no pseudo terminal");
        return;
    }
    char buffer[64];
    for (auto _ : state) {
        benchmark::DoNotOptimize(port.InQueCount());
        benchmark::DoNotOptimize(port.Read(buffer, sizeof buffer));
    }
}
BENCHMARK(CommIdleReceiveStep);

} // namespace

BENCHMARK_MAIN();

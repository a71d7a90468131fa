// One port access of a port-card driver through the port layer beside a
// floor that stores and loads the same byte in a plain register array.
// The layer adds the test of the granted set and one virtual call; a
// refused access costs the test alone. The fake register map stands in for
// the machine's ports (its log switched off), so the figures are the
// layer's own, without the bus cycle of a real port.

#include "hardware/framework/PortIo.h"
#include "hardware/framework/PortIoFake.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr quint16 kBase = 0x378;

void PortFloor(benchmark::State& state)
{
    std::vector<quint8> registers(PortIoService::kPortCount, 0);
    quint8 value = 0;
    for (auto _ : state) {
        registers[kBase] = ++value;
        benchmark::DoNotOptimize(registers[kBase + 1]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PortFloor);

void PortLayer(benchmark::State& state)
{
    TFakePortIo ports;
    ports.SetLogging(false);
    PortIoService::PortSet granted;
    if (state.range(0))
        for (int p = kBase; p < kBase + 4; ++p)
            granted.set(std::size_t(p));
    ports.SetGrants(granted);
    quint8 value = 0;
    for (auto _ : state) {
        PortOutByte(kBase, ++value);
        benchmark::DoNotOptimize(PortInByte(kBase + 1));
    }
}
// 1: the range granted; 0: refused.
BENCHMARK(PortLayer)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();

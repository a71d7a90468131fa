// A printer-port interface's step (data byte, control read and write,
// status read: four accesses) and an 8255's step in its default directions
// (port A written, port B read, four bit commands for port C's lower half,
// port C read for its upper half: seven accesses), both over the fake
// register map with its log switched off. Beside each a hand-written floor
// that makes the same accesses to a plain array of registers.
// allocs_per_step counts every heap allocation of a step; it must be 0.

#include "core/Clock.h"
#include "hardware/framework/NT40.h"
#include "hardware/framework/PortIoFake.h"
#include "hardware/serial_port_meters/port_cards/PPI8255.h"
#include "hardware/serial_port_meters/port_cards/PrinterPortCards.h"

#include "bench/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr quint16 kLpt = 0x0378;
constexpr quint16 kPpi = 0x0300;

// The fake map as the port layer, every port granted.
struct FakePorts {
    TFakePortIo Ports;
    TNT40 Nt{QStringLiteral("/opt/qx/")};
    FakePorts()
    {
        Ports.SetLogging(false);
        InstallNT40(&Nt);
    }
    ~FakePorts() { InstallNT40(nullptr); }
};

template <class Interface>
void InterfaceStep(benchmark::State& state, quint16 base)
{
    FakePorts fake;
    {
        Interface iface;
        iface.BaseAddress = base;
        iface.UpdateSubPorts();
        for (int i = 0; i < iface.OutputCount; i += 3)
            iface.SetPinValue(i, 5.0L);
        iface.SimStart();
        iface.MachEsJetzt();
        long allocations = 0;
        for (auto _ : state) {
            const long before = g_allocations.load(std::memory_order_relaxed);
            iface.MachEsJetzt();
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
        iface.SimStop();
    }
}

void LptInterfaceStep(benchmark::State& state)
{
    InterfaceStep<TLPTInterface>(state, kLpt);
}
BENCHMARK(LptInterfaceStep);

void PPI8255Step(benchmark::State& state)
{
    InterfaceStep<T8255Interface>(state, kPpi);
}
BENCHMARK(PPI8255Step);

// The floors: the same accesses on an array of registers, the pin levels
// as bytes. They leave out the port layer's grant test and virtual call
// (bench_portio measures them) and the pins' 80-bit values behind the
// ports' pin lists. Every value a pin receives carries the time it
// arrived, one counter reading per transfer: the Stamped floors take that
// reading, the plain ones leave it out too.
template <bool Stamped>
void LptFloor(benchmark::State& state)
{
    std::int64_t stamp = 0;
    std::array<std::uint8_t, 0x10000> regs{};
    std::array<std::uint8_t, 11> pins{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    std::array<std::uint8_t, 5> inputs{};
    benchmark::DoNotOptimize(regs.data());
    benchmark::DoNotOptimize(pins.data());
    for (auto _ : state) {
        std::uint8_t data = 0;
        for (int i = 0; i < 8; ++i)
            data |= std::uint8_t(pins[size_t(i)] << i);
        regs[kLpt] = data;
        std::uint8_t c = regs[kLpt + 2] & 0xF0;
        c |= pins[8] ? 0 : 0x02;
        c |= pins[9] ? 0x04 : 0;
        c |= pins[10] ? 0 : 0x08;
        regs[kLpt + 2] = c;
        const std::uint8_t s = regs[kLpt + 1];
        for (int i = 0; i < 4; ++i)
            inputs[size_t(i)] = (s >> (i + 3)) & 1;
        inputs[4] = !(s & 0x80);
        if constexpr (Stamped)
            stamp = Clock::instance().performanceCounter();
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(stamp);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LptFloor<false>)->Name("LptFloor");
BENCHMARK(LptFloor<true>)->Name("LptFloorStamped");

template <bool Stamped>
void PPI8255Floor(benchmark::State& state)
{
    std::int64_t stamp = 0;
    std::array<std::uint8_t, 0x10000> regs{};
    std::array<std::uint8_t, 12> outputs{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    std::array<std::uint8_t, 12> inputs{};
    benchmark::DoNotOptimize(regs.data());
    benchmark::DoNotOptimize(outputs.data());
    for (auto _ : state) {
        std::uint8_t a = 0;
        for (int i = 0; i < 8; ++i)
            a |= std::uint8_t(outputs[size_t(i)] << i);
        regs[kPpi] = a;
        const std::uint8_t b = regs[kPpi + 1];
        for (int i = 0; i < 8; ++i)
            inputs[size_t(i)] = (b >> i) & 1;
        for (int i = 0; i < 4; ++i)
            regs[kPpi + 3] = std::uint8_t(2 * i + outputs[size_t(8 + i)]);
        const std::uint8_t c = regs[kPpi + 2];
        for (int i = 0; i < 4; ++i)
            inputs[size_t(8 + i)] = (c >> (4 + i)) & 1;
        if constexpr (Stamped)
            stamp = Clock::instance().performanceCounter();
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(stamp);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PPI8255Floor<false>)->Name("PPI8255Floor");
BENCHMARK(PPI8255Floor<true>)->Name("PPI8255FloorStamped");

}  // namespace

BENCHMARK_MAIN();

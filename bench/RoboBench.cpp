// One step of the ROBO Interface over a transfer area in memory (twelve
// ports: 32 digital inputs, 32 digital outputs, 16 analog words, the IR
// byte, 32 PWM bytes, 6 timer words) beside a hand-written loop over the
// same bytes into and out of plain arrays. No library is called: the area
// is a block of the bench's own, as the library would hand it over. A step
// must not allocate; the counter reports the allocations per step.

#include "hardware/usb_daq/vendor_libraries/RoboInterface.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

std::array<std::uint8_t, 256> g_area{};

void FillInputs(std::uint8_t seed)
{
    for (int i = 0; i < 4; ++i)
        g_area[size_t(i)] = std::uint8_t(seed + i);
    g_area[kRoboIrByte] = seed;
    for (int i = kRoboAnalogFirst; i < kRoboAnalogFirst + 32 + 12; ++i)
        g_area[size_t(i)] = std::uint8_t(seed * 3 + i);
}

// The floor leaves out the stamp of the step's readings (one counter
// reading per step), the ports' virtual steps and pin lists, and computes
// in doubles where the pins hold 80-bit values.
void RoboFloor(benchmark::State& state)
{
    std::array<double, 32> digitalIn{}, pwm{};
    std::array<bool, 32> digitalOut{};
    std::array<double, 16> analog{};
    std::array<double, 5> ir{};
    std::array<double, 6> timers{};
    for (int i = 0; i < 32; ++i) {
        digitalOut[size_t(i)] = i % 3 == 0;
        pwm[size_t(i)] = i * 3.5;
    }
    std::uint8_t seed = 0;
    for (auto _ : state) {
        FillInputs(++seed);
        std::uint8_t* a = g_area.data();
        for (int i = 0; i < 32; ++i)
            digitalIn[size_t(i)] = (a[i / 8] >> (i % 8)) & 1 ? 5.0 : 0.0;
        for (int g = 0; g < 4; ++g) {
            std::uint8_t byte = 0;
            for (int k = 0; k < 8; ++k)
                byte |= std::uint8_t(digitalOut[size_t(8 * g + k)] << k);
            a[kRoboOutputFirst + g] = byte;
        }
        for (int i = 0; i < 16; ++i)
            analog[size_t(i)] = (a[kRoboAnalogFirst + 2 * i] | a[kRoboAnalogFirst + 2 * i + 1] << 8) * (10.0 / 1023);
        for (int k = 0; k < 5; ++k)
            ir[size_t(k)] = (a[kRoboIrByte] >> k) & 1 ? 5.0 : 0.0;
        for (int i = 0; i < 32; ++i)
            a[kRoboPwmFirst + i] = std::uint8_t(std::nearbyint(std::fmin(std::fmax(pwm[size_t(i)], 0.0), 100.0) * 0.07));
        for (int i = 0; i < 6; ++i)
            timers[size_t(i)] = a[kRoboTimerFirst + 2 * i] | a[kRoboTimerFirst + 2 * i + 1] << 8;
        benchmark::DoNotOptimize(digitalIn.data());
        benchmark::DoNotOptimize(analog.data());
        benchmark::DoNotOptimize(ir.data());
        benchmark::DoNotOptimize(timers.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RoboFloor);

void RoboStep(benchmark::State& state)
{
    TRoboInterface robo;
    robo.TransferArea = g_area.data();
    robo.UpdateSubPorts();
    robo.Opened = true;
    for (int i = 0; i < 32; ++i) {
        robo.SetPinValue(i, i % 3 == 0 ? 5.0L : 0.0L);
        robo.SetPinValue(32 + i, i * 3.5L);
    }
    std::uint8_t seed = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        FillInputs(++seed);
        robo.MachEsJetzt();
        benchmark::ClobberMemory();
    }
    state.counters["allocations/step"] =
        benchmark::Counter(double(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    robo.Opened = false;
    robo.TransferArea = nullptr;
    robo.UpdateSubPorts();
}
BENCHMARK(RoboStep);

}  // namespace

BENCHMARK_MAIN();

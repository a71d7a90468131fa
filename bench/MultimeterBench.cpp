// A meter port's step: one reading of K1..K4, OL and ERR under the meter's
// lock (the port's transfer), then the six reads of the pins into the
// outputs, as the hardware component makes them in every step. Beside it
// the floor: one lock around six plain loads of the meter's values
// (doubles, as the meter keeps them) into the outputs; it leaves out the
// copy into the port's reading and the port's virtual pin reads. Six plain
// loads without a lock give the scale. The step runs uncontended, and with
// a thread that runs the gap's tick (read, parse under the lock, request)
// without pause, far more often than a meter's telegrams come; the step
// never waits for a telegram.

#include "hardware/serial_port_meters/meters/DMMInterface.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Four channels and the overrange flag, parsed from nothing.
class FiveChannelMeter : public TSerialMultimeter {
public:
    FiveChannelMeter() { SetKanalAnz(5); }
    void Parse() override
    {
        for (size_t i = 0; i < Values.size(); ++i)
            Values[i] += 1;
        m_dataValid = true;
    }
};

constexpr int kPins = 6;

void PlainLoads(benchmark::State& state)
{
    std::vector<double> values(kPins, 1.5);
    std::array<Extended, kPins> out{};
    for (auto _ : state) {
        for (int k = 0; k < kPins; ++k)
            out[size_t(k)] = values[size_t(k)];
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainLoads);

void OneLockSixLoadsFloor(benchmark::State& state)
{
    std::recursive_mutex lock;
    std::vector<double> values(kPins, 1.5);
    std::array<Extended, kPins> out{};
    for (auto _ : state) {
        {
            const std::lock_guard guard(lock);
            for (int k = 0; k < kPins; ++k)
                out[size_t(k)] = values[size_t(k)];
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OneLockSixLoadsFloor);

void MeterPortStep(benchmark::State& state)
{
    TDMMInPort port;
    port.Meter = MakeMeter<FiveChannelMeter>();
    port.Meter->StopTimers();
    port.RebuildPins();
    std::atomic<bool> done{false};
    std::thread gap;
    if (state.range(0))
        gap = std::thread([&] {
            while (!done)
                port.Meter->GapTimer();
        });
    std::array<Extended, kPins> out{};
    for (auto _ : state) {
        port.MachEsJetzt();
        for (int k = 0; k < kPins; ++k)
            out[size_t(k)] = port.GetInputValue(k);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    done = true;
    if (gap.joinable())
        gap.join();
}
// 0: uncontended; 1: with the gap thread parsing.
BENCHMARK(MeterPortStep)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

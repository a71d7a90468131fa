// A meter port's step: the reads of K1..K4, OL and ERR under the meter's
// lock, as the hardware component makes them in every step, beside a floor
// of six plain loads. Uncontended, and with a thread that runs the gap's
// tick (read, parse under the lock, request) without pause, far more often
// than a meter's telegrams come; the step never waits for a telegram.

#include "hardware/serial_port_meters/meters/DMMInterface.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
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
    std::vector<Extended> values(kPins, 1.5L);
    for (auto _ : state) {
        Extended sum = 0;
        for (int k = 0; k < kPins; ++k)
            sum += values[size_t(k)];
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainLoads);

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
    for (auto _ : state) {
        Extended sum = 0;
        for (int k = 0; k < kPins; ++k)
            sum += port.GetInputValue(k);
        benchmark::DoNotOptimize(sum);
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

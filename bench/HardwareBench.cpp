// The hardware component's step over a device interface of 8 and 64 pins
// (half device outputs the circuit drives, half device inputs it reads),
// beside a floor: the same copies between flat arrays by hand, with one
// stamp for the values handed over in a step, as the step gives them. The
// interface transfers nothing itself, so the figures are the framework's
// own cost per pin: the level read of each input, the forwarding through
// the merged list into the sub-port's pin (its stamp), and the reversed
// copy to the outputs. The step allocates
// nothing, takes no lock and searches no name.

#include "hardware/framework/BT_Hardware.h"
#include "hardware/framework/IOInterface.h"

#include "core/BauteilPin.h"
#include "core/Clock.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

class TBenchInterface : public TIOInterface {
    QX_CLASS(TBenchInterface)
public:
    explicit TBenchInterface(int pins)
    {
        auto& out = AddSubPort(std::make_unique<TAOutPort>());
        auto& in = AddSubPort(std::make_unique<TAInPort>());
        for (int i = 0; i < pins / 2; ++i) {
            out.AddPin(QStringLiteral("Out %1").arg(i), QStringLiteral("O%1").arg(i), 0, 5, true);
            in.AddPin(QStringLiteral("In %1").arg(i), QStringLiteral("I%1").arg(i), 0, 5, true);
        }
        out.SetIsInput(false);
        in.SetIsInput(true);
        BuildPinList();
    }
};

// The time per pin, in seconds (printed as "37n": 37 ns).
void perPin(benchmark::State& state, int pins)
{
    state.counters["per_pin"] =
        benchmark::Counter(double(pins), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HardwareStep(benchmark::State& state)
{
    const int pins = int(state.range(0));
    TBTHardware hw(std::make_unique<TBenchInterface>(pins));
    std::deque<TBauteilPin> sources(size_t(pins / 2));
    for (int i = 0; i < pins / 2; ++i)
        hw.Input(i).Source = &sources[size_t(i)];
    hw.SimStart();
    Extended v = 0;
    for (auto _ : state) {
        v += 0.25L;
        for (TBauteilPin& s : sources)
            s.Value = v;
        hw.Calculate();
        benchmark::DoNotOptimize(hw.Output(0).Value);
    }
    hw.SimStop();
    perPin(state, pins);
}
BENCHMARK(BM_HardwareStep)->Arg(8)->Arg(64);

// The floor: inputs to device outputs (all with one stamp, read once per
// step), device inputs to outputs in reverse order. It leaves out the
// level rules of the inputs (open and inverted inputs, text sources) and
// the virtual calls of the interface and its sub-ports.
void BM_FlatCopyFloor(benchmark::State& state)
{
    const int pins = int(state.range(0));
    const size_t half = size_t(pins / 2);
    std::vector<Extended> sources(half), deviceOut(half), deviceIn(half), outputs(half);
    std::vector<std::int64_t> stamps(half);
    const Clock& clock = Clock::instance();
    Extended v = 0;
    for (auto _ : state) {
        v += 0.25L;
        for (Extended& s : sources)
            s = v;
        const std::int64_t stamp = clock.performanceCounter();
        for (size_t i = 0; i < half; ++i) {
            stamps[i] = stamp;
            deviceOut[i] = sources[i];
        }
        for (size_t k = 0; k < half; ++k)
            outputs[k] = deviceIn[half - 1 - k];
        benchmark::DoNotOptimize(outputs.data());
        benchmark::DoNotOptimize(stamps.data());
        benchmark::DoNotOptimize(deviceOut.data());
    }
    perPin(state, pins);
}
BENCHMARK(BM_FlatCopyFloor)->Arg(8)->Arg(64);

} // namespace

BENCHMARK_MAIN();

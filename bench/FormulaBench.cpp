// The formula component with the five-input formula
// SIN(E0)+E1^2*E2/E3-E4 (a function, a power and the four operators):
//  - a step whose inputs changed (substitution and evaluation);
//  - the same formula written in long double, the floor;
//  - a step with unchanged inputs (the values compared, no text work).
// items_per_second is evaluations (steps) per second.

#include "components/analog/BT_Formel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

namespace {

constexpr int kInputs = 5;
const char* const kFormula = "SIN(E0)+E1^2*E2/E3-E4";

// Input values that change every step and keep E3 away from 0.
Extended inputValue(int input, long step)
{
    return Extended(step % 997) * 0.013L + Extended(input) + 0.5L;
}

struct Wired {
    TBTFormel formula;
    std::array<TBauteilPin, kInputs> sources;

    Wired()
    {
        formula.SetInputCount(kInputs);
        formula.SetFormula(QString::fromLatin1(kFormula));
        for (int i = 0; i < kInputs; ++i)
            formula.Input(i).Source = &sources[std::size_t(i)];
        formula.SimStart();
    }
    void set(long step)
    {
        for (int i = 0; i < kInputs; ++i)
            sources[std::size_t(i)].Value = inputValue(i, step);
    }
};

void FormulaChangingInputs(benchmark::State& state)
{
    Wired w;
    long step = 0;
    for (auto _ : state) {
        w.set(++step);
        w.formula.Calculate();
        benchmark::DoNotOptimize(w.formula.Output(0).Value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormulaChangingInputs);

void FormulaLongDoubleFloor(benchmark::State& state)
{
    std::array<Extended, kInputs> e{};
    long step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kInputs; ++i)
            e[std::size_t(i)] = inputValue(i, step);
        benchmark::DoNotOptimize(e.data());
        const Extended y = std::sin(e[0]) + std::pow(e[1], 2.0L) * (e[2] / e[3]) - e[4];
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormulaLongDoubleFloor);

void FormulaUnchangedInputs(benchmark::State& state)
{
    Wired w;
    w.set(1);
    w.formula.Calculate();
    for (auto _ : state) {
        w.formula.Calculate();
        benchmark::DoNotOptimize(w.formula.Output(0).Value);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["evaluations"] = double(w.formula.Evaluations());
}
BENCHMARK(FormulaUnchangedInputs);

} // namespace

BENCHMARK_MAIN();

// The formula component with the five-input formula
// SIN(E0)+E1^2*E2/E3-E4 (a function, a power and the four operators):
//  - a step whose inputs changed (substitution and evaluation);
//  - the same formula written in long double, the floor;
//  - a step with unchanged inputs (the values compared, no text work).
// And the one-input formula E0*E0/2+SIN(E0)-1 on a sine (1.5 + sin, so the
// floors need one course of the text):
//  - a step of the component;
//  - the same arithmetic written by hand: each intermediate result read
//    back from its 15-digit number text as the text evaluation does
//    (formula::TextRounded), the floor of the same work;
//  - the plain long double formula without read-backs.
// items_per_second is evaluations (steps) per second; allocs_per_step
// counts the heap allocations of the component's steps (after the first).

#include "AllocationCount.h"
#include "components/analog/BT_Formel.h"
#include "components/analog/FormulaEvaluator.h"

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

const char* const kSineFormula = "E0*E0/2+SIN(E0)-1";
constexpr int kSineSteps = 1000;

// 1.5 + sin over one period in kSineSteps steps.
const std::array<Extended, kSineSteps>& sineInput()
{
    static const std::array<Extended, kSineSteps> values = [] {
        std::array<Extended, kSineSteps> v{};
        for (int i = 0; i < kSineSteps; ++i)
            v[std::size_t(i)] = 1.5L + std::sin(Extended(i) * 2 * 3.14159265358979323846L / kSineSteps);
        return v;
    }();
    return values;
}

void FormulaSineInput(benchmark::State& state)
{
    TBTFormel formula;
    formula.SetFormula(QString::fromLatin1(kSineFormula));
    TBauteilPin source;
    formula.Input(0).Source = &source;
    formula.SimStart();
    const auto& input = sineInput();
    source.Value = input[0];
    formula.Calculate();
    std::size_t step = 0;
    const long allocations = g_allocations.load();
    for (auto _ : state) {
        source.Value = input[++step % kSineSteps];
        formula.Calculate();
        benchmark::DoNotOptimize(formula.Output(0).Value);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_step"] = double(g_allocations.load() - allocations) / double(state.iterations());
}
BENCHMARK(FormulaSineInput);

// E0*E0/2+SIN(E0)-1 as the text evaluates it for E0 >= 0: SIN first, then
// the division, the product, the subtraction, the sum; every result read
// back from its number text.
void FormulaSineRoundedFloor(benchmark::State& state)
{
    using formula::TextRounded;
    const auto& input = sineInput();
    std::size_t step = 0;
    for (auto _ : state) {
        Extended x = input[++step % kSineSteps];
        benchmark::DoNotOptimize(x);
        const Extended e0 = TextRounded(x);
        const Extended sine = TextRounded(std::sin(e0));
        const Extended half = TextRounded(e0 / 2);
        const Extended square = TextRounded(e0 * half);
        const Extended difference = TextRounded(sine - 1);
        const Extended y = TextRounded(square + difference);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormulaSineRoundedFloor);

void FormulaSinePlainFloor(benchmark::State& state)
{
    const auto& input = sineInput();
    std::size_t step = 0;
    for (auto _ : state) {
        Extended x = input[++step % kSineSteps];
        benchmark::DoNotOptimize(x);
        const Extended y = x * x / 2 + std::sin(x) - 1;
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormulaSinePlainFloor);

} // namespace

BENCHMARK_MAIN();

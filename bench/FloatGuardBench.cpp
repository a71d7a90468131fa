// What guarding a calculation against floating-point faults costs, beside
// the same calculation unguarded (the floor); and, for a board step of
// 1,000 calculations, checking the flags after each calculation (each keeps
// its output on a fault) against checking them once after the step.

#include "core/Extended.h"
#include "core/FloatGuard.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

Extended g_a = 1.2345L, g_b = 6.789L;

void Unguarded(benchmark::State& state)
{
    Extended acc = 0;
    for (auto _ : state) {
        acc += g_a / g_b;
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(Unguarded);

void GuardedEachCalculation(benchmark::State& state)
{
    Extended acc = 0;
    for (auto _ : state) {
        acc += guardedFloat([] { return g_a / g_b; });
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(GuardedEachCalculation);

void TestOnly(benchmark::State& state)
{
    // A step that clears once and only tests the flags per calculation.
    FloatGuard guard;
    Extended acc = 0;
    for (auto _ : state) {
        acc += g_a / g_b;
        benchmark::DoNotOptimize(acc);
        if (guard.faulted())
            state.SkipWithError("fault");
    }
}
BENCHMARK(TestOnly);

constexpr int kCalculations = 1000;

struct Step {
    std::array<Extended, kCalculations> in{};
    std::array<Extended, kCalculations> out{};
    Step()
    {
        for (int i = 0; i < kCalculations; ++i)
            in[size_t(i)] = 1.5L + Extended(i % 17);
    }
    Extended quotient(int i) const { return in[size_t(i)] / in[size_t((i + 1) % kCalculations)]; }
};

void StepCheckedEachCalculation(benchmark::State& state)
{
    Step s;
    benchmark::DoNotOptimize(s.in.data());
    for (auto _ : state) {
        for (int i = 0; i < kCalculations; ++i)
            s.out[size_t(i)] = guardedFloat([&s, i] { return s.quotient(i); });
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepCheckedEachCalculation);

void StepCheckedOnce(benchmark::State& state)
{
    Step s;
    benchmark::DoNotOptimize(s.in.data());
    for (auto _ : state) {
        FloatGuard guard;
        for (int i = 0; i < kCalculations; ++i)
            s.out[size_t(i)] = s.quotient(i);
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
        guard.check();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepCheckedOnce);

void StepUnchecked(benchmark::State& state)
{
    Step s;
    benchmark::DoNotOptimize(s.in.data());
    for (auto _ : state) {
        for (int i = 0; i < kCalculations; ++i)
            s.out[size_t(i)] = s.quotient(i);
        benchmark::DoNotOptimize(s.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StepUnchecked);

} // namespace

BENCHMARK_MAIN();

// What guarding a calculation against floating-point faults costs, beside
// the same calculation unguarded (the floor).

#include "core/Extended.h"
#include "core/FloatGuard.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();

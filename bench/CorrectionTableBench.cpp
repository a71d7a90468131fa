// The correction table's lookup in a 1,000-point table, beside a plain
// binary search with interpolation on a flat array of the same points (the
// floor), and the component's whole step.

#include "components/analog/BT_Korrekturtabelle.h"
#include "components/analog/Korrekturwerte.h"
#include "core/Extended.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPoints = 1000;

// A curve over 0 .. 999 with a slope that changes at every point.
Extended outputAt(int i)
{
    return Extended(i) * i / 100 + (i % 7);
}

TKorrekturwerte table()
{
    TKorrekturwerte t;
    t.Delete(1);
    t.Delete(0);
    for (int i = 0; i < kPoints; ++i)
        t.Add(i, outputAt(i));
    return t;
}

// Inputs spread over the table and a little beyond its ends.
std::vector<Extended> inputs()
{
    std::vector<Extended> xs;
    for (int i = 0; i < 4096; ++i)
        xs.push_back(-5.0L + (kPoints + 10) * Extended((i * 2654435761u) % 4096) / 4096);
    return xs;
}

void TableLookup(benchmark::State& state)
{
    const TKorrekturwerte t = table();
    const std::vector<Extended> xs = inputs();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.Lookup(xs[i]));
        i = (i + 1) % xs.size();
    }
}
BENCHMARK(TableLookup);

void FlatBinarySearch(benchmark::State& state)
{
    std::vector<Extended> in(kPoints), out(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        in[size_t(i)] = i;
        out[size_t(i)] = outputAt(i);
    }
    const std::vector<Extended> xs = inputs();
    size_t i = 0;
    for (auto _ : state) {
        const Extended x = xs[i];
        const auto at = std::lower_bound(in.begin() + 1, in.end() - 1, x);
        const size_t hi = size_t(at - in.begin());
        const size_t lo = hi - 1;
        const Extended m = (out[hi] - out[lo]) / (in[hi] - in[lo]);
        benchmark::DoNotOptimize(m * x + (out[hi] - m * in[hi]));
        i = (i + 1) % xs.size();
    }
}
BENCHMARK(FlatBinarySearch);

void ComponentStep(benchmark::State& state)
{
    TBTKorrekturtabelle c;
    c.Table() = table();
    for (auto _ : state) {
        c.Calculate();
        benchmark::DoNotOptimize(c.Output(0).Value);
    }
}
BENCHMARK(ComponentStep);

} // namespace

BENCHMARK_MAIN();

// One simulation step of the plug-in component with a plug-in of 8 inputs
// and 8 outputs (out = in * 2 for the plain family, * 3 for the "C" one),
// for a plug-in with the plain family only, the "C" family only and both,
// beside floors that call the same exports directly on arrays prepared once.

#include "components/misc/BT_DLL.h"
#include "core/BauteilPin.h"

#include <QLibrary>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

void stepPlugin(benchmark::State& state, const char* file)
{
    TBTDLL dll;
    dll.SetNumber(1);
    dll.LoadPluginDll(QString::fromUtf8(file));
    if (dll.InputCount() != 8 || dll.OutputCount() != 8) {
        state.SkipWithError("plug-in not loaded");
        return;
    }
    std::array<TBauteilPin, 8> sources;
    for (int i = 0; i < 8; ++i) {
        sources[size_t(i)].Value = i * 0.5L;
        dll.Input(i).Source = &sources[size_t(i)];
    }
    for (auto _ : state) {
        dll.Calculate();
        benchmark::DoNotOptimize(dll.Output(0).Value);
    }
}

void BM_PluginPlain(benchmark::State& state) { stepPlugin(state, QX_BENCH_PLUGIN_PLAIN); }
void BM_PluginC(benchmark::State& state) { stepPlugin(state, QX_BENCH_PLUGIN_C); }
void BM_PluginBoth(benchmark::State& state) { stepPlugin(state, QX_BENCH_PLUGIN_BOTH); }

void BM_FloorPlain(benchmark::State& state)
{
    QLibrary library(QString::fromUtf8(QX_BENCH_PLUGIN_BOTH));
    auto f = reinterpret_cast<misc::PluginExports::Cycle>(library.resolve("Calculate"));
    if (!f) {
        state.SkipWithError("plug-in not loaded");
        return;
    }
    misc::ExtendedArray in{}, out{}, user{};
    for (int i = 0; i < 8; ++i) {
        const long double v = i * 0.5L;
        std::memcpy(in.data() + 10 * i, &v, 10);
    }
    for (auto _ : state) {
        f(in.data(), out.data(), user.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_FloorC(benchmark::State& state)
{
    QLibrary library(QString::fromUtf8(QX_BENCH_PLUGIN_BOTH));
    auto f = reinterpret_cast<misc::PluginExports::CCycle>(library.resolve("CCalculate"));
    if (!f) {
        state.SkipWithError("plug-in not loaded");
        return;
    }
    misc::DoubleArray in{}, out{}, user{};
    for (int i = 0; i < 8; ++i)
        in[size_t(i)] = i * 0.5;
    for (auto _ : state) {
        f(in.data(), out.data(), user.data());
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_PluginPlain);
BENCHMARK(BM_PluginC);
BENCHMARK(BM_PluginBoth);
BENCHMARK(BM_FloorPlain);
BENCHMARK(BM_FloorC);

} // namespace

BENCHMARK_MAIN();

// The Y(t) recorder's display lists for a view over the whole recording:
// four channels at the recording limit (72,000 samples) and a loaded file
// of four channels of 1,000,000 samples, on an 800-pixel plot. Beside the
// rebuild, its floor: the same index arithmetic over a plain array of
// records; and the rebuild followed by a full repaint of the chart. The
// counter bytes_per_sample gives the heap the channels take per sample.
//
// Target: rebuild plus repaint within a 16 ms frame at both sizes.

#include "recorders/GrafModel.h"
#include "recorders/Schreiber_Graf.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace recorder;

namespace {

constexpr int kWidth = 800;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_graf_model";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

double heapInUse()
{
    return double(mallinfo2().uordblks);
}

// A model with four channels of n samples, the view over all of them.
std::unique_ptr<TGrafModel> recording(std::size_t n, double* bytesPerSample)
{
    const double before = heapInUse();
    auto m = std::make_unique<TGrafModel>();
    m->RasterWidth = kWidth;
    m->SamplePeriod = 0.001;
    for (int k = 0; k < kChannelCount; ++k)
        for (std::size_t i = 0; i < n; ++i)
            m->AddPoint(k, double(i) * 0.001, std::sin(double(i) / 500 + k));
    *bytesPerSample = (heapInUse() - before) / double(n * kChannelCount);
    m->AutoZoom();
    return m;
}

void BM_RebuildDisplayLists(benchmark::State& state)
{
    double bytes = 0;
    const auto m = recording(std::size_t(state.range(0)), &bytes);
    for (auto _ : state) {
        m->RebuildDisplayLists();
        benchmark::DoNotOptimize(m->DisplayList(3).data());
    }
    state.counters["bytes_per_sample"] = bytes;
    state.counters["points"] = double(m->DisplayList(0).size());
}

// The floor: the same first/last/step arithmetic over a plain array.
void BM_RebuildFloor(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0));
    std::vector<TCurvePoint> records[kChannelCount];
    std::vector<const TCurvePoint*> lists[kChannelCount];
    for (int k = 0; k < kChannelCount; ++k) {
        records[k].resize(n);
        for (std::size_t i = 0; i < n; ++i)
            records[k][i] = {double(i) * 0.001, std::sin(double(i) / 500 + k)};
    }
    const double period = 0.001, lo = 0, hi = double(n - 1) * period;
    for (auto _ : state) {
        for (int k = 0; k < kChannelCount; ++k) {
            auto& list = lists[k];
            list.clear();
            const long long count = static_cast<long long>(n);
            const long long first = std::max(0LL, static_cast<long long>(std::nearbyint(lo / period)));
            const long long last = std::min(count - 1, static_cast<long long>(std::nearbyint(hi / period)));
            const double d = std::max((hi - lo) / period / kWidth, 1.0);
            list.push_back(&records[k][std::size_t(first == 0 ? 0 : first - 1)]);
            double index = 0;
            for (long long i = 1;; ++i) {
                index = double(first) + std::nearbyint(double(i) * d);
                if (index > double(last))
                    break;
                list.push_back(&records[k][std::size_t(index)]);
            }
            if (index <= double(count - 1))
                list.push_back(&records[k][std::size_t(index)]);
        }
        benchmark::DoNotOptimize(lists[3].data());
    }
    state.counters["bytes_per_sample"] = double(sizeof(TCurvePoint));
}

void BM_RebuildAndRepaint(benchmark::State& state)
{
    ensureApplication();
    double bytes = 0;
    const auto m = recording(std::size_t(state.range(0)), &bytes);
    TGraf chart;
    chart.BevelOuter = chart.BevelInner = 0;
    chart.BorderWidth = 0;
    chart.resize(kWidth + 30, 425);
    chart.SetZoom(m->View.XLow, m->View.XHigh, m->View.YLow, m->View.YHigh);
    for (int k = 0; k < kChannelCount; ++k)
        chart.AddCurve();
    QImage image(chart.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        m->RebuildDisplayLists();
        for (int k = 0; k < kChannelCount; ++k)
            chart.Curves[k]->CurvePoints = m->DisplayList(k);
        chart.render(&image);
    }
    state.counters["bytes_per_sample"] = bytes;
}

} // namespace

BENCHMARK(BM_RebuildDisplayLists)->Arg(72000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildFloor)->Arg(72000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildAndRepaint)->Arg(72000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The Y(t) recorder element and component. A view change of the element
// with four channels at the recording limit (72,000 samples) and with a
// loaded file of four channels of 1,000,000 samples: the display lists
// rebuilt and the whole element (chart and button bar) repainted, beside
// the rebuild alone. One tick of the sample timer at 1 ms (four inputs,
// the display following every 100 samples), beside a floor that appends
// four records to vectors.
//
// Targets: rebuild plus repaint within a 16 ms frame at both sizes; a tick
// far below 1 ms.

#include "core/BauteilPin.h"
#include "recorders/FP_Graf.h"
#include "recorders/components/BT_Graf.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

using namespace recorder;

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_yt_recorder";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

std::unique_ptr<TFPGraf> recorderWith(std::size_t n, double* bytesPerSample)
{
    ensureApplication();
    auto e = std::make_unique<TFPGraf>();
    e->resize(860, 470);
    e->show();  // lays the chart out at this size
    e->Model().TimebaseIndex = 0;
    e->ApplyTimebase();
    const double before = double(mallinfo2().uordblks);
    for (int k = 0; k < kChannelCount; ++k)
        for (std::size_t i = 0; i < n; ++i)
            e->AddSample(k, double(i) * 0.001, std::sin(double(i) / 500 + k));
    *bytesPerSample = (double(mallinfo2().uordblks) - before) / double(n * kChannelCount);
    e->Command(5);  // all samples in view
    return e;
}

// A view change: the chart zoomed by a pixel's width each time, so every
// rebuild is real; with `repaint` the element is drawn as a whole.
void viewChange(benchmark::State& state, bool repaint)
{
    double bytes = 0;
    const auto e = recorderWith(std::size_t(state.range(0)), &bytes);
    QImage image(e->size(), QImage::Format_RGB32);
    const chart::TView v = e->Model().View;
    const double pixel = (v.XHigh - v.XLow) / e->Graf->Raster->width();
    int i = 0;
    for (auto _ : state) {
        const double shift = (i++ % 2) * pixel;
        e->Graf->SetZoom(v.XLow + shift, v.XHigh - shift, v.YLow, v.YHigh);
        if (repaint)
            e->render(&image);
        benchmark::DoNotOptimize(e->Graf->Curves[3]->CurvePoints.data());
    }
    state.counters["bytes_per_sample"] = bytes;
    state.counters["points"] = double(e->Graf->Curves[0]->CurvePoints.size());
}

void BM_ElementRebuild(benchmark::State& state)
{
    viewChange(state, false);
}

void BM_ElementRebuildAndRepaint(benchmark::State& state)
{
    viewChange(state, true);
}

void BM_TimerTick1ms(benchmark::State& state)
{
    ensureApplication();
    TFPGraf element;
    element.Model().TimebaseIndex = 0;
    TBTGraf component;
    component.SetFPElement(&element);
    component.SetUpElement(element);
    std::deque<TBauteilPin> sources(6);
    for (int i = 0; i < 6; ++i) {
        sources[std::size_t(i)].Value = i < 2 ? 5.0L : Extended(i);
        component.Input(i).Source = &sources[std::size_t(i)];
    }
    component.StartRecording();
    for (auto _ : state) {
        component.TimerTick();
        if (element.SampleCount(0) >= kSampleLimit - 1) {
            state.PauseTiming();
            component.StartRecording();
            state.ResumeTiming();
        }
    }
    component.StopRecording();
    component.SetFPElement(nullptr);
}

void BM_TickFloor(benchmark::State& state)
{
    std::vector<TCurvePoint> channels[kChannelCount];
    std::size_t n = 0;
    for (auto _ : state) {
        for (int k = 0; k < kChannelCount; ++k)
            channels[k].push_back({double(n) * 0.001, double(k)});
        if (++n == kSampleLimit) {
            state.PauseTiming();
            for (auto& c : channels)
                c = {};
            n = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(channels[3].data());
}

} // namespace

BENCHMARK(BM_ElementRebuild)->Arg(72000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElementRebuildAndRepaint)->Arg(72000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerTick1ms)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TickFloor)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();

// The pen plotter: one fade tick of a 192 x 192 and a 1000 x 1000 drawing
// (the fade runs every 50 ms of a run, so the larger one must stay well
// inside 50 ms) beside a floor loop that blends the raw pixels itself, and
// a pen move with a drawn line.

#include "recorders/FP_Stiftplotter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_stiftplotter";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// A plotter whose drawing area is side x side pixels, fading at 51/255.
struct Plotter {
    explicit Plotter(int side)
    {
        plotter.resize(side + 2, side + 2);
        plotter.show();
        plotter.MovePen(PenStateOf(0, 0, 0, 0, 1, 1, false, 1, 5, 0, 0, 1, false));
    }
    bool application = (ensureApplication(), true);
    TStiftplotter plotter;
};

void BM_PlotterFade(benchmark::State& state)
{
    Plotter p(int(state.range(0)));
    for (auto _ : state)
        p.plotter.Fade();
    state.counters["pixels"] = double(p.plotter.Bitmap().width()) * p.plotter.Bitmap().height();
}
BENCHMARK(BM_PlotterFade)->Arg(192)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The floor: every pixel of a raw 32-bit picture moved a/255 toward white.
void BM_FadeFloor(benchmark::State& state)
{
    const int side = int(state.range(0));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    const unsigned a = 51;
    for (auto _ : state) {
        auto* px = reinterpret_cast<quint32*>(image.bits());
        const qsizetype n = qsizetype(side) * side;
        for (qsizetype i = 0; i < n; ++i) {
            const quint32 v = px[i];
            const quint32 r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            px[i] = 0xFF000000u | ((r + (255 - r) * a / 255) << 16) | ((g + (255 - g) * a / 255) << 8) |
                    (b + (255 - b) * a / 255);
        }
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FadeFloor)->Arg(192)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A pen down moving around a circle: one short line per step.
void BM_PlotterMovePen(benchmark::State& state)
{
    Plotter p(192);
    int i = 0;
    for (auto _ : state) {
        const double t = (i++ % 360) * 3.14159265358979 / 180;
        p.plotter.MovePen(PenStateOf(8 * std::cos(t), 8 * std::sin(t), 0, 0, 1, 1, true, 2, 5, 0, 0, 1, true));
    }
}
BENCHMARK(BM_PlotterMovePen);

// The floor of a move: one line drawn straight onto a raw picture.
void BM_MovePenFloor(benchmark::State& state)
{
    QImage image(192, 192, QImage::Format_RGB32);
    image.fill(Qt::white);
    int i = 0;
    QPoint last(96, 96);
    for (auto _ : state) {
        const double t = (i++ % 360) * 3.14159265358979 / 180;
        const QPoint at(96 + int(77 * std::cos(t)), 96 + int(77 * std::sin(t)));
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(last, at);
        last = at;
    }
}
BENCHMARK(BM_MovePenFloor);

} // namespace

BENCHMARK_MAIN();

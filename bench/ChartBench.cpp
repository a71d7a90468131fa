// The recorder chart while a recording runs: a full repaint of an 800 x 400
// chart with grid, axes and four curves of one point per pixel column, and
// the strip a scroll of 1 and 10 pixels repaints. Beside each, the floor:
// the same grid lines and polylines drawn with a plain QPainter on an image
// of the same size.

#include "recorders/Schreiber_Graf.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_chart";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

struct Chart {
    Chart()
    {
        chart.BevelOuter = chart.BevelInner = 0;
        chart.BorderWidth = 0;
        chart.resize(830, 425);  // a plot of 800 x 400
        chart.SetPlotColour(clWhite);
        chart.SetZoom(0, 120, -1.5, 11.2);
        for (int k = 0; k < 4; ++k) {
            points[k].reserve(801);
            for (int i = 0; i <= 800; ++i) {
                const double t = i * 120.0 / 800;
                points[k].push_back({t, 5 + 4 * std::sin(t / 10 + k)});
            }
            TKurve& curve = chart.AddCurve();
            curve.Color = TColor(0x0000FF << k);
            for (const TCurvePoint& p : points[k])
                curve.CurvePoints.push_back(&p);
        }
    }
    bool application = (ensureApplication(), true);  // before the first widget
    TGraf chart;
    std::vector<TCurvePoint> points[4];
};

void BM_ChartFullRepaint(benchmark::State& state)
{
    Chart c;
    QImage image(c.chart.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        c.chart.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ChartFullRepaint)->Unit(benchmark::kMillisecond);

// The strip at the right of the plot that a scroll of n pixels uncovers,
// painted by the plot area and the curves over it.
void BM_ChartScrollStrip(benchmark::State& state)
{
    Chart c;
    const int n = int(state.range(0));
    QImage image(c.chart.ClientPanel->size(), QImage::Format_RGB32);
    const QRect strip(c.chart.ClientPanel->width() - n - 1, 0, n + 1, c.chart.ClientPanel->height());
    for (auto _ : state) {
        c.chart.ClientPanel->render(&image, strip.topLeft(), QRegion(strip));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ChartScrollStrip)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// The floor: grid lines, zero lines and four polylines of 801 points.
void drawFloor(QPainter& p, const std::vector<QPolygon>& curves)
{
    p.fillRect(QRect(0, 0, 830, 425), Qt::white);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    for (int x = 30; x < 830; x += 67)
        p.drawLine(x, 0, x, 400);
    for (int y = 0; y < 400; y += 30)
        p.drawLine(30, y, 830, y);
    p.setPen(Qt::black);
    p.drawLine(30, 355, 830, 355);
    for (const QPolygon& poly : curves)
        p.drawPolyline(poly);
}

std::vector<QPolygon> floorCurves()
{
    std::vector<QPolygon> curves(4);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 800; ++i)
            curves[k] << QPoint(30 + i, int(200 - 120 * std::sin(i * 0.015 + k)));
    return curves;
}

void BM_ChartFloorFull(benchmark::State& state)
{
    QImage image(830, 425, QImage::Format_RGB32);
    const auto curves = floorCurves();
    for (auto _ : state) {
        QPainter p(&image);
        drawFloor(p, curves);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ChartFloorFull)->Unit(benchmark::kMillisecond);

void BM_ChartFloorStrip(benchmark::State& state)
{
    QImage image(830, 425, QImage::Format_RGB32);
    const auto curves = floorCurves();
    const int n = int(state.range(0));
    for (auto _ : state) {
        QPainter p(&image);
        p.setClipRect(QRect(830 - n - 1, 0, n + 1, 425));
        drawFloor(p, curves);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ChartFloorStrip)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

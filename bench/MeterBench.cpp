// A running pointer instrument: a value change that moves the pointer
// (the pointer's pixels rendered again over the cached face) beside a full
// repaint of the face, both rendered into a pixmap the size of the meter.
// Run with --benchmark_counters_tabular=true: `area` is the share of the
// meter's pixels a value change repaints.

#include "frontpanel/elements/meters/FP_Meter.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_meter";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// A 240 x 144 round meter without inertia, with its face drawn once.
struct Meter {
    Meter() : pixmap(240, 144)
    {
        meter.SetMTraegheit(0);
        meter.resize(240, 144);
        meter.SetCaption(QStringLiteral("Kessel"));
        meter.render(&pixmap);
    }
    // The application first: the meter is a widget.
    bool application = (ensureApplication(), true);
    TMeter meter;
    QPixmap pixmap;
};

void BM_ValueChangeMovesThePointer(benchmark::State& state)
{
    Meter m;
    double value = 0;
    qint64 pixels = 0, changes = 0;
    for (auto _ : state) {
        value = value >= 100 ? 0 : value + 1;
        m.meter.SetMWert(value);
        const QRect changed = m.meter.LastPointerUpdate();
        m.meter.render(&m.pixmap, changed.topLeft(), QRegion(changed));
        pixels += qint64(changed.width()) * changed.height();
        ++changes;
    }
    state.counters["area"] = double(pixels) / double(changes) / (240.0 * 144.0);
    state.counters["face paints"] = m.meter.FacePaints();
}
BENCHMARK(BM_ValueChangeMovesThePointer);

void BM_FullRepaintOfTheFace(benchmark::State& state)
{
    Meter m;
    bool grey = false;
    for (auto _ : state) {
        // A new mirror colour makes the face be drawn anew.
        grey = !grey;
        m.meter.SetMirrorColor(grey ? clGray : clSilver);
        m.meter.render(&m.pixmap);
    }
}
BENCHMARK(BM_FullRepaintOfTheFace);

} // namespace

BENCHMARK_MAIN();

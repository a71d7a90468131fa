// Moving a knob by one step repaints only the squares of its old and new
// position mark; beside it, a full repaint of the same knob (frame, scale,
// picture, outline and mark). Both on a shown 96 x 96 knob, each iteration
// one change and the paint it asks for.

#include "frontpanel/elements/adjustors/FP_Poti.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_adjustors";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

struct ShownKnob {
    ShownKnob()
    {
        window.resize(200, 200);
        knob = new TPoti(&window);
        knob->setGeometry(20, 20, 96, 96);
        knob->Teilungen = 20;
        window.show();
        QApplication::processEvents();
    }
    bool application = (ensureApplication(), true);  // before the first widget
    QWidget window;
    TPoti* knob = nullptr;
};

void KnobOneStep(benchmark::State& state)
{
    ShownKnob shown;
    int p = 100;
    for (auto _ : state) {
        p = p == 100 ? 101 : 100;
        shown.knob->SetStellung(p);
        QApplication::processEvents();
    }
    state.counters["full_paints"] = shown.knob->BaseDraws();
}
BENCHMARK(KnobOneStep)->Unit(benchmark::kMicrosecond);

void KnobFullRepaint(benchmark::State& state)
{
    ShownKnob shown;
    for (auto _ : state) {
        shown.knob->update();
        QApplication::processEvents();
    }
}
BENCHMARK(KnobFullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

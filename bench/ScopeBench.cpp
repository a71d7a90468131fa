// The oscilloscope during a run.
//
// - A board of 120 gates in a chain, stepped alone and with one scope at
//   "1 ms" per division watching two of its nets (samples only stored, one
//   repaint per sweep, which the event loop does outside the step) and one
//   analyser at "Max" in a loop on eight of them (a sample every step, the
//   traces repainted once per capture): each instrument should cost about
//   as much as a few gates per step.
// - At "50 ms" per division and slower each sample repaints its strip:
//   a strip repaint beside a repaint of the whole display.
// - The analyser alone at "Max" in a loop, the event loop run after every
//   step as a run does between its steps, with its progress bar shown
//   (argument 1) and hidden (argument 0, so the bar costs nothing): the
//   bar should cost little beside the capture itself.

#include "bench/GateMix.h"
#include "recorders/Analyser.h"
#include "recorders/FP_Analyser.h"
#include "recorders/FP_Scope.h"
#include "recorders/Oscillograph.h"
#include "recorders/components/BT_Scope.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_scope";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

struct Board {
    explicit Board(bool withScope)
    {
        source.Value = 5.0L;
        for (int i = 0; i < 120; ++i) {
            auto g = makeGate(i);
            for (int k = 0; k < g->InputCount(); ++k)
                g->Input(k).Source = gates.empty() ? &source : &gates.back()->Output(0);
            gates.push_back(std::move(g));
        }
        if (!withScope)
            return;
        ensureApplication();
        element = std::make_unique<TFP_Scope>();
        scope = std::make_unique<TBT_Scope>();
        scope->SetFPElement(element.get());
        scope->SetUpElement(*element);
        element->Window()->SetTriggerIndex(0);
        element->Window()->CB_TimeBase->setCurrentIndex(0);
        scope->Input(0).Source = &gates[10]->Output(0);
        scope->Input(1).Source = &gates[60]->Output(0);
        element->show();
        scope->SimStart();
        // The analyser in a loop at "Max": a sample in every step.
        analyserElement = std::make_unique<TFP_Analyser>();
        analyser = std::make_unique<TBT_Analyser>();
        analyser->SetFPElement(analyserElement.get());
        analyser->SetUpElement(*analyserElement);
        analyserElement->Window()->SetTriggerIndex(1);
        for (int i = 0; i < 8; ++i)
            analyser->Input(i).Source = &gates[size_t(i * 10)]->Output(0);
        analyserElement->show();
        analyser->SimStart();
    }
    void step()
    {
        source.Value = source.Value > 0 ? 0.0L : 5.0L;
        for (auto& g : gates)
            g->Calculate();
        if (scope) {
            scope->Calculate();
            analyser->Calculate();
        }
    }
    TBauteilPin source;
    std::vector<std::unique_ptr<TIOBauteil>> gates;
    std::unique_ptr<TFP_Scope> element;
    std::unique_ptr<TBT_Scope> scope;
    std::unique_ptr<TFP_Analyser> analyserElement;
    std::unique_ptr<TBT_Analyser> analyser;
};

void BM_GatesAlone(benchmark::State& state)
{
    Board board(false);
    for (auto _ : state)
        board.step();
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GatesAlone);

void BM_GatesWithScopeAndAnalyser(benchmark::State& state)
{
    Board board(true);
    for (auto _ : state)
        board.step();
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GatesWithScopeAndAnalyser);

// One sample drawn at a slow time base, painted by the event loop.
void BM_StripRepaint(benchmark::State& state)
{
    ensureApplication();
    TFP_Scope element;
    element.resize(640, 400);
    element.show();
    TOscillograph& w = *element.Window();
    w.SetShownChannels(true, true);
    int i = 0;
    for (auto _ : state) {
        w.PlotSample(i, 0, true, (i % 7) - 3);
        w.PlotSample(i, 1, true, (i % 5) - 2);
        i = (i + 1) % 100;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StripRepaint);

void BM_FullRepaint(benchmark::State& state)
{
    ensureApplication();
    TFP_Scope element;
    element.resize(640, 400);
    element.show();
    TOscillograph& w = *element.Window();
    w.SetShownChannels(true, true);
    for (auto _ : state) {
        w.RepaintDisplay();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FullRepaint);

void BM_AnalyserAtMax(benchmark::State& state)
{
    ensureApplication();
    TFP_Analyser element;
    element.resize(640, 400);
    element.show();
    TBT_Analyser analyser;
    analyser.SetFPElement(&element);
    analyser.SetUpElement(element);
    TMyAnalyser& w = *element.Window();
    w.SetTriggerIndex(1);
    if (state.range(0) == 0)
        w.PaintBox1->hide();
    std::array<TBauteilPin, 8> pins;
    for (int i = 0; i < 8; ++i)
        analyser.Input(i).Source = &pins[size_t(i)];
    analyser.SimStart();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            pins[size_t(i)].Value = ((step >> i) & 1) ? 5.0L : 0.0L;
        analyser.Calculate();
        QApplication::processEvents();
        ++step;
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyserAtMax)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();

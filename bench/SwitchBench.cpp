// 1,000 switch components whose elements do not change: the cost of one
// component in one step, beside a hand-written floor of the same work (read
// the element's state, compare with the last one written). A step never
// paints; compare the figures with the gate steps of bench_engine.
//
//     build/bench/bench_switch

#include "frontpanel/elements/switches/FP_Schalter.h"
#include "frontpanel/components/BT_Schalter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCount = 1000;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_switch";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

void perComponent(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kCount);
}

void SwitchStep(benchmark::State& state)
{
    ensureApplication();
    std::vector<std::unique_ptr<TSchalter>> elements;
    std::vector<std::unique_ptr<TBTSchalter>> switches;
    for (int i = 0; i < kCount; ++i) {
        elements.push_back(std::make_unique<TSchalter>());
        switches.push_back(std::make_unique<TBTSchalter>());
        elements.back()->SetEingeschaltet(i % 3 == 0);
        switches.back()->SetFPElement(elements.back().get());
        switches.back()->SimStart();
    }
    std::vector<TIOBauteil*> plan(kCount);
    for (int i = 0; i < kCount; ++i)
        plan[size_t(i)] = switches[size_t(i)].get();
    for (auto _ : state)
        for (TIOBauteil* c : plan)
            c->Calculate();
    perComponent(state);
}
BENCHMARK(SwitchStep);

// The floor: a state behind a pointer compared with the one written last.
struct FloorSwitch {
    const bool* State;
    bool Last;
    double Output;
};

void SwitchStepFloor(benchmark::State& state)
{
    std::unique_ptr<bool[]> flags(new bool[kCount]);
    std::vector<FloorSwitch> all(kCount);
    for (int i = 0; i < kCount; ++i) {
        flags[size_t(i)] = i % 3 == 0;
        all[size_t(i)] = {&flags[size_t(i)], flags[size_t(i)], flags[size_t(i)] ? 5.0 : 0.0};
    }
    for (auto _ : state)
        for (FloorSwitch& s : all) {
            const bool on = *s.State;
            if (on != s.Last) {
                s.Output = on ? 5.0 : 0.0;
                s.Last = on;
            }
            benchmark::DoNotOptimize(s);
        }
    perComponent(state);
}
BENCHMARK(SwitchStepFloor);

} // namespace

BENCHMARK_MAIN();

// Panel LEDs and the LED bar during a run.
//
// - 1,000 LED components and 1,000 RGB LED components, each bound to its
//   element, stepped with inputs that do not change: the cost per component
//   and step (compare the gate figures of bench_engine, ns per component).
// - The same with every input changing at every step: a step only
//   invalidates its elements; nothing is painted inside the step (the
//   repaints wait for the event loop, which does not run here).
// - An LED bar of 100 LEDs stepping through 0..100 % and back: the LEDs
//   invalidated per level change (counter "invalidated") and the time per
//   change beside a floor that sets 100 Booleans.

#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"
#include "frontpanel/components/BT_LED.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_led";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

template <class Component, class Element>
struct Leds {
    explicit Leds(int count)
    {
        parent.resize(1600, 1000);
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<Element>(&parent);
            e->setGeometry(4 + (i % 80) * 20, 4 + (i / 80) * 20, 16, 16);
            auto c = std::make_unique<Component>();
            c->SetFPElement(e.get());
            for (int k = 0; k < c->InputCount(); ++k)
                c->Input(k).Source = &sources[size_t(k)];
            c->SimStart();
            elements.push_back(std::move(e));
            components.push_back(std::move(c));
        }
        parent.show();
    }
    void step()
    {
        for (auto& c : components)
            c->Calculate();
    }
    std::array<TBauteilPin, 3> sources;
    bool application = (ensureApplication(), true);  // before the first widget
    QWidget parent;
    std::vector<std::unique_ptr<Element>> elements;
    std::vector<std::unique_ptr<Component>> components;
};

template <class Component, class Element>
void Step(benchmark::State& state, bool changing)
{
    Leds<Component, Element> leds(1000);
    long double level = 5.0L;
    for (auto& s : leds.sources)
        s.Value = level;
    for (auto _ : state) {
        if (changing) {
            level = level > 0 ? 0.0L : 5.0L;
            for (auto& s : leds.sources)
                s.Value = level;
        }
        leds.step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["ns_per_component"] =
        benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LedUnchanged(benchmark::State& state)
{
    Step<TBTLed, TPLED>(state, false);
}
void LedChanging(benchmark::State& state)
{
    Step<TBTLed, TPLED>(state, true);
}
void RgbUnchanged(benchmark::State& state)
{
    Step<TBTRGB_LED, TRGBLED>(state, false);
}
void RgbChanging(benchmark::State& state)
{
    Step<TBTRGB_LED, TRGBLED>(state, true);
}

// One level change of a 100-LED bar, up and down through 0..100 %.
void LedBarLevel(benchmark::State& state)
{
    ensureApplication();
    TLEDBAR bar;
    bar.SetLEDAnzahl(100);
    bar.SetLEDAttack(0);
    bar.SetLEDDecay(0);
    bar.resize(16, 600);
    bar.show();
    int p = 0, dir = 1;
    const int before = bar.InvalidatedLEDs();
    for (auto _ : state) {
        bar.SetLEDProzent(p);
        p += dir;
        if (p == 100 || p == 0)
            dir = -dir;
    }
    state.counters["invalidated"] =
        benchmark::Counter(double(bar.InvalidatedLEDs() - before) / double(state.iterations()));
}

// The floor: 100 Booleans set.
void HundredBooleans(benchmark::State& state)
{
    std::array<bool, 100> lit{};
    int p = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            lit[size_t(i)] = i >= p;
        benchmark::DoNotOptimize(lit);
        p = (p + 1) % 101;
    }
}

} // namespace

BENCHMARK(LedUnchanged);
BENCHMARK(LedChanging);
BENCHMARK(RgbUnchanged);
BENCHMARK(RgbChanging);
BENCHMARK(LedBarLevel);
BENCHMARK(HundredBooleans);

BENCHMARK_MAIN();

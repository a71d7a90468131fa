// Numeric displays in the simulation step, 1,000 components each bound to
// its own element (offscreen widgets), stepped in list order:
//  - NumDisplayUnchanged: the inputs never change; each step only compares
//    (no formatting, no allocation). Per component per step this stands
//    beside the gate figures of bench_engine.
//  - NumDisplayChanging: every input changes every step; the element
//    formats the value and invalidates the cells that changed. The counter
//    "rects" is the invalidated rectangles per component and step.
//  - FormatFloor: the same numbers formatted into one fixed buffer by hand
//    (sign, integer and decimal digits with a comma), no widget, no
//    comparison: the least work the changing case can cost.
// items_per_second is component steps per second.

#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/components/BT_Displays.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kDisplays = 1000;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_displays";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

struct Displays {
    std::deque<TBauteilPin> sources;
    std::vector<std::unique_ptr<TNumDisplay>> elements;
    std::vector<std::unique_ptr<TBTNumDisplay>> components;
    std::vector<QRect> rects;

    Displays()
    {
        ensureApplication();
        for (int i = 0; i < kDisplays; ++i) {
            TBauteilPin& source = sources.emplace_back();
            source.Value = Extended(i) * 0.37L;
            elements.push_back(std::make_unique<TNumDisplay>());
            elements.back()->SetInvalidationLog(&rects);
            components.push_back(std::make_unique<TBTNumDisplay>());
            components.back()->SetFPElement(elements.back().get());
            components.back()->Input(0).Source = &source;
            components.back()->Calculate();
        }
        rects.clear();
    }
    ~Displays()
    {
        for (auto& c : components)
            c->SetFPElement(nullptr);
    }
    void step()
    {
        for (auto& c : components)
            c->Calculate();
    }
};

void NumDisplayUnchanged(benchmark::State& state)
{
    Displays d;
    for (auto _ : state) {
        d.step();
        benchmark::ClobberMemory();
    }
    if (!d.rects.empty())
        state.SkipWithError("an unchanged value invalidated");
    state.SetItemsProcessed(state.iterations() * kDisplays);
}
BENCHMARK(NumDisplayUnchanged);

void NumDisplayChanging(benchmark::State& state)
{
    Displays d;
    long long n = 0;
    for (auto _ : state) {
        ++n;
        for (TBauteilPin& s : d.sources)
            s.Value = s.Value + 1.25L;
        d.step();
        benchmark::ClobberMemory();
        state.PauseTiming();
        d.rects.clear();  // keeps the log from growing; its length was counted
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDisplays);
    // One more step, counted: the rectangles per component.
    for (TBauteilPin& s : d.sources)
        s.Value = s.Value + 1.25L;
    d.step();
    state.counters["rects"] = double(d.rects.size()) / kDisplays;
}
BENCHMARK(NumDisplayChanging);

// Writes v with `decimals` decimal places and a comma into buf; returns the
// length.
int formatFixed(char* buf, double v, int decimals)
{
    int n = 0;
    if (v < 0) {
        buf[n++] = '-';
        v = -v;
    } else {
        buf[n++] = ' ';
    }
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    auto whole = static_cast<unsigned long long>(std::llround(v * scale));
    std::array<char, 24> digits{};
    int k = 0;
    do {
        digits[std::size_t(k++)] = char('0' + whole % 10);
        whole /= 10;
    } while (whole || k <= decimals);
    while (k > 0) {
        if (k == decimals)
            buf[n++] = ',';
        buf[n++] = digits[std::size_t(--k)];
    }
    return n;
}

void FormatFloor(benchmark::State& state)
{
    std::vector<double> values(kDisplays);
    for (int i = 0; i < kDisplays; ++i)
        values[std::size_t(i)] = i * 0.37;
    std::array<char, 32> buf{};
    for (auto _ : state) {
        for (double& v : values) {
            v += 1.25;
            benchmark::DoNotOptimize(formatFixed(buf.data(), v, 5));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDisplays);
}
BENCHMARK(FormatFloor);

} // namespace

BENCHMARK_MAIN();

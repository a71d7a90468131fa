// A running panel: 200 elements (LEDs, pointer meters and numeric
// displays, a third each, on a shown panel) whose components see their
// signal change in every step, stepped as the fast run loop steps (the
// event loop turns every 17 steps, and paints then what is due), for
// 300 ms per repetition:
//  - PanelRun/200: the signals and the 200 components in each step.
//  - PanelRunBare: the same loop with the same signals and no panel: the
//    circuit without it.
//  - PanelRunFloor/200: the least the 200 components can do by hand: each
//    compares its signal with the last one and, when it changed, stores
//    it and a flag (what an element takes in the step), in flat arrays.
// items_per_second is steps per second; PanelRun is compared with both. "paints" counts the paint events of the
// elements per second.

#include "frontpanel/components/BT_Displays.h"
#include "frontpanel/components/BT_LED.h"
#include "frontpanel/components/BT_Zeiger.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/meters/FP_Meter.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kElements = 200;
constexpr int kStepsPerTurn = 17;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_panel_run";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    long long Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct Panel {
    explicit Panel(int count)
    {
        parent.resize(1600, 1000);
        for (int i = 0; i < count; ++i) {
            const QRect cell(4 + (i % 10) * 160, 4 + (i / 10) * 48, 150, 44);
            switch (i % 3) {
            case 0: add<TPLED, TBTLed>(cell, level); break;
            case 1: add<TMeter, TBTZeiger>(cell, value); break;
            default: add<TNumDisplay, TBTNumDisplay>(cell, value); break;
            }
        }
        parent.show();
        QCoreApplication::processEvents();
    }
    // An element in the cell, its component fed by the source.
    template <class Element, class Component>
    void add(const QRect& cell, TBauteilPin& source)
    {
        auto e = std::make_unique<Element>(&parent);
        auto c = std::make_unique<Component>();
        c->SetFPElement(e.get());
        e->setGeometry(cell);
        e->installEventFilter(&paints);
        c->Input(0).Source = &source;
        c->SimStart();
        elements.push_back(std::move(e));
        components.push_back(std::move(c));
    }
    ~Panel()
    {
        for (auto& c : components)
            c->SetFPElement(nullptr);
    }
    // One step: the signals change, every component takes its value.
    void step(long long n)
    {
        level.Value = (n & 1) ? 5.0L : 0.0L;
        value.Value = Extended(n % 1000) * 0.01L;
        for (auto& c : components)
            c->Calculate();
    }

    bool application = (ensureApplication(), true);  // before the first widget
    TBauteilPin level, value;
    PaintCounter paints;
    QWidget parent;
    std::vector<std::unique_ptr<TPanelElement>> elements;
    std::vector<std::unique_ptr<TIOBauteil>> components;
};

// Steps as the fast run loop steps, for 300 ms per repetition; the
// seconds timed.
template <class Step>
double turns(benchmark::State& state, Step&& step)
{
    long long steps = 0;
    long long n = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        while (clock.nsecsElapsed() < 300'000'000) {
            for (int k = 0; k < kStepsPerTurn; ++k)
                step(++n);
            steps += kStepsPerTurn;
            QCoreApplication::processEvents();
        }
        const double s = double(clock.nsecsElapsed()) * 1e-9;
        seconds += s;
        state.SetIterationTime(s);
    }
    state.SetItemsProcessed(steps);
    return seconds;
}

void run(benchmark::State& state, int count)
{
    Panel panel(count);
    const double seconds = turns(state, [&panel](long long n) { panel.step(n); });
    state.counters["paints"] = benchmark::Counter(double(panel.paints.Paints) / seconds);
}

// The hand-written floor of the components' work in a step.
struct Floor {
    explicit Floor(int count) : last(size_t(count), -1.0L), shown(size_t(count)), due(size_t(count)) {}
    void step(long long n)
    {
        level = (n & 1) ? 5.0L : 0.0L;
        value = Extended(n % 1000) * 0.01L;
        for (size_t i = 0; i < last.size(); ++i) {
            const Extended v = i % 3 == 0 ? level : value;
            if (v == last[i])
                continue;
            last[i] = v;
            shown[i] = double(v);
            due[i] = 1;
        }
    }
    Extended level = 0, value = 0;
    std::vector<Extended> last;
    std::vector<double> shown;
    std::vector<unsigned char> due;
};

void PanelRunFloor(benchmark::State& state)
{
    ensureApplication();
    Floor floor(int(state.range(0)));
    turns(state, [&floor](long long n) {
        floor.step(n);
        benchmark::DoNotOptimize(floor.due.data());
    });
}

void PanelRun(benchmark::State& state) { run(state, int(state.range(0))); }
void PanelRunBare(benchmark::State& state) { run(state, 0); }
BENCHMARK(PanelRun)->Arg(kElements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PanelRunBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PanelRunFloor)->Arg(kElements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

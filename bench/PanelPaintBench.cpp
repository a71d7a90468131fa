// Painting front-panel elements: 500 elements on one parent rendered into a
// pixmap, and the background snapshots of 50 transparent elements among 200.
// Beside both, the floor: one plain render of the same parent (without its
// elements) into a pixmap of the same size.

#include "frontpanel/elements/base/FP_Element.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const QSize kPanel(1600, 1000);

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_panel_paint";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

class Element final : public TPanelElement {
    QX_CLASS(Element)

public:
    using TPanelElement::TPanelElement;
};

// A panel with `count` elements in a grid, every fourth one transparent
// when asked; the elements overlap their right neighbours a little.
struct Panel {
    explicit Panel(int count, bool someTransparent = false)
    {
        parent.resize(kPanel);
        parent.setAutoFillBackground(true);
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<Element>(&parent);
            e->setGeometry(10 + (i % 25) * 62, 10 + (i / 25) * 48, 70, 40);
            e->BevelOuter = i % 3;
            e->BevelInner = (i / 3) % 3;
            e->BorderWidth = i % 2;
            e->HintergrundFarbe = RGB(i % 256, 128, 255 - i % 256);
            if (someTransparent && i % 4 == 3) {
                e->SetBisteTransparent(true);
                transparent.push_back(e.get());
            }
            elements.push_back(std::move(e));
        }
        parent.show();
    }
    bool application = (ensureApplication(), true);  // before the first widget
    QWidget parent;
    std::vector<std::unique_ptr<Element>> elements;
    std::vector<Element*> transparent;
};

// The parent with its elements rendered into a pixmap, again and again.
void RenderPanel(benchmark::State& state, int elements)
{
    Panel panel(elements);
    QPixmap target(kPanel);
    for (auto _ : state) {
        panel.parent.render(&target);
        benchmark::DoNotOptimize(target);
    }
}

void Paint500Elements(benchmark::State& state)
{
    RenderPanel(state, 500);
}
BENCHMARK(Paint500Elements)->Unit(benchmark::kMillisecond);

void Grab50TransparentOf200(benchmark::State& state)
{
    Panel panel(200, true);
    for (auto _ : state)
        for (Element* e : panel.transparent)
            e->GrabBackground();
    state.counters["transparent"] = double(panel.transparent.size());
}
BENCHMARK(Grab50TransparentOf200)->Unit(benchmark::kMillisecond);

void FloorRenderParent(benchmark::State& state)
{
    RenderPanel(state, 0);
}
BENCHMARK(FloorRenderParent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

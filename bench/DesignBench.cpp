// The design surface: one mouse-move step of dragging 20 selected elements
// over a design of 200 (the move and the repaint), beside the floor of
// moving 20 plain child widgets by the same offset and repainting; and a
// full transparency refresh of a page with 50 transparent elements, beside
// one plain render of the design.

#include "core/FrontPanelSeam.h"
#include "frontpanel/design/Design.h"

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
    static char name[] = "bench_design";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

class BenchElement final : public TPanelElement {
    QX_CLASS(BenchElement)

public:
    using TPanelElement::TPanelElement;
};

QRect placeOf(int i)
{
    return {10 + (i % 20) * 78, 10 + (i / 20) * 90, 70, 40};
}

// A shown design of `count` elements, every fourth transparent when asked.
struct Surface {
    explicit Surface(int count, bool someTransparent = false)
    {
        PanelElementClasses().Register<BenchElement>();
        GridSize = 1;
        design.resize(kPanel);
        for (int i = 0; i < count; ++i) {
            auto& e = dynamic_cast<BenchElement&>(design.AddElement(BenchElement::StaticClassName()));
            e.SetElementBounds(placeOf(i));
            e.BevelOuter = i % 3;
            e.BorderWidth = i % 2;
            e.BackgroundFollowsPanel = false;
            e.HintergrundFarbe = RGB(i % 256, 128, 255 - i % 256);
            e.SetBisteTransparent(someTransparent && i % 4 == 3);
        }
        design.show();
    }
    bool application = (ensureApplication(), true);  // before the first widget
    TPanelDesign design;
};

void DragStep20Of200(benchmark::State& state)
{
    Surface s(200);
    for (int i = 0; i < 20; ++i)
        s.design.SelectElement(i * 10);
    s.design.StartMove();
    int step = 1;
    for (auto _ : state) {
        s.design.MoveSelection(step, step);
        s.design.repaint();
        step = -step;
    }
    s.design.EndMove();
}
BENCHMARK(DragStep20Of200)->Unit(benchmark::kMicrosecond);

void FloorMove20PlainWidgets(benchmark::State& state)
{
    ensureApplication();
    QWidget parent;
    parent.resize(kPanel);
    std::vector<QWidget*> children;
    for (int i = 0; i < 200; ++i) {
        auto* w = new QWidget(&parent);
        w->setGeometry(placeOf(i));
        w->setAutoFillBackground(true);
        children.push_back(w);
    }
    parent.show();
    int step = 1;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            children[size_t(i * 10)]->move(children[size_t(i * 10)]->pos() + QPoint(step, step));
        parent.repaint();
        step = -step;
    }
}
BENCHMARK(FloorMove20PlainWidgets)->Unit(benchmark::kMicrosecond);

void RefreshTransparency50Of200(benchmark::State& state)
{
    Surface s(200, true);
    for (auto _ : state)
        s.design.RefreshTransparency();
}
BENCHMARK(RefreshTransparency50Of200)->Unit(benchmark::kMillisecond);

void FloorRenderDesign(benchmark::State& state)
{
    Surface s(200, true);
    QPixmap target(kPanel);
    for (auto _ : state) {
        s.design.render(&target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(FloorRenderDesign)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Painting a large board (5,000 components, 10,000 wire segments and their
// 10,000 pin stubs) the way the board widget does: all of it at a zoom that
// shows the whole circuit, a view of 1600 x 1000 pixels at the default zoom,
// and the small repaint after one component changed. Beside each, the floor:
// the same number of plain lines and rectangles drawn with QPainter alone.
// Also the mouse's work over that board (hit tests) and normalising all of
// its wires.

#include "core/Globals.h"
#include "core/Gradient_Fill.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Segment.h"
#include "tests/support/DemoCircuit.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {

constexpr int kBlocks = 1000;  // 5 components and 10 segments each

TPlatine& largeBoard()
{
    static TPlatine* board = [] {
        auto* b = new TPlatine;
        b->SetMode(TBoardMode::Select);
        BuildLargeCircuit(*b, kBlocks);
        return b;
    }();
    return *board;
}

QImage surface(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The painter as the widget sets it up for a pixel rectangle of the board.
void begin(QPainter& p, const QRect& area)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-area.topLeft());
    p.setClipRect(area);
}

// The large board at the zoom, and the pixels to paint: the area, or those
// of one gate in the middle of the board (as after a selection).
TPlatine& prepare(double zoom, QRect& area, bool oneComponent)
{
    TPlatine& board = largeBoard();
    board.SetZoom(zoom);
    if (oneComponent) {
        const TBauteil* gate = board.Object(board.ObjectCount() / 2);
        area = board.BoardToScreen(gate->GetBounds()).adjusted(-2, -2, 2, 2);
    }
    return board;
}

TRect boardArea(const TPlatine& board, const QRect& area)
{
    const QPoint a = board.ScreenToBoard(area.topLeft());
    const QPoint b = board.ScreenToBoard(area.bottomRight());
    return {a.x(), a.y(), b.x(), b.y()};
}

// The board's paint of one pixel rectangle, as the widget's back buffer gets it.
void paintBoard(benchmark::State& state, double zoom, QRect area, bool oneComponent)
{
    TPlatine& board = prepare(zoom, area, oneComponent);
    QImage img = surface(area.size());
    for (auto _ : state) {
        QPainter p(&img);
        begin(p, area);
        board.Paint(p, area);
    }
    int objects = 0;
    const TRect clip = boardArea(board, area);
    for (const auto& o : board.Objects())
        objects += o->GetBounds().Intersects(clip);
    state.counters["objects"] = objects;
    state.counters["pixels"] = double(area.width()) * area.height();
}

// The floor: per component its body rectangle and its pin lines, per
// segment one line, with the same pens and mapping, nothing else.
void paintFloor(benchmark::State& state, double zoom, QRect area, bool oneComponent)
{
    TPlatine& board = prepare(zoom, area, oneComponent);
    struct Rect {
        QRect body;
        std::vector<QLine> pins;
    };
    std::vector<Rect> rects;
    std::vector<QLine> lines;
    const TRect clip = boardArea(board, area);
    for (const auto& o : board.Objects()) {
        if (!o->GetBounds().Intersects(clip))
            continue;
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get())) {
            Rect r{c->Body().toQRect(), {}};
            for (const TBauteilPin& pin : c->Inputs())
                r.pins.emplace_back(pin.X, pin.Y, pin.X + 40, pin.Y);
            for (const TBauteilPin& pin : c->Outputs())
                r.pins.emplace_back(pin.X, pin.Y, pin.X - 40, pin.Y);
            rects.push_back(r);
        } else if (auto* s = dynamic_cast<TSegment*>(o.get()); s && !s->IsStub()) {
            lines.emplace_back(s->End1, s->End2);
        }
    }
    QImage img = surface(area.size());
    for (auto _ : state) {
        QPainter p(&img);
        begin(p, area);
        p.fillRect(area, Qt::white);
        p.setTransform(board.Mapping(), true);
        QPen pen(Qt::black, 3);
        for (const Rect& r : rects) {
            p.setPen(pen);
            p.setBrush(QColor(240, 240, 240));
            p.drawRect(r.body);
            for (const QLine& l : r.pins)
                p.drawLine(l);
        }
        p.setBrush(Qt::NoBrush);
        for (const QLine& l : lines)
            p.drawLine(l);
    }
    state.counters["objects"] = double(rects.size() + lines.size());
}

// The whole board at a zoom that shows it all (1.375: 1732 x 1732 pixels).
void FullBoard(benchmark::State& s) { paintBoard(s, 1.375, QRect(0, 0, 1732, 1732), false); }
void FullBoardFloor(benchmark::State& s) { paintFloor(s, 1.375, QRect(0, 0, 1732, 1732), false); }
// The same with plain bodies instead of gradients.
void FullBoardFlat(benchmark::State& s)
{
    GradientBodies = false;
    paintBoard(s, 1.375, QRect(0, 0, 1732, 1732), false);
    GradientBodies = true;
}
// A view of 1600 x 1000 pixels at the default zoom.
void View(benchmark::State& s) { paintBoard(s, 5, QRect(1200, 1200, 1600, 1000), false); }
void ViewFloor(benchmark::State& s) { paintFloor(s, 5, QRect(1200, 1200, 1600, 1000), false); }
// One component changed (selected, moved): its rectangle only.
void OneComponent(benchmark::State& s) { paintBoard(s, 5, {}, true); }
void OneComponentFloor(benchmark::State& s) { paintFloor(s, 5, {}, true); }
BENCHMARK(FullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(FullBoardFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(FullBoardFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(View)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(OneComponent)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneComponentFloor)->Unit(benchmark::kMicrosecond);

// A mouse movement in select mode: cursor shape (connection points and
// inversion spots) and the hint (hit tests of every object).
void MouseMoveOverBoard(benchmark::State& state)
{
    TPlatine& board = largeBoard();
    board.SetZoom(5);
    ComponentHintsOn = true;
    int i = 0;
    for (auto _ : state) {
        board.MouseMove({}, QPoint(1500 + (i % 200), 1500 + (i % 150)));
        ++i;
    }
    state.counters["objects"] = board.ObjectCount();
}
BENCHMARK(MouseMoveOverBoard)->Unit(benchmark::kMicrosecond);

// Normalising every wire of the board after a deletion or a move with
// rubber bands: on a board whose wires are in order, the cost of looking.
void NormalizeAllInOrder(benchmark::State& state)
{
    TPlatine& board = largeBoard();
    board.NormalizeAllWires();
    for (auto _ : state)
        board.NormalizeAllWires();
    state.counters["objects"] = board.ObjectCount();
}
BENCHMARK(NormalizeAllInOrder)->Unit(benchmark::kMillisecond);

// The same on a freshly built board whose 1000 pairs of collinear wires
// still have to be merged (as after reading an old file).
void NormalizeAllMerging(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<TPlatine>();
        BuildLargeCircuit(*board, kBlocks);
        state.ResumeTiming();
        board->NormalizeAllWires();
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(NormalizeAllMerging)->Unit(benchmark::kMillisecond)->Iterations(3);

// Taking the 5,000 components (with their stubs) and 10,000 segments onto
// a board, as the stream reader does.
void InsertLargeBoard(benchmark::State& state)
{
    for (auto _ : state) {
        auto board = std::make_unique<TPlatine>();
        BuildLargeCircuit(*board, kBlocks);
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(InsertLargeBoard)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same done the plain way: every pair compared, no index (the floor of
// one scan without any change).
void NormalizeScanFloor(benchmark::State& state)
{
    TPlatine& board = largeBoard();
    std::vector<std::pair<QPoint, QPoint>> segs;
    for (const auto& o : board.Objects())
        if (auto* s = dynamic_cast<TSegment*>(o.get()))
            segs.emplace_back(s->End1, s->End2);
    for (auto _ : state) {
        // What a hash of the end points costs: one insert per end.
        std::unordered_map<std::uint64_t, int> ends;
        ends.reserve(segs.size() * 2);
        for (const auto& [a, b] : segs) {
            ++ends[(std::uint64_t(std::uint32_t(a.x())) << 32) | std::uint32_t(a.y())];
            ++ends[(std::uint64_t(std::uint32_t(b.x())) << 32) | std::uint32_t(b.y())];
        }
        benchmark::DoNotOptimize(ends);
    }
    state.counters["segments"] = double(segs.size());
}
BENCHMARK(NormalizeScanFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

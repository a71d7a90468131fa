// The simulation engine on boards of real digital gates wired in chains:
//  - Step/N: TPlatine::SimulationStep on a prepared board of N gates
//    (AND, OR, NAND, NOR, EXOR and inverter in turn; each gate's inputs
//    on the previous gate's output, rows of 50 gates), beside StepFloor/N,
//    the same logic hand-written over flat arrays. items_per_second is
//    steps per second, components_per_second N times that (its inverse is
//    the time per component).
//  - Prepare/S: TPlatine::PrepareSimulation of such a board with about S
//    segments (stubs included; "segments" gives the exact count; 80,000 is
//    a board of 10,000 gates), flat and with the chains inside macros
//    (PrepareMacros/S, each macro fed through its pin 1 by the one before);
//    ClassicPrepare/S is the flood fill over
//    every pair of segments that the engine's preparation replaces (the
//    tests' yardstick), for comparison.

#include "components/digital/BT_Inverter.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "tests/core/NetReference.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRow = 50;       // gates per chain
constexpr int kPitchX = 240;   // board units between gates of a row
constexpr int kPitchY = 200;   // between rows

std::unique_ptr<TIOBauteil> makeGate(int i)
{
    switch (i % 6) {
    case 0: return std::make_unique<TBTAnd>();
    case 1: return std::make_unique<TBTOr>();
    case 2: return std::make_unique<TBTNand>();
    case 3: return std::make_unique<TBTNor>();
    case 4: return std::make_unique<TBTExor>();
    default: return std::make_unique<TBTInverter>();
    }
}

// A wire from an output to an input through a corner halfway between them.
void wire(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to)
{
    const int mid = (from.X + to.X) / 2;
    board.AddWire(QPoint(from.X, from.Y), QPoint(mid, from.Y));
    board.AddWire(QPoint(mid, from.Y), QPoint(mid, to.Y));
    board.AddWire(QPoint(mid, to.Y), QPoint(to.X, to.Y));
}

// `gates` gates in chains of kRow on the board, starting at row `row`.
// Returns the first and the last gate.
std::pair<TIOBauteil*, TIOBauteil*> addChains(TPlatine& board, int gates, int row = 0)
{
    TIOBauteil* first = nullptr;
    TIOBauteil* previous = nullptr;
    for (int i = 0; i < gates; ++i) {
        auto g = makeGate(i);
        g->X = 100 + (i % kRow) * kPitchX;
        g->Y = 100 + (row + i / kRow) * kPitchY;
        g->LayoutPins();
        TIOBauteil& gate = board.Insert(std::move(g));
        if (previous && i % kRow != 0)
            for (TBauteilPin& in : gate.Inputs())
                wire(board, previous->Output(0), in);
        if (!first)
            first = &gate;
        previous = &gate;
    }
    return {first, previous};
}

int segmentCount(const TPlatine& board)
{
    int n = 0;
    for (const auto& o : board.Objects()) {
        if (dynamic_cast<const TSegment*>(o.get()))
            ++n;
        else if (auto* c = dynamic_cast<const TIOBauteil*>(o.get()); c && c->InnerBoard())
            n += segmentCount(*c->InnerBoard());
    }
    return n;
}

// A gate with its two inputs and its output takes 3 stubs and 3 wires per
// input: about 8 segments.
int gatesFor(int segments)
{
    return std::max(1, segments / 8);
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_engine";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// ------------------------------------------------------------------ step

// Steps per second, and components per second for a board of n.
void countSteps(benchmark::State& state, int n)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["components_per_second"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate);
}

void Step(benchmark::State& state)
{
    ensureApplication();
    const int n = int(state.range(0));
    TPlatine board;
    addChains(board, n);
    board.PrepareSimulation();
    for (auto _ : state) {
        board.SimulationStep();
        benchmark::ClobberMemory();
    }
    countSteps(state, n);
}
BENCHMARK(Step)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// The floor: the same gates as an operation code and the index of the
// gate feeding them, the nets as a flat array of extended values.
void StepFloor(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<std::uint8_t> op(static_cast<size_t>(n));
    std::vector<int> src(static_cast<size_t>(n));
    std::vector<Extended> net(size_t(n), 0.0L);
    for (int i = 0; i < n; ++i) {
        op[size_t(i)] = std::uint8_t(i % 6);
        src[size_t(i)] = i % kRow ? i - 1 : -1;
    }
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const int s = src[size_t(i)];
            const bool a = s < 0 || net[size_t(s)] >= 2.5L;  // both inputs on one net
            bool q;
            switch (op[size_t(i)]) {
            case 0: q = a; break;         // AND
            case 1: q = a; break;         // OR
            case 2: q = !a; break;        // NAND
            case 3: q = !a; break;        // NOR
            case 4: q = false; break;     // EXOR of equal inputs
            default: q = !a; break;       // inverter
            }
            net[size_t(i)] = q ? 5.0L : 0.0L;
        }
        benchmark::ClobberMemory();
    }
    countSteps(state, n);
}
BENCHMARK(StepFloor)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// ----------------------------------------------------------- preparation

void Prepare(benchmark::State& state)
{
    ensureApplication();
    TPlatine board;
    addChains(board, gatesFor(int(state.range(0))));
    for (auto _ : state)
        board.PrepareSimulation();
    state.counters["segments"] = segmentCount(board);
    state.counters["nets"] = board.NetCount();
}
BENCHMARK(Prepare)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(50000)->Arg(80000)->Unit(benchmark::kMillisecond);

void PrepareMacros(benchmark::State& state)
{
    ensureApplication();
    TPlatine board;
    const int gates = gatesFor(int(state.range(0)));
    TMakro* previous = nullptr;
    for (int made = 0, k = 0; made < gates; made += kRow, ++k) {
        auto m = std::make_unique<TMakro>();
        TPlatine& inner = m->CreateInnerBoard(board);
        auto in = std::make_unique<TBTPin>();
        in->X = 0;
        in->Y = 100;
        in->LayoutPins();
        TBTPin& pin1 = inner.Insert(std::move(in));
        auto out = std::make_unique<TBTPin>();
        out->X = 100 + kRow * kPitchX;
        out->Y = 100;
        out->LayoutPins();
        TBTPin& pin2 = inner.Insert(std::move(out));
        auto [first, last] = addChains(inner, std::min(kRow, gates - made), 1);
        for (TBauteilPin& p : first->Inputs())
            wire(inner, pin1.Input(0), p);
        wire(inner, last->Output(0), pin2.Input(0));
        m->EnsurePanelDesign(&board);
        m->SyncPinsWithInnerBoard();
        m->X = 300 * (k % 60);
        m->Y = 300 * (k / 60);
        m->LayoutPins();
        TMakro& macro = board.Insert(std::move(m));
        if (previous)
            wire(board, previous->Output(0), macro.Input(0));
        previous = &macro;
    }
    for (auto _ : state)
        board.PrepareSimulation();
    state.counters["segments"] = segmentCount(board);
    state.counters["nets"] = board.NetCount();
}
BENCHMARK(PrepareMacros)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void ClassicPrepare(benchmark::State& state)
{
    ensureApplication();
    TPlatine board;
    addChains(board, gatesFor(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferencePreparation(board));
    state.counters["segments"] = segmentCount(board);
}
BENCHMARK(ClassicPrepare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

// The simulation engine on boards of real digital gates (AND, OR, NAND,
// NOR, EXOR and inverter in turn):
//  - Step/N: TPlatine::SimulationStep on a prepared board of N gates wired
//    in chains (each gate's inputs on the previous gate's output, rows of
//    50 gates), beside StepFloor/N, the same logic hand-written over flat
//    arrays: per gate an operation code and the index of the net of each
//    input, the nets as extended values, every input read and tested as
//    the engine does (unconnected reads high), the output written as 5.0
//    or 0.0. No virtual call, no pointer chase.
//  - StepRandom/N and StepRandomFloor/N: the same with every input on the
//    output of a gate picked at random (fixed seed), so that sources lie
//    anywhere in memory and levels keep changing.
//  items_per_second is steps per second, components_per_second N times
//  that (its inverse is the time per component). Boards are built once per
//  size and kept for the repetitions.
//  - Prepare/S: TPlatine::PrepareSimulation of such a board with about S
//    segments (stubs included; "segments" gives the exact count; 80,000 is
//    a board of 10,000 gates), flat and with the chains inside macros
//    (PrepareMacros/S, each macro fed through its pin 1 by the one before);
//    ClassicPrepare/S is the flood fill over
//    every pair of segments that the engine's preparation replaces (the
//    tests' yardstick), for comparison.

#include "bench/GateMix.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "tests/core/NetReference.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRow = 50;       // gates per chain
constexpr int kPitchX = 240;   // board units between gates of a row
constexpr int kPitchY = 200;   // between rows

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

// The inputs of gate i on the outputs of the gates src[i][k] (-1: open):
// the chains, or every input on a gate picked at random.
std::vector<std::vector<int>> wiring(int n, bool random)
{
    std::mt19937 rng(12345);
    std::vector<std::vector<int>> src(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int inputs = i % 6 == 5 ? 1 : 2;
        for (int k = 0; k < inputs; ++k)
            src[size_t(i)].push_back(random ? int(rng() % unsigned(n)) : (i % kRow ? i - 1 : -1));
    }
    return src;
}

// A prepared board of n gates with that wiring, built once per size. Each
// wire runs through a vertical lane of its own, so that wires meet only at
// the pins they join.
TPlatine& preparedBoard(int n, bool random)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<TPlatine>> boards;
    std::unique_ptr<TPlatine>& board = boards[{n, random}];
    if (board)
        return *board;
    ensureApplication();
    board = std::make_unique<TPlatine>();
    const std::vector<std::vector<int>> src = wiring(n, random);
    std::vector<TIOBauteil*> gates;
    for (int i = 0; i < n; ++i) {
        auto g = makeGate(i);
        g->X = 100 + (i % kRow) * kPitchX;
        g->Y = 100 + (i / kRow) * kPitchY;
        g->LayoutPins();
        gates.push_back(&board->Insert(std::move(g)));
    }
    int lane = 2 * kRow * kPitchX;
    for (int i = 0; i < n; ++i) {
        for (size_t k = 0; k < src[size_t(i)].size(); ++k) {
            const int s = src[size_t(i)][k];
            if (s < 0)
                continue;
            const TBauteilPin& from = gates[size_t(s)]->Output(0);
            const TBauteilPin& to = gates[size_t(i)]->Input(int(k));
            lane += 2;
            board->AddWire(QPoint(from.X, from.Y), QPoint(lane, from.Y));
            board->AddWire(QPoint(lane, std::min(from.Y, to.Y)), QPoint(lane, std::max(from.Y, to.Y)));
            board->AddWire(QPoint(lane, to.Y), QPoint(to.X, to.Y));
        }
    }
    board->PrepareSimulation();
    return *board;
}

void stepBoard(benchmark::State& state, bool random)
{
    const int n = int(state.range(0));
    TPlatine& board = preparedBoard(n, random);
    for (auto _ : state) {
        board.SimulationStep();
        benchmark::ClobberMemory();
    }
    countSteps(state, n);
}

// The floor: per gate its operation and the nets of its inputs (-1 open),
// the nets as one flat array of extended values, indexed by gate.
void stepFloor(benchmark::State& state, bool random)
{
    const int n = int(state.range(0));
    const std::vector<std::vector<int>> src = wiring(n, random);
    const size_t count = static_cast<size_t>(n);
    std::vector<std::uint8_t> op(count);
    std::vector<int> in0(count), in1(count);
    std::vector<Extended> net(count, 0.0L);
    for (int i = 0; i < n; ++i) {
        op[size_t(i)] = std::uint8_t(i % 6);
        in0[size_t(i)] = src[size_t(i)][0];
        in1[size_t(i)] = src[size_t(i)].size() > 1 ? src[size_t(i)][1] : -1;
    }
    auto high = [&net](int s) { return s < 0 || net[size_t(s)] >= 2.5L; };
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const bool a = high(in0[size_t(i)]);
            bool q;
            switch (op[size_t(i)]) {
            case 0: q = a && high(in1[size_t(i)]); break;    // AND
            case 1: q = a || high(in1[size_t(i)]); break;    // OR
            case 2: q = !(a && high(in1[size_t(i)])); break; // NAND
            case 3: q = !(a || high(in1[size_t(i)])); break; // NOR
            case 4: q = a != high(in1[size_t(i)]); break;    // EXOR
            default: q = !a; break;                          // inverter
            }
            net[size_t(i)] = q ? 5.0L : 0.0L;
        }
        benchmark::ClobberMemory();
    }
    countSteps(state, n);
}

void Step(benchmark::State& state) { stepBoard(state, false); }
void StepFloor(benchmark::State& state) { stepFloor(state, false); }
void StepRandom(benchmark::State& state) { stepBoard(state, true); }
void StepRandomFloor(benchmark::State& state) { stepFloor(state, true); }
BENCHMARK(Step)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(StepFloor)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(StepRandom)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(StepRandomFloor)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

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

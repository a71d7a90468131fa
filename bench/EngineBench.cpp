// The simulation engine on boards of real digital gates (AND, OR, NAND,
// NOR, EXOR and inverter in turn):
//  - Step/N: TPlatine::SimulationStep on a prepared board of N gates wired
//    in chains (each gate's inputs on the previous gate's output, chains
//    of 50 gates side by side in rows), beside StepFloor/N, the same logic
//    hand-written over flat arrays: per gate an operation code and the
//    index of the net of each input, the nets as extended values, every
//    input read and tested as the engine does (unconnected reads high),
//    the output written as 5.0 or 0.0. No virtual call, no pointer chase.
//    Before it is timed, the floor is checked against the engine: from the
//    engine's outputs, a few steps of each give the same outputs.
//  - StepRandom/N and StepRandomFloor/N: the same with every input on the
//    output of a gate picked at random (fixed seed), so that sources lie
//    anywhere in memory and levels keep changing. Its board stops at
//    10,000 gates: every wire runs through a vertical lane of its own and
//    every pin needs a height of its own in its row (below), and the
//    stored range holds no more of either.
//  items_per_second is steps per second, components_per_second N times
//  that (its inverse is the time per component). Boards are built once per
//  size and kept for the repetitions.
//  - WiredNet/N: one step of a board of N inverters whose outputs are all
//    wired together (one net that all of them drive), beside WiredNetFloor/N,
//    the same inverters each on a net of its own; "prepare_bytes" is what
//    the preparation keeps allocated.
//  - Prepare/S: TPlatine::PrepareSimulation of such a board with about S
//    segments (stubs included; "segments" gives the exact count; 80,000 is
//    a board of 10,000 gates), flat and with the chains inside macros
//    (PrepareMacros/S, each macro fed through its pin 1 by the one before);
//    ClassicPrepare/S is the flood fill over
//    every pair of segments that the engine's preparation replaces (the
//    tests' yardstick), for comparison.
//
// Every board lies inside the stored range (an object beyond it would be
// moved when inserted), and every bench checks its circuit after the
// preparation, before it times anything: the components it built and the
// output that drives each gate input (CheckPreparedGates). A board that is
// not the circuit it describes is refused.

#include "bench/GateMix.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "tests/core/NetReference.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRow = 50;       // gates per chain
constexpr int kPitchX = 240;   // board units between gates of a row
constexpr int kPitchY = 200;   // between rows

// The stored range less a margin: where every bench board lies.
constexpr int kFirst = -kMaxStoredCoordinate + 1000;
constexpr int kSpan = 2 * kMaxStoredCoordinate - 2000;

// A wire from an output to an input through a corner halfway between them.
void wire(TPlatine& board, const TBauteilPin& from, const TBauteilPin& to)
{
    const int mid = (from.X + to.X) / 2;
    board.AddWire(QPoint(from.X, from.Y), QPoint(mid, from.Y));
    board.AddWire(QPoint(mid, from.Y), QPoint(mid, to.Y));
    board.AddWire(QPoint(mid, to.Y), QPoint(to.X, to.Y));
}

// Where gate i of the chains stands: chains of kRow gates side by side in
// rows kPitchY apart, from row `row` on.
QPoint chainPlace(int i, int row = 0)
{
    const int block = (kRow + 2) * kPitchX;
    const int perRow = kSpan / block;
    const int chain = i / kRow;
    return {kFirst + (chain % perRow) * block + (i % kRow) * kPitchX, kFirst + (row + chain / perRow) * kPitchY};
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

// `gates` gates in chains of kRow on the board from row `row` on, each
// input on the output of the gate before it in its chain.
std::vector<TIOBauteil*> addChains(TPlatine& board, int gates, int row = 0)
{
    std::vector<TIOBauteil*> made;
    for (int i = 0; i < gates; ++i) {
        auto g = makeGate(i);
        const QPoint at = chainPlace(i, row);
        g->X = at.x();
        g->Y = at.y();
        g->LayoutPins();
        TIOBauteil& gate = board.Insert(std::move(g));
        if (i % kRow != 0)
            for (TBauteilPin& in : gate.Inputs())
                wire(board, made.back()->Output(0), in);
        made.push_back(&gate);
    }
    return made;
}

// The board prepared; false (and the bench refused) when it is not the
// circuit described.
bool prepareChecked(benchmark::State& state, TPlatine& board, int components, const std::vector<TIOBauteil*>& gates,
                    const std::vector<std::vector<int>>& src)
{
    board.PrepareSimulation();
    const std::string fault = CheckPreparedGates(board, components, gates, src);
    if (fault.empty())
        return true;
    state.SkipWithError(("not the circuit described: " + fault).c_str());
    return false;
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

// Random wiring: gates in rows of kColumns, each gate one unit lower than
// the one to its left, so that (pins lying 20 units apart) no two pins of
// a row share a height. Every wire leaves its output to the right at the
// output's height, runs down or up a vertical lane of its own right of
// all the gates and comes back left to its input at the input's height:
// it passes the other pins of both rows at other heights, and no end of
// another wire lies on it.
constexpr int kColumns = 19;
constexpr int kLaneGap = 2;

QPoint randomPlace(int i)
{
    const int column = i % kColumns;
    return {kFirst + column * kPitchX, kFirst + (i / kColumns) * kPitchY + column};
}

struct PreparedBoard {
    std::unique_ptr<TPlatine> Board;
    std::vector<TIOBauteil*> Gates;
    std::string Fault;  // empty: the circuit described
};

// A prepared board of n gates with that wiring, built once per size.
const PreparedBoard& preparedBoard(int n, bool random)
{
    static std::map<std::pair<int, bool>, PreparedBoard> boards;
    PreparedBoard& made = boards[{n, random}];
    if (made.Board)
        return made;
    ensureApplication();
    made.Board = std::make_unique<TPlatine>();
    TPlatine& board = *made.Board;
    const std::vector<std::vector<int>> src = wiring(n, random);
    std::vector<TIOBauteil*>& gates = made.Gates;
    if (!random) {
        gates = addChains(board, n);
    } else {
        for (int i = 0; i < n; ++i) {
            auto g = makeGate(i);
            const QPoint at = randomPlace(i);
            g->X = at.x();
            g->Y = at.y();
            g->LayoutPins();
            gates.push_back(&board.Insert(std::move(g)));
        }
        int lane = kFirst + (kColumns + 2) * kPitchX;
        for (int i = 0; i < n; ++i) {
            for (size_t k = 0; k < src[size_t(i)].size(); ++k) {
                const int s = src[size_t(i)][k];
                const TBauteilPin& from = gates[size_t(s)]->Output(0);
                const TBauteilPin& to = gates[size_t(i)]->Input(int(k));
                lane += kLaneGap;
                board.AddWire(QPoint(from.X, from.Y), QPoint(lane, from.Y));
                board.AddWire(QPoint(lane, std::min(from.Y, to.Y)), QPoint(lane, std::max(from.Y, to.Y)));
                board.AddWire(QPoint(to.X, to.Y), QPoint(lane, to.Y));
            }
        }
    }
    board.PrepareSimulation();
    made.Fault = CheckPreparedGates(board, n, gates, src);
    return made;
}

void stepBoard(benchmark::State& state, bool random)
{
    const int n = int(state.range(0));
    const PreparedBoard& made = preparedBoard(n, random);
    if (!made.Fault.empty()) {
        state.SkipWithError(("not the circuit described: " + made.Fault).c_str());
        return;
    }
    TPlatine& board = *made.Board;
    for (auto _ : state) {
        board.SimulationStep();
        benchmark::ClobberMemory();
    }
    countSteps(state, n);
}

// The floor: per gate its operation and the nets of its inputs (-1 open),
// the nets as one flat array of extended values, indexed by gate. It leaves
// out what these boards do not use: inverted pins, gates of more than two
// inputs, outputs wired together, other components.
struct FloorBoard {
    std::vector<std::uint8_t> Op;
    std::vector<int> In0, In1;
    std::vector<Extended> Net;

    explicit FloorBoard(const std::vector<std::vector<int>>& src)
        : Op(src.size()), In0(src.size()), In1(src.size()), Net(src.size(), 0.0L)
    {
        for (size_t i = 0; i < src.size(); ++i) {
            Op[i] = std::uint8_t(i % 6);
            In0[i] = src[i][0];
            In1[i] = src[i].size() > 1 ? src[i][1] : -1;
        }
    }

    void step()
    {
        auto high = [this](int s) { return s < 0 || Net[size_t(s)] >= 2.5L; };
        for (size_t i = 0, n = Op.size(); i < n; ++i) {
            const bool a = high(In0[i]);
            bool q;
            switch (Op[i]) {
            case 0: q = a && high(In1[i]); break;    // AND
            case 1: q = a || high(In1[i]); break;    // OR
            case 2: q = !(a && high(In1[i])); break; // NAND
            case 3: q = !(a || high(In1[i])); break; // NOR
            case 4: q = a != high(In1[i]); break;    // EXOR
            default: q = !a; break;                  // inverter
            }
            Net[i] = q ? 5.0L : 0.0L;
        }
    }
};

// Empty when the floor computes what the engine computes on the same board:
// from the engine's outputs, a few steps of each give the same outputs.
std::string floorMatchesEngine(FloorBoard& floor, const PreparedBoard& made)
{
    for (size_t i = 0; i < made.Gates.size(); ++i)
        floor.Net[i] = made.Gates[i]->Output(0).Value;
    for (int step = 1; step <= 3; ++step) {
        made.Board->SimulationStep();
        floor.step();
        for (size_t i = 0; i < made.Gates.size(); ++i)
            if (floor.Net[i] != Extended(made.Gates[i]->Output(0).Value))
                return "the floor computes another value than the engine for gate " + std::to_string(i) +
                       " in step " + std::to_string(step);
    }
    return {};
}

void stepFloor(benchmark::State& state, bool random)
{
    const int n = int(state.range(0));
    const PreparedBoard& made = preparedBoard(n, random);
    FloorBoard floor(wiring(n, random));
    std::string fault = made.Fault.empty() ? floorMatchesEngine(floor, made) : made.Fault;
    if (!fault.empty()) {
        state.SkipWithError(("not the engine's work: " + fault).c_str());
        return;
    }
    for (auto _ : state) {
        floor.step();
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
BENCHMARK(StepRandom)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(StepRandomFloor)->Arg(100)->Arg(1000)->Arg(10000);

// ------------------------------------------------------------ wired net

// n inverters in one column 40 units apart, their inputs open; `wired`:
// a wire from each output to the next.
void stepInverters(benchmark::State& state, bool wired)
{
    ensureApplication();
    const int n = int(state.range(0));
    TPlatine board;
    std::vector<TIOBauteil*> gates;
    for (int i = 0; i < n; ++i) {
        auto g = std::make_unique<TBTInverter>();
        g->X = kFirst;
        g->Y = kFirst + 40 * i;
        g->LayoutPins();
        gates.push_back(&board.Insert(std::move(g)));
    }
    if (wired) {
        for (size_t i = 1; i < gates.size(); ++i) {
            const TBauteilPin& from = gates[i - 1]->Output(0);
            const TBauteilPin& to = gates[i]->Output(0);
            board.AddWire(QPoint(from.X, from.Y), QPoint(to.X, to.Y));
        }
    }
    const size_t before = mallinfo2().uordblks;
    board.PrepareSimulation();
    const size_t after = mallinfo2().uordblks;
    int shared = 0;
    for (const TIOBauteil* g : gates)
        shared += g->Output(0).Wired && g->Output(0).Wired->Size() == n;
    if (shared != (wired ? n : 0)) {
        state.SkipWithError("not the circuit described: the outputs do not share one net as built");
        return;
    }
    for (auto _ : state) {
        board.SimulationStep();
        benchmark::ClobberMemory();
    }
    countSteps(state, n);
    state.counters["prepare_bytes"] = double(after > before ? after - before : 0);
    board.StopAll();
}

void WiredNet(benchmark::State& state) { stepInverters(state, true); }
void WiredNetFloor(benchmark::State& state) { stepInverters(state, false); }
BENCHMARK(WiredNet)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WiredNetFloor)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// ----------------------------------------------------------- preparation

// The chains' own wiring: each gate's inputs on the gate before it.
std::vector<std::vector<int>> chainWiring(const std::vector<TIOBauteil*>& gates)
{
    std::vector<std::vector<int>> src(gates.size());
    for (size_t i = 0; i < gates.size(); ++i)
        src[i].assign(size_t(gates[i]->InputCount()), i % kRow ? int(i) - 1 : -1);
    return src;
}

void Prepare(benchmark::State& state)
{
    ensureApplication();
    TPlatine board;
    const std::vector<TIOBauteil*> gates = addChains(board, gatesFor(int(state.range(0))));
    if (!prepareChecked(state, board, int(gates.size()), gates, chainWiring(gates)))
        return;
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
    // The gates of each macro with their wiring, checked after the
    // preparation (the first gate of each is fed from outside the macro).
    std::vector<std::pair<TPlatine*, std::vector<TIOBauteil*>>> inners;
    for (int made = 0, k = 0; made < gates; made += kRow, ++k) {
        auto m = std::make_unique<TMakro>();
        TPlatine& inner = m->CreateInnerBoard(board);
        auto in = std::make_unique<TBTPin>();
        in->X = kFirst;
        in->Y = kFirst + 100;
        in->LayoutPins();
        TBTPin& pin1 = inner.Insert(std::move(in));
        std::vector<TIOBauteil*> chain = addChains(inner, std::min(kRow, gates - made), 1);
        auto out = std::make_unique<TBTPin>();
        out->X = chainPlace(kRow).x() + kPitchX;
        out->Y = kFirst + 100;
        out->LayoutPins();
        TBTPin& pin2 = inner.Insert(std::move(out));
        for (TBauteilPin& p : chain.front()->Inputs())
            wire(inner, pin1.Input(0), p);
        wire(inner, chain.back()->Output(0), pin2.Input(0));
        m->EnsurePanelDesign(&board);
        m->SyncPinsWithInnerBoard();
        m->X = 300 * (k % 60);
        m->Y = 300 * (k / 60);
        m->LayoutPins();
        TMakro& macro = board.Insert(std::move(m));
        if (previous)
            wire(board, previous->Output(0), macro.Input(0));
        previous = &macro;
        inners.emplace_back(&inner, std::move(chain));
    }
    board.PrepareSimulation();
    for (auto& [inner, chain] : inners) {
        std::vector<std::vector<int>> src = chainWiring(chain);
        // The first gate's inputs are driven from outside: not checked.
        src.front().clear();
        const std::string fault = CheckPreparedGates(*inner, int(chain.size()) + 2, chain, src);
        if (!fault.empty()) {
            state.SkipWithError(("not the circuit described: " + fault).c_str());
            return;
        }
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
    const std::vector<TIOBauteil*> gates = addChains(board, gatesFor(int(state.range(0))));
    if (!prepareChecked(state, board, int(gates.size()), gates, chainWiring(gates)))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferencePreparation(board));
    state.counters["segments"] = segmentCount(board);
}
BENCHMARK(ClassicPrepare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();

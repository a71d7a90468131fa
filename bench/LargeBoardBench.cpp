// Large boards of AND gates (5,000, 20,000 and 40,000): building them by
// insertion, loading them as a project, and rejecting the project when its
// file is cut to 90 % of its bytes ("The file is incomplete ..."), the time
// to the error beside the time to read the intact file. Per component, so
// that linear growth shows as flat figures.
// DrawWire/N: drawing one wire with the wire tool's operation
// (TPlatine::AddDrawnWire: the wire is joined to what it touches, merged
// and split) on a board of N such gates (1,000, 5,000, 20,000), from a
// gate's output down by 40 units, where it meets the wire to the
// neighbour; beside DrawWireFloor, the same on a board of 10 gates.
//
// The gates stand in a square grid 300 board units apart, each with its
// two inputs wired to the output of its left neighbour (the first of each
// row open). The board built is checked once, prepared, before anything is
// timed: a board that is not that circuit is refused.

#include "app/Families.h"
#include "bench/GateMix.h"
#include "components/digital/Bt_And.h"
#include "core/ClassRegistry.h"
#include "core/FrontPanelSeam.h"
#include "core/PanelRecord.h"
#include "core/ProjectFile.h"
#include "core/Schaltung.h"
#include "core/Stream.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>

namespace {

constexpr int kPitch = 300;

int perRow(int gates)
{
    return int(std::ceil(std::sqrt(double(gates))));
}

// The gates in the grid with their wires; returns them.
std::vector<TIOBauteil*> buildGates(TPlatine& board, int gates)
{
    const int row = perRow(gates);
    std::vector<TIOBauteil*> made;
    for (int i = 0; i < gates; ++i) {
        auto g = std::make_unique<TBTAnd>();
        g->X = 100 + (i % row) * kPitch;
        g->Y = 100 + (i / row) * kPitch;
        g->LayoutPins();
        TIOBauteil& gate = board.Insert(std::move(g));
        if (i % row != 0) {
            // Through a corner halfway between the neighbours.
            const TBauteilPin& from = made.back()->Output(0);
            const int mid = (from.X + gate.Input(0).X) / 2;
            board.AddWire(QPoint(from.X, from.Y), QPoint(mid, from.Y));
            for (const TBauteilPin& to : gate.Inputs()) {
                board.AddWire(QPoint(mid, std::min(from.Y, to.Y)), QPoint(mid, std::max(from.Y, to.Y)));
                board.AddWire(QPoint(mid, to.Y), QPoint(to.X, to.Y));
            }
        }
        made.push_back(&gate);
    }
    return made;
}

// What a board of that many gates is not, prepared; empty when it is
// the circuit described.
const std::string& faultOf(int gates)
{
    static std::map<int, std::string> checked;
    auto it = checked.find(gates);
    if (it == checked.end()) {
        TPlatine board;
        const std::vector<TIOBauteil*> made = buildGates(board, gates);
        std::vector<std::vector<int>> src(made.size());
        for (size_t i = 0; i < made.size(); ++i)
            src[i].assign(2, i % size_t(perRow(gates)) ? int(i) - 1 : -1);
        board.PrepareSimulation();
        it = checked.emplace(gates, CheckPreparedGates(board, gates, made, src)).first;
        board.StopAll();
    }
    return it->second;
}

bool refused(benchmark::State& state, int gates)
{
    const std::string& fault = faultOf(gates);
    if (fault.empty())
        return false;
    state.SkipWithError(("not the circuit described: " + fault).c_str());
    return true;
}

const QByteArray& projectOf(int gates)
{
    static std::map<int, QByteArray> made;
    auto it = made.find(gates);
    if (it == made.end()) {
        TPlatine board;
        buildGates(board, gates);
        std::unique_ptr<TDesign> design = CreateDesign();
        const TPanelWindowRecord record = TPanelWindowRecord::ForNewProject();
        it = made.emplace(gates, WriteProjectStream({board, *design, record})).first;
    }
    return it->second;
}

void perComponent(benchmark::State& state, int gates)
{
    state.counters["components"] = gates;
    state.counters["ns_per_component"] =
        benchmark::Counter(double(gates) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// Building the board gate by gate (each numbered as it comes). The boards
// are freed after the measurement: allocating among the pieces of a board
// just freed costs glibc's allocator more than the insertion itself.
void Insert(benchmark::State& state)
{
    const int gates = int(state.range(0));
    if (refused(state, gates))
        return;
    std::vector<std::unique_ptr<TPlatine>> built;
    for (auto _ : state) {
        built.push_back(std::make_unique<TPlatine>());
        buildGates(*built.back(), gates);
    }
    perComponent(state, gates);
}

// Reading the project into a fresh board (and freeing it).
void Load(benchmark::State& state)
{
    const int gates = int(state.range(0));
    if (refused(state, gates))
        return;
    const QByteArray& bytes = projectOf(gates);
    TProjectReader reader;
    int objects = 0;
    for (auto _ : state) {
        TProjectContents contents = reader.Read(bytes);
        objects = contents.Board->ObjectCount();
    }
    perComponent(state, gates);
    state.counters["objects"] = objects;
}

// The same project cut to 90 % of its bytes: the time until the error.
void RejectCut(benchmark::State& state)
{
    const int gates = int(state.range(0));
    if (refused(state, gates))
        return;
    const QByteArray bytes = projectOf(gates).left(projectOf(gates).size() * 9 / 10);
    TProjectReader reader;
    int errors = 0;
    for (auto _ : state) {
        try {
            reader.Read(bytes);
        } catch (const StreamError&) {
            ++errors;
        }
    }
    if (errors != state.iterations())
        state.SkipWithError("the cut project was read");
    perComponent(state, gates);
}

// One wire drawn per repetition, at another gate each time.
void drawWires(benchmark::State& state, int gates)
{
    if (refused(state, gates))
        return;
    TPlatine board;
    const std::vector<TIOBauteil*> made = buildGates(board, gates);
    // The index is built once, as the first paint would.
    board.ObjectsIn(TRect{0, 0, 10, 10});
    size_t next = 0;
    for (auto _ : state) {
        const TBauteilPin& out = made[(next * 7919) % made.size()]->Output(0);
        ++next;
        board.AddDrawnWire(QPoint(out.X, out.Y), QPoint(out.X, out.Y + 40));
    }
    state.counters["gates"] = gates;
}

void DrawWire(benchmark::State& state) { drawWires(state, int(state.range(0))); }
void DrawWireFloor(benchmark::State& state) { drawWires(state, 10); }
BENCHMARK(DrawWire)->Arg(1000)->Arg(5000)->Arg(20000)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawWireFloor)->Iterations(400)->Unit(benchmark::kMicrosecond);

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(Insert)->Apply(sizes);
BENCHMARK(Load)->Apply(sizes);
BENCHMARK(RejectCut)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFamilies(BoardObjectClasses());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

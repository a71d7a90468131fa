// Large boards of AND gates (5,000, 20,000 and 40,000): building them by
// insertion, loading them as a project, and rejecting the project when its
// file is cut to 90 % of its bytes ("The file is incomplete ..."), the time
// to the error beside the time to read the intact file. Per component, so
// that linear growth shows as flat figures.
//
// The gates stand in a square grid over the board, 100 board units apart,
// each with its two inputs wired to the output of its left neighbour.

#include "app/Families.h"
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

namespace {

// Gates at (x, y) of a square grid covering the board.
void buildGates(TPlatine& board, int gates)
{
    const int perRow = int(std::ceil(std::sqrt(double(gates))));
    const int pitch = std::max(100, (kBoardSize - 400) / perRow);
    for (int i = 0; i < gates; ++i) {
        auto gate = std::make_unique<TBTAnd>();
        gate->X = 100 + (i % perRow) * pitch;
        gate->Y = 100 + (i / perRow) * pitch;
        gate->LayoutPins();
        board.Insert(std::move(gate));
    }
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

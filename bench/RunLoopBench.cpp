// The real fast loop: a board of 10 gates (a chain of AND, OR, NAND, NOR,
// EXOR and inverter) run by TRunController in fast mode under the Qt event
// loop with the real clock, for 300 ms per iteration.
//  - FastLoop: items_per_second is steps per second, as the status label
//    would show it.
//  - BareStep: the controller's own step (board step and live-display
//    check) called in a plain loop.
// The loop's own share per step is 1/FastLoop - 1/BareStep. The event
// dispatcher is chosen as the program chooses it (Qt's own); run with
// QT_NO_GLIB set empty in the environment ("QT_NO_GLIB= bench_runloop")
// to see glib's.

#include "bench/GateMix.h"
#include "core/Globals.h"
#include "core/Schaltung.h"
#include "workbench/RunController.h"
#include "workbench/RunLoop.h"
#include "workbench/Services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kGates = 10;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_runloop";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ChooseFastEventDispatcher();
        new QApplication(argc, argv);
    }
}

// Ten gates in a chain, each input on the previous gate's output.
void buildChain(TPlatine& board)
{
    TIOBauteil* previous = nullptr;
    for (int i = 0; i < kGates; ++i) {
        auto g = makeGate(i);
        g->X = 100 + i * 240;
        g->Y = 100;
        g->LayoutPins();
        TIOBauteil& gate = board.Insert(std::move(g));
        if (previous) {
            for (const TBauteilPin& in : gate.Inputs()) {
                const TBauteilPin& out = previous->Output(0);
                const int mid = (out.X + in.X) / 2;
                board.AddWire(QPoint(out.X, out.Y), QPoint(mid, out.Y));
                board.AddWire(QPoint(mid, std::min(out.Y, in.Y)), QPoint(mid, std::max(out.Y, in.Y)));
                board.AddWire(QPoint(mid, in.Y), QPoint(in.X, in.Y));
            }
        }
        previous = &gate;
    }
}

// The chain under a run controller of its own.
struct ChainRun {
    ChainRun()
    {
        ensureApplication();
        buildChain(board);
    }
    TPlatine board;
    TServiceList services;
    TRunController run{[this] { return &board; }, services};
};

void FastLoop(benchmark::State& state)
{
    ChainRun chain;
    double steps = 0;
    for (auto _ : state) {
        if (!chain.run.Start(true)) {
            state.SkipWithError("the run did not start");
            break;
        }
        QEventLoop wait;
        QElapsedTimer clock;
        QTimer::singleShot(300, &wait, [&] { wait.quit(); });
        clock.start();
        wait.exec();
        const double seconds = double(clock.nsecsElapsed()) * 1e-9;
        steps += double(chain.board.StepCounter);
        chain.run.Stop();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(std::int64_t(steps));
}
BENCHMARK(FastLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BareStep(benchmark::State& state)
{
    ChainRun chain;
    if (!chain.run.Start(true)) {
        state.SkipWithError("the run did not start");
        return;
    }
    chain.run.Loop().Stop();  // no timers: the step alone
    const auto& step = chain.run.Loop().Step;
    for (auto _ : state)
        step();
    state.SetItemsProcessed(state.iterations());
    chain.run.Stop();
}
BENCHMARK(BareStep);

} // namespace

BENCHMARK_MAIN();

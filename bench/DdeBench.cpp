// A DDE server step with 16 numeric inputs whose values change every step,
// beside a floor doing the same NumberToText calls and text comparisons. The
// server publishes under a service name of its own, so nothing else is
// reached; no client is linked.

#include "components/misc/DdeComponents.h"
#include "core/BauteilPin.h"
#include "core/Helpers.h"
#include "core/Schaltung.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_dde";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

struct Sources {
    std::array<TBauteilPin, TBT_DDE_Server::kMaxInputs> Pins;
    void Advance()
    {
        for (size_t i = 0; i < Pins.size(); ++i)
            Pins[i].Value = Extended(Pins[i].Value) + 0.25L * Extended(i + 1);
    }
};

void BM_ServerStep(benchmark::State& state)
{
    ensureApplication();
    misc::dde::SetServiceName(QStringLiteral("bench-dde-%1").arg(QCoreApplication::applicationPid()));
    TPlatine board;
    auto server = std::make_unique<TBT_DDE_Server>();
    server->SetInputCount(TBT_DDE_Server::kMaxInputs);
    TBT_DDE_Server& s = board.Insert(std::move(server));
    Sources sources;
    for (int i = 0; i < TBT_DDE_Server::kMaxInputs; ++i)
        s.Input(i).Source = &sources.Pins[size_t(i)];
    for (auto _ : state) {
        sources.Advance();
        s.Calculate();
    }
}
BENCHMARK(BM_ServerStep);

void BM_NumberToTextFloor(benchmark::State& state)
{
    Sources sources;
    std::array<QString, TBT_DDE_Server::kMaxInputs> texts;
    for (auto _ : state) {
        sources.Advance();
        for (size_t i = 0; i < texts.size(); ++i) {
            const QString t = NumberToText(sources.Pins[i].Value);
            if (t != texts[i])
                texts[i] = t;
        }
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_NumberToTextFloor);

} // namespace

BENCHMARK_MAIN();

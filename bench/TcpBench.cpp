// A TCP client's step with its value unchanged, connected to a listening
// socket on 127.0.0.1: the state check, CN, the enable line, the value
// compared with the last one sent, and RX from the connection's channel
// table; nothing to send, so no system call. Analog (one TX pin) and
// digital (the word of sixteen TX pins, sixteen RX pins from the table).
// Beside it a hand-written floor that does the same on plain fields. Also a
// client's step while its server is absent.
// allocs_per_step counts every heap allocation of a step (malloc, realloc
// and calloc); the step must make none.

#include "core/Clock.h"
#include "hardware/framework/links/Tcp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include "bench/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

// The client's steps, timed, with the heap allocations they make.
void timeSteps(benchmark::State& state, TTCP& tcp)
{
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load(std::memory_order_relaxed);
        tcp.MachEsJetzt();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}

void TcpClientStep(benchmark::State& state)
{
    const bool digital = state.range(0) != 0;
    ManualClock clock;
    Clock::install(&clock);
    {
        QTcpServer peer;
        peer.listen(QHostAddress::LocalHost, 0);
        TTcpLists lists;
        InstallTcpLists(&lists);
        TTCP tcp;
        tcp.Port = peer.serverPort();
        tcp.Channel = 5;
        tcp.SetSignalType(digital ? TTCP::kDigital : TTCP::kAnalog);
        tcp.Out->Pin(0).SetBool(true);
        tcp.Out->Pins.back()->SetBool(true);
        tcp.SimStart();
        QElapsedTimer limit;
        limit.start();
        while (!lists.Clients().front()->IsOpen() && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!lists.Clients().front()->IsOpen())
            state.SkipWithError("no connection");
        lists.Clients().front()->Table[5] = 5.1;
        // The first step sends the value and the request.
        tcp.MachEsJetzt();
        tcp.MachEsJetzt();

        timeSteps(state, tcp);
        if (tcp.In->Connected().Value != kHigh || tcp.In->Pin(0).Value != (digital ? kHigh : Extended(5.1)))
            state.SkipWithError(QStringLiteral("the step did not run: CN %1 RX0 %2").arg(double(tcp.In->Connected().Value)).arg(double(tcp.In->Pin(0).Value)).toStdString().c_str());
        tcp.SimStop();
        lists.Clear();
    }
    InstallTcpLists(nullptr);
    Clock::install(nullptr);
}
BENCHMARK(TcpClientStep)->Arg(0)->Arg(1)->ArgName("digital");

// A client's step while its server is absent (the connection refused),
// on the system clock: CN stays low and the time of the next attempt is
// checked against the monotonic counter. Beside it a floor that reads the
// same counter and compares it.
void TcpAbsentClientStep(benchmark::State& state)
{
    int port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    TTcpLists lists;
    InstallTcpLists(&lists);
    {
        TTCP tcp;
        tcp.Port = port;
        tcp.SimStart();
        QElapsedTimer limit;
        limit.start();
        while (lists.Clients().front()->IsConnecting() && limit.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        timeSteps(state, tcp);
        state.counters["attempts"] = lists.Clients().front()->ConnectAttempts;
        tcp.SimStop();
        lists.Clear();
    }
    InstallTcpLists(nullptr);
}
BENCHMARK(TcpAbsentClientStep);

void TcpAbsentClientFloor(benchmark::State& state)
{
    const Clock& clock = Clock::instance();
    Extended cn = kLow;
    const std::int64_t due = clock.performanceCounter() + 3600 * clock.performanceFrequency();
    long attempts = 0;
    for (auto _ : state) {
        if (cn != kLow)
            cn = kLow;
        if (clock.performanceCounter() >= due)
            ++attempts;
        benchmark::DoNotOptimize(cn);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(attempts);
}
BENCHMARK(TcpAbsentClientFloor);

// The floor: the same decisions on plain fields, values stamped with the
// clock's counter as a pin does.
void TcpClientFloor(benchmark::State& state)
{
    const bool digital = state.range(0) != 0;
    ManualClock clock;
    struct Pin {
        Extended Value;
        std::int64_t Stamp;
    };
    std::array<Pin, 17> tx{}, rx{};
    tx[0].Value = 5.0L;
    tx[16].Value = 5.0L;
    Pin cn{};
    std::array<double, 256> table{};
    table[5] = 5.1;
    const int count = digital ? 16 : 1;
    Extended last = digital ? 1.1L : 5.0L;
    bool open = true;
    long sent = 0;
    for (auto _ : state) {
        if (open) {
            cn.Value = kHigh;
            cn.Stamp = clock.performanceCounter();
            if (tx[16].Value > kThreshold) {
                Extended v = tx[0].Value;
                if (digital) {
                    unsigned word = 0;
                    for (int i = 0; i < count; ++i)
                        word |= tx[size_t(i)].Value > kThreshold ? 1u << i : 0u;
                    v = Extended(word) + 0.1L;
                }
                if (v != last)
                    ++sent;
                last = v;
            }
            const double value = table[5];
            if (digital) {
                const auto bits = std::uint16_t(std::int64_t(std::nearbyint(value)));
                const std::int64_t stamp = clock.performanceCounter();
                for (int i = 0; i < 16; ++i)
                    rx[size_t(i)] = {(bits >> i) & 1 ? kHigh : kLow, stamp};
            } else {
                rx[0] = {value, clock.performanceCounter()};
            }
        }
        benchmark::DoNotOptimize(rx);
        benchmark::DoNotOptimize(cn);
        benchmark::DoNotOptimize(table);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(sent);
}
BENCHMARK(TcpClientFloor)->Arg(0)->Arg(1)->ArgName("digital");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

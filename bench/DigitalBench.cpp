// Simulation steps of digital circuits, each beside a hand-written floor of
// the same logic on flat arrays:
//  - 1,000 two-input gates (AND, NAND, OR, NOR, EXOR, inverter in turn),
//    each input wired to the output of another gate, stepped in list order;
//  - a 64-stage ripple counter of JK master-slave flip-flops (J, K, /S, /R
//    open), stage 0 clocked by a pin that toggles every step, stage k by
//    the Q of stage k - 1.
// Pins are wired directly, as the board's run preparation wires them.
// items_per_second is steps per second.

#include "components/digital/BT_Inverter.h"
#include "components/digital/Bt_And.h"
#include "components/digital/Bt_JKFF.h"
#include "components/digital/Bt_exor.h"
#include "components/digital/Bt_nand.h"
#include "components/digital/Bt_nor.h"
#include "components/digital/Bt_or.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kGates = 1000;
constexpr int kStages = 64;

int sourceA(int i) { return (i * 7 + 1) % kGates; }
int sourceB(int i) { return (i * 13 + 5) % kGates; }

struct GateCircuit {
    std::vector<std::unique_ptr<TIOBauteil>> gates;
    std::vector<TIOBauteil*> list;  // the board's prepared step list

    GateCircuit()
    {
        for (int i = 0; i < kGates; ++i) {
            switch (i % 6) {
            case 0: gates.push_back(std::make_unique<TBTAnd>()); break;
            case 1: gates.push_back(std::make_unique<TBTNand>()); break;
            case 2: gates.push_back(std::make_unique<TBTOr>()); break;
            case 3: gates.push_back(std::make_unique<TBTNor>()); break;
            case 4: gates.push_back(std::make_unique<TBTExor>()); break;
            default: gates.push_back(std::make_unique<TBTInverter>()); break;
            }
        }
        for (int i = 0; i < kGates; ++i) {
            TIOBauteil& g = *gates[size_t(i)];
            g.Input(0).Source = &gates[size_t(sourceA(i))]->Output(0);
            if (g.InputCount() > 1)
                g.Input(1).Source = &gates[size_t(sourceB(i))]->Output(0);
            g.Output(0).Value = (i % 3) ? 5.0L : 0.0L;
            list.push_back(&g);
        }
    }
};

void Gates1000(benchmark::State& state)
{
    GateCircuit c;
    for (auto _ : state) {
        for (TIOBauteil* g : c.list)
            g->Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Gates1000);

// The floor: the same gates as an operation code and two indexes each, the
// nets as a flat array of extended values.
void Gates1000Floor(benchmark::State& state)
{
    std::array<std::uint8_t, kGates> op{};
    std::array<int, kGates> a{}, b{};
    std::array<Extended, kGates> net{};
    for (int i = 0; i < kGates; ++i) {
        op[size_t(i)] = std::uint8_t(i % 6);
        a[size_t(i)] = sourceA(i);
        b[size_t(i)] = sourceB(i);
        net[size_t(i)] = (i % 3) ? 5.0L : 0.0L;
    }
    for (auto _ : state) {
        for (int i = 0; i < kGates; ++i) {
            const bool x = net[size_t(a[size_t(i)])] >= 2.5L;
            const bool y = net[size_t(b[size_t(i)])] >= 2.5L;
            bool out;
            switch (op[size_t(i)]) {
            case 0: out = x && y; break;
            case 1: out = !(x && y); break;
            case 2: out = x || y; break;
            case 3: out = !(x || y); break;
            case 4: out = x != y; break;
            default: out = !x; break;
            }
            net[size_t(i)] = out ? 5.0L : 0.0L;
        }
        benchmark::DoNotOptimize(net.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Gates1000Floor);

void RippleCounter64(benchmark::State& state)
{
    TBauteilPin clock;
    std::vector<std::unique_ptr<TBTJKFF>> ffs;
    std::vector<TIOBauteil*> list;
    for (int k = 0; k < kStages; ++k) {
        ffs.push_back(std::make_unique<TBTJKFF>());
        ffs.back()->Input(2).Source = k == 0 ? &clock : &ffs[size_t(k - 1)]->Output(1);
        list.push_back(ffs.back().get());
    }
    for (TIOBauteil* c : list)
        c->SimStart();
    bool high = false;
    for (auto _ : state) {
        high = !high;
        clock.Value = high ? 5.0L : 0.0L;
        for (TIOBauteil* c : list)
            c->Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RippleCounter64);

// The floor: the JK logic with J, K, /S and /R high, on flat arrays.
void RippleCounter64Floor(benchmark::State& state)
{
    std::array<bool, kStages> q{}, j{}, k{}, prev{};
    std::array<Extended, kStages> qOut{}, qBarOut{};
    q.fill(true);
    qOut.fill(5.0L);
    bool high = false;
    for (auto _ : state) {
        high = !high;
        Extended clock = high ? 5.0L : 0.0L;
        for (int s = 0; s < kStages; ++s) {
            const bool c = clock >= 2.5L;
            bool n = q[size_t(s)];
            if (!c && prev[size_t(s)]) {
                if (j[size_t(s)] && k[size_t(s)])
                    n = !n;
                else if (j[size_t(s)])
                    n = true;
                else if (k[size_t(s)])
                    n = false;
            } else if (c && !prev[size_t(s)]) {
                j[size_t(s)] = true;
                k[size_t(s)] = true;
            }
            if (n != q[size_t(s)]) {
                q[size_t(s)] = n;
                qOut[size_t(s)] = n ? 5.0L : 0.0L;
                qBarOut[size_t(s)] = n ? 0.0L : 5.0L;
            }
            prev[size_t(s)] = c;
            clock = qOut[size_t(s)];
        }
        benchmark::DoNotOptimize(qOut.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RippleCounter64Floor);

} // namespace

BENCHMARK_MAIN();

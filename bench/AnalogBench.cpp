// Simulation steps of 1,000 arithmetic blocks, beside a hand-written floor
// of the same arithmetic on flat arrays of extended values:
//  - every fifth block is an amplifier ("In", "A" and "Off" on outputs of
//    any blocks, so it clips what the others make); the others, adders,
//    multipliers, dividers and gains (factor 0.5) in turn, read only
//    amplifier outputs, so no value can leave the range of 80-bit reals;
//  - Arithmetic1000: the blocks stepped in list order, their results and
//    the floating-point flags checked as the blocks and the board's step
//    do it;
//  - Arithmetic1000Floor: the same arithmetic as an operation code and
//    three indexes per block, with one fault check per step.
// Pins are wired directly, as the board's run preparation wires them.
// items_per_second is steps per second.

#include "components/analog/BT_Addition.h"
#include "components/analog/BT_Division.h"
#include "components/analog/BT_Gain.h"
#include "components/analog/BT_Multiplikation.h"
#include "components/analog/BT_Verstaerker.h"
#include "core/FloatGuard.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kBlocks = 1000;
constexpr Extended kFactor = 0.5L;

enum Op { Add, Mul, Div, Gain, Amp };

Op opOf(int i) { return i % 5 == 4 ? Amp : Op(i % 5); }

// The block that feeds input k of block i: an amplifier for the blocks
// that compute, any block for the amplifiers.
int sourceOf(int i, int k)
{
    const int spread = (i * (7 + 6 * k) + 3 * k + 1) % kBlocks;
    return opOf(i) == Amp ? spread : (spread / 5) * 5 + 4;
}

Extended initialValue(int i)
{
    return Extended((i * 37) % 19) - 9.0L + 0.25L;
}

struct Circuit {
    std::vector<std::unique_ptr<TIOBauteil>> blocks;
    std::vector<TIOBauteil*> list;  // the board's prepared step list

    Circuit()
    {
        for (int i = 0; i < kBlocks; ++i) {
            switch (opOf(i)) {
            case Add: blocks.push_back(std::make_unique<TBTAdd>()); break;
            case Mul: blocks.push_back(std::make_unique<TBTMul>()); break;
            case Div: blocks.push_back(std::make_unique<TBTDiv>()); break;
            case Gain: {
                auto g = std::make_unique<TBTGain>();
                g->SetFactor(kFactor);
                blocks.push_back(std::move(g));
                break;
            }
            case Amp: blocks.push_back(std::make_unique<TBTVerstaerker>()); break;
            }
        }
        for (int i = 0; i < kBlocks; ++i) {
            TIOBauteil& b = *blocks[size_t(i)];
            for (int k = 0; k < b.InputCount(); ++k)
                b.Input(k).Source = &blocks[size_t(sourceOf(i, k))]->Output(0);
            b.Output(0).Value = initialValue(i);
            list.push_back(&b);
        }
    }
};

void Arithmetic1000(benchmark::State& state)
{
    Circuit c;
    try {
        for (auto _ : state) {
            // As the board's step: flags cleared before, tested after.
            FloatGuard faults;
            for (TIOBauteil* b : c.list)
                b->Calculate();
            benchmark::ClobberMemory();
            faults.check();
        }
    } catch (const FloatFault&) {
        state.SkipWithError("floating-point fault");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Arithmetic1000);

Extended clip(Extended v, Extended limit)
{
    return v < -limit ? -limit : (v > limit ? limit : v);
}

void Arithmetic1000Floor(benchmark::State& state)
{
    std::array<std::uint8_t, kBlocks> op{};
    std::array<std::array<int, 3>, kBlocks> in{};
    std::array<Extended, kBlocks> net{};
    for (int i = 0; i < kBlocks; ++i) {
        op[size_t(i)] = std::uint8_t(opOf(i));
        for (int k = 0; k < 3; ++k)
            in[size_t(i)][size_t(k)] = sourceOf(i, k);
        net[size_t(i)] = initialValue(i);
    }
    FloatGuard guard;
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i) {
            const Extended a = net[size_t(in[size_t(i)][0])];
            const Extended b = net[size_t(in[size_t(i)][1])];
            Extended out;
            switch (op[size_t(i)]) {
            case Add: out = a + b; break;
            case Mul: out = a * b; break;
            case Div: out = b == 0 ? 1e12L : a / b; break;
            case Gain: out = a * kFactor; break;
            default: {
                const Extended off = net[size_t(in[size_t(i)][2])];
                out = clip(clip(a, 1e20L) * clip(b, 1e12L) + clip(off, 1e20L), 1e20L);
            }
            }
            net[size_t(i)] = out;
        }
        benchmark::DoNotOptimize(net.data());
        benchmark::ClobberMemory();
        if (guard.faulted()) {
            state.SkipWithError("floating-point fault");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Arithmetic1000Floor);

} // namespace

BENCHMARK_MAIN();

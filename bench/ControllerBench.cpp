// Simulation steps of 1,000 dynamic analog blocks (PT1, PT2, PI and PID in
// turn, all "Max", each fed by the output of the block before it, in a
// ring), beside a hand-written floor that does the same arithmetic on flat
// arrays and reads the clock the same way (Clock::instance(), one counter
// reading and the frequency per block and step). ClockReadings1000 is the
// clock alone: its time over Controllers1000's is the share the counter
// readings take. items_per_second is steps per second.

#include "components/analog/BT_Glieder.h"
#include "components/analog/BT_Regler.h"
#include "core/Clock.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kBlocks = 1000;

// Gains on constant pins; the time constants keep the ring tame.
constexpr Extended kGainP = 1.0L, kInvT = 1.0L, kDamping = 0.7L, kKP = 0.5L, kKI = 0.1L, kKD = 0.001L;

struct ControllerCircuit {
    std::vector<std::unique_ptr<TIOBauteil>> blocks;
    std::deque<TBauteilPin> constants;

    TBauteilPin* constant(Extended v)
    {
        TBauteilPin& p = constants.emplace_back();
        p.Value = v;
        return &p;
    }

    ControllerCircuit()
    {
        TBauteilPin* one = constant(kGainP);
        TBauteilPin* invT = constant(kInvT);
        TBauteilPin* damping = constant(kDamping);
        TBauteilPin* kp = constant(kKP);
        TBauteilPin* ki = constant(kKI);
        TBauteilPin* kd = constant(kKD);
        TBauteilPin* setPoint = constant(1);
        for (int i = 0; i < kBlocks; ++i) {
            switch (i % 4) {
            case 0: blocks.push_back(std::make_unique<TBTPT1>()); break;
            case 1: blocks.push_back(std::make_unique<TBTPT2>()); break;
            case 2: blocks.push_back(std::make_unique<TBT_PI_Regler>()); break;
            default: blocks.push_back(std::make_unique<TBT_PID_Regler>()); break;
            }
        }
        for (int i = 0; i < kBlocks; ++i) {
            TIOBauteil& b = *blocks[size_t(i)];
            TBauteilPin* previous = &blocks[size_t((i + kBlocks - 1) % kBlocks)]->Output(0);
            switch (i % 4) {
            case 0:
                b.Input(0).Source = previous;
                b.Input(1).Source = one;
                b.Input(2).Source = invT;
                break;
            case 1:
                b.Input(0).Source = previous;
                b.Input(1).Source = one;
                b.Input(2).Source = invT;
                b.Input(3).Source = damping;
                break;
            case 2:
                b.Input(0).Source = setPoint;
                b.Input(1).Source = previous;
                b.Input(2).Source = kp;
                b.Input(3).Source = ki;
                break;
            default:
                b.Input(0).Source = setPoint;
                b.Input(1).Source = previous;
                b.Input(2).Source = kp;
                b.Input(3).Source = ki;
                b.Input(4).Source = kd;
                break;
            }
            b.SimStart();
        }
    }
};

void Controllers1000(benchmark::State& state)
{
    ControllerCircuit c;
    for (auto _ : state) {
        for (auto& b : c.blocks)
            b->Calculate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Controllers1000);

// The floor: the same four computations on flat arrays, one clock reading
// per block and step.
void Controllers1000Floor(benchmark::State& state)
{
    std::vector<Extended> out(kBlocks, 0.0L), s1(kBlocks, 0.0L), s2(kBlocks, 0.0L);
    std::vector<std::int64_t> base(kBlocks, Clock::instance().performanceCounter());
    const Extended lower = -ControllerBase::kDefaultLimit, upper = ControllerBase::kDefaultLimit;
    const auto limit = [&](Extended v) { return v > upper ? upper : (v < lower ? lower : v); };
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i) {
            const Clock& clock = Clock::instance();
            const std::int64_t now = clock.performanceCounter();
            const Extended dt = Extended(now - base[size_t(i)]) / Extended(clock.performanceFrequency());
            base[size_t(i)] = now;
            const Extended x = out[size_t((i + kBlocks - 1) % kBlocks)];
            Extended& a = s1[size_t(i)];
            Extended& b = s2[size_t(i)];
            switch (i % 4) {
            case 0: {
                Extended st = a + dt * (x - a) * kInvT;
                a = st > 1e12L ? 1e12L : (st < -1e12L ? -1e12L : st);
                out[size_t(i)] = kGainP * a;
                break;
            }
            case 1:
                a += dt * (kGainP * x - b - 2 * kDamping * a) * kInvT;
                b += dt * a * kInvT;
                out[size_t(i)] = b;
                break;
            case 2: {
                const Extended e = 1 - x;
                a = limit(a + e * kKI * dt);
                out[size_t(i)] = limit(e * kKP + a);
                break;
            }
            default: {
                const Extended e = 1 - x;
                if (dt == 0)
                    break;
                a = limit(a + kKI * e * dt);
                out[size_t(i)] = limit(kKP * e + a + kKD * (e - b) / dt);
                b = e;
                break;
            }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Controllers1000Floor);

// The clock alone: 1,000 counter readings and frequencies per step.
void ClockReadings1000(benchmark::State& state)
{
    std::int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBlocks; ++i) {
            const Clock& clock = Clock::instance();
            sum += clock.performanceCounter() / clock.performanceFrequency();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClockReadings1000);

} // namespace

BENCHMARK_MAIN();

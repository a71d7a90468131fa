// A step of the system time and of the system date components beside a
// floor that only reads the clock and splits it into its fields. The text
// output is formatted only when its second (or day) changed, so a step
// costs about what the floor does.

#include "components/misc/SystemComponents.h"
#include "core/Clock.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

namespace {

void ClockFloor(benchmark::State& state)
{
    for (auto _ : state) {
        const QDateTime now = Clock::instance().now();
        const QTime t = now.time();
        const QDate d = now.date();
        benchmark::DoNotOptimize(t.msec() + t.second() + t.minute() + t.hour());
        benchmark::DoNotOptimize(d.dayOfWeek() + d.day() + d.month() + d.year());
    }
}
BENCHMARK(ClockFloor);

template <class T>
void ClockComponentStep(benchmark::State& state)
{
    T component;
    component.SimStart();
    for (auto _ : state) {
        component.Calculate();
        benchmark::DoNotOptimize(component.Output(0).Value);
    }
}
BENCHMARK(ClockComponentStep<TBTSysTime>);
BENCHMARK(ClockComponentStep<TBTSysDate>);

} // namespace

BENCHMARK_MAIN();

// The four clocks on a manual clock: periods, limits of the input-driven
// ones, the re-basing of the fast clock, restart and stream.

#include "components/digital/BT_Taktgeber_einstellbar_fast.h"
#include "components/digital/BT_Taktgeber_einstellbar_slow.h"
#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Taktgeber_slow.h"
#include "core/Clock.h"
#include "core/Stream.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Runs tick after tick (one step after each, as the run loop does) and
// returns the lengths of the complete levels seen, in ticks.
std::vector<int> levelLengths(ComponentBench& bench, int ticks)
{
    // A change is looked for after each tick and its step, so the tick that brings the change
    // still counts towards the level it ends.
    std::vector<int> lengths;
    bool level = bench.OutputHigh(0);
    int run = 0;
    bool first = true;
    for (int t = 0; t < ticks; ++t) {
        bench.Tick();
        bench.Step();
        ++run;
        if (bench.OutputHigh(0) != level) {
            // The level found at the call may have begun earlier, so the run up to the first
            // change is dropped; the one still running when the ticks end is never stored either.
            if (!first)
                lengths.push_back(run);
            first = false;
            level = !level;
            run = 0;
        }
    }
    return lengths;
}

TEST(SlowClock, EachLevelLastsIntervalTicks)
{
    for (int interval : {1, 10}) {
        TBTTaktgeber clock;
        clock.Interval = interval;
        ComponentBench bench(clock);
        bench.Start();
        bench.Step();
        EXPECT_FALSE(bench.OutputHigh(0));  // a new clock starts low
        // Ten intervals hold several changes, so complete levels remain after the first run is
        // dropped: with interval 10, 100 ticks allow about nine.
        const std::vector<int> lengths = levelLengths(bench, 10 * interval);
        ASSERT_FALSE(lengths.empty());
        for (int n : lengths)
            EXPECT_EQ(n, interval) << "period " << interval * 100 << " ms";
    }
}

TEST(SlowClock, ARestartCountsAfreshButKeepsTheLevel)
{
    TBTTaktgeber clock;
    clock.Interval = 3;
    ComponentBench bench(clock);
    bench.Start();
    bench.Tick(4);  // toggled once, one tick into the next level
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));
    bench.Stop();
    bench.Start();
    // The tick already counted into the high level is gone. The level therefore needs three more
    // ticks: still high after two, low after the third. Had the old tick been kept, the second
    // would have toggled it.
    EXPECT_EQ(clock.Ticks(), 0);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));
    bench.Tick(2);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(0));
    bench.Tick();
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0));
}

TEST(SlowClock, StreamHintAndDialog)
{
    TBTTaktgeber clock;
    clock.Interval = 5;
    clock.SetNumber(2);
    // The lines of the hint are separated by carriage returns and the period is the last of them:
    // 5 x 100 ms = 500 ms.
    EXPECT_EQ(clock.GetHint().split(QLatin1Char('\r')).last(), QStringLiteral("T = 500 ms"));

    TBTTaktgeber loaded;
    EXPECT_EQ(ComponentBench::Read(loaded, ComponentBench::Write(clock), 41), 0);
    EXPECT_EQ(loaded.Interval, 5);
    // A damaged interval is clamped.
    for (auto [stored, want] : {std::pair{0, 1}, {-7, 1}, {100000, 9999}}) {
        clock.Interval = stored;
        ComponentBench::Read(loaded, ComponentBench::Write(clock), 41);
        // The same object is loaded each time, so a value left from the round before would show: 0
        // and -7 both give 1, 100000 gives 9999.
        EXPECT_EQ(loaded.Interval, want);
    }

    // The presenter registers itself on construction, so it has to exist before EditProperties is
    // called; its destructor removes it again at the end of the test.
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Intervall [x100ms]"))->Pending = 40;
        d.PropScrollbox.FindRow(QStringLiteral("Name"))->Pending = QStringLiteral("Blinker");
    };
    EXPECT_EQ(loaded.EditProperties(), mrOk);
    EXPECT_EQ(loaded.Interval, 40);
    EXPECT_EQ(loaded.GetName(), QStringLiteral("Blinker"));
    EXPECT_EQ(presenter.help, 18270);
    // The script still enters 2 in the row, but a cancelled dialog must leave the interval at the
    // 40 accepted before.
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Intervall [x100ms]"))->Pending = 2;
    };
    EXPECT_EQ(loaded.EditProperties(), mrCancel);
    EXPECT_EQ(loaded.Interval, 40);
    EXPECT_EQ(presenter.caption, QStringLiteral("Blinker"));
}

TEST(AdjustableSlowClock, PeriodComesFromTheInput)
{
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    struct Case {
        bool open;
        Extended seconds;
        // The expected interval is the input times ten, without its fraction and held in 1 to
        // 10000: 0.25 gives 2.5 and so 2, 0.04 gives 0.4 and so the minimum 1, 2000 gives the
        // maximum. An open input and NaN also end at 1.
        int interval;
    } cases[] = {
        {false, 1.0L, 10}, {false, 0.0L, 1},        {false, -3.0L, 1},          {true, 0.0L, 1},
        {false, nan, 1},   {false, 2000.0L, 10000}, {false, 1e4000L, 10000},    {false, inf, 10000},
        {false, -inf, 1},  {false, 0.04L, 1},       {false, 0.25L, 2},          {false, 999.94L, 9999},
    };
    for (const Case& c : cases) {
        // Each case gets a new clock, so an interval derived from an earlier input cannot pass for
        // the result.
        TBTTaktgeber_ES clock;
        ComponentBench bench(clock);
        if (c.open)
            bench.Disconnect(0);
        else
            bench.SetInput(0, c.seconds);
        bench.Start();
        bench.Step();
        EXPECT_EQ(clock.Interval(), c.interval) << double(c.seconds);
    }

    // Input 1.0: each level lasts 11 ticks (550 ms), period 1.1 s.
    TBTTaktgeber_ES clock;
    ComponentBench bench(clock);
    bench.SetInput(0, 1.0L);
    bench.Start();
    bench.Step();
    // The interval for input 1.0 is 10, as the first case above shows, yet a level lasts one tick
    // longer here, unlike the fixed slow clock, whose levels last exactly its interval.
    for (int n : levelLengths(bench, 60))
        EXPECT_EQ(n, 11);
    EXPECT_EQ(clock.Output(0).Name(), QStringLiteral("CLK"));
    EXPECT_EQ(clock.Input(0).Name(), QStringLiteral("f"));
}

// Steps every `stepUs` for `totalUs` and returns the times of the toggles.
std::vector<std::int64_t> toggleTimes(ManualClock& time, ComponentBench& bench, std::int64_t stepUs,
                                      std::int64_t totalUs)
{
    std::vector<std::int64_t> times;
    bool level = bench.OutputHigh(0);
    for (std::int64_t t = 0; t < totalUs; t += stepUs) {
        // Time moves before the step, so a toggle is recorded at the time of the step that shows
        // it. Times are thus only as fine as stepUs, and two toggles within one step would go
        // unseen.
        time.advanceMicroseconds(stepUs);
        bench.Step();
        if (bench.OutputHigh(0) != level) {
            level = !level;
            times.push_back(time.performanceCounter());
        }
    }
    return times;
}

TEST(FastClock, ToggleTimesStayExactAcrossTheRebasing)
{
    ManualClock time;
    ScopedClock scoped(time);
    time.advanceSeconds(3.0);
    TBTHiTakt clock;
    clock.Frequency = 500;
    ComponentBench bench(clock);
    bench.Start();
    EXPECT_FALSE(bench.OutputHigh(0));
    // No time passes between Start and this reading, so it is the moment from which the toggles
    // are counted.
    const std::int64_t start = time.performanceCounter();
    // 2.5 s in steps of 100 us: 2500 toggles, two re-basings.
    const auto times = toggleTimes(time, bench, 100, 2'500'000);
    ASSERT_EQ(times.size(), 2500u);
    // Each time is compared with the start and not with the toggle before, so even a microsecond
    // lost at a re-basing would show in every later toggle. At 500 Hz a half period is 1000 us.
    for (size_t k = 0; k < times.size(); ++k)
        ASSERT_EQ(times[k] - start, std::int64_t(k + 1) * 1000) << "toggle " << k + 1;
}

TEST(FastClock, SlowStepsToggleOncePerStepAndCatchUp)
{
    ManualClock time;
    ScopedClock scoped(time);
    TBTHiTakt clock;  // 1000 Hz: a toggle due every 500 us
    ComponentBench bench(clock);
    bench.Start();
    time.advanceMilliseconds(5);  // ten toggles due
    // The manual clock stands still in this loop, so the steps only work off the ten overdue
    // toggles (5000 us / 500 us).
    for (int k = 0; k < 10; ++k) {
        const bool before = bench.OutputHigh(0);
        bench.Step();
        EXPECT_NE(bench.OutputHigh(0), before) << "one toggle per step";
    }
    const bool settled = bench.OutputHigh(0);
    // An eleventh step at the same time finds nothing due and must leave the level alone.
    bench.Step();
    EXPECT_EQ(bench.OutputHigh(0), settled) << "caught up";
}

TEST(FastClock, StreamAndHint)
{
    TBTHiTakt clock;
    clock.Frequency = 250;
    EXPECT_TRUE(clock.GetHint().endsWith(QStringLiteral("\rf = 250 Hz")));
    TBTHiTakt loaded;
    ComponentBench::Read(loaded, ComponentBench::Write(clock), 41);
    EXPECT_EQ(loaded.Frequency, 250);
    // Loading holds the frequency in 1 to 1000 Hz, so 0 becomes 1 and 5000 becomes 1000.
    clock.Frequency = 0;  // would divide by zero
    ComponentBench::Read(loaded, ComponentBench::Write(clock), 41);
    EXPECT_EQ(loaded.Frequency, 1);
    clock.Frequency = 5000;
    ComponentBench::Read(loaded, ComponentBench::Write(clock), 41);
    EXPECT_EQ(loaded.Frequency, 1000);
}

TEST(Vco, FrequencyFromTheInputHeldInRange)
{
    struct Case {
        bool open;
        Extended hz;
        // Half a period is 1000000 / (2 x hz) us: 50 Hz gives 10000. 5000 Hz is held at 1000 Hz,
        // hence 500; open, negative and NaN inputs fall to the lower limit of 0.01 Hz, hence 50 s.
        std::int64_t halfPeriodUs;
    } cases[] = {
        {true, 0, 50'000'000},
        {false, 5000.0L, 500},
        {false, 1000.0L, 500},
        {false, 50.0L, 10'000},
        {false, -4.0L, 50'000'000},
        {false, std::numeric_limits<Extended>::quiet_NaN(), 50'000'000},
    };
    for (const Case& c : cases) {
        ManualClock time;
        ScopedClock scoped(time);
        TBTVCO vco;
        ComponentBench bench(vco);
        if (c.open)
            bench.Disconnect(0);
        else
            bench.SetInput(0, c.hz);
        bench.Start();
        // With 100 steps to a half period, every toggle falls exactly on a step. The extra half
        // step in the total makes the loop run one step past the fourth toggle, far short of a
        // fifth.
        const std::int64_t step = c.halfPeriodUs / 100;
        const auto times = toggleTimes(time, bench, step, 4 * c.halfPeriodUs + step / 2);
        ASSERT_EQ(times.size(), 4u) << double(c.hz);
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_EQ(times[k], std::int64_t(k + 1) * c.halfPeriodUs) << double(c.hz);
    }
}

TEST(Vco, ANewFrequencyActsAtTheNextToggle)
{
    ManualClock time;
    ScopedClock scoped(time);
    TBTVCO vco;
    ComponentBench bench(vco);
    bench.SetInput(0, 100.0L);  // 5 ms half period
    bench.Start();
    auto times = toggleTimes(time, bench, 100, 5'000);
    ASSERT_EQ(times.size(), 1u);
    bench.SetInput(0, 250.0L);  // 2 ms half period, from the old base
    // The change comes right after the toggle at 5000 us, which stays the base: 5000 + 2000 =
    // 7000, then 9000, reached by the last of the 40 steps.
    times = toggleTimes(time, bench, 100, 4'000);
    EXPECT_EQ(times, (std::vector<std::int64_t>{7'000, 9'000}));
}

} // namespace

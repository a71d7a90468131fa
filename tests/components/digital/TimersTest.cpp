// Monoflops, the on/off delay, the delay line and the power-on reset, on a
// manual clock.

#include "components/digital/BT_Delay.h"
#include "components/digital/BT_Ein_Aus_Verzoegerung.h"
#include "components/digital/BT_Monoflop.h"
#include "components/digital/BT_Monoflop_Dynamisch.h"
#include "components/digital/BT_Power_On_Reset.h"
#include "core/Clock.h"
#include "core/Stream.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <vector>

#include <limits>
#include <optional>

namespace {

// Drives a monoflop in steps of 10 ms: falling edges on "|E" at the given
// times (ms, each a 10 ms low pulse); returns the first and last time Q was
// high, or none.
struct Pulse {
    // -1 stands for "Q never seen high". Both are sample times, multiples of 10 ms, so last is the
    // final step that still saw Q high and not the end of the pulse.
    int first = -1, last = -1;
};

// The first step runs with "|E" high and is not sampled; it gives the monoflop a high level to
// fall from. Each later step first advances the clock, then sets the input, so an edge listed at
// 100 is seen with exactly 100 ms elapsed. The bench is still running on return, which lets a
// caller save the state in mid-pulse.
Pulse runMonoflop(MonoFlopBase& mf, ComponentBench& bench, ManualClock& time, std::initializer_list<int> edgesMs,
                  int untilMs)
{
    Pulse p;
    bench.SetInputBool(0, true);
    bench.Start();
    bench.Step();
    for (int t = 10; t <= untilMs; t += 10) {
        time.advanceMilliseconds(10);
        bool low = false;
        // Only exact matches count: an edge time must be a multiple of 10 between 10 and untilMs,
        // or no pulse is given. Two times 10 ms apart would merge into one long low level with a
        // single falling edge.
        for (int e : edgesMs)
            low = low || t == e;
        bench.SetInputBool(0, !low);
        bench.Step();
        if (bench.OutputHigh(1)) {
            EXPECT_FALSE(bench.OutputHigh(0)) << "/Q is the negation";
            if (p.first < 0)
                p.first = t;
            p.last = t;
        }
    }
    return p;
}

TEST(MonoFlop, HalfASecondPulseAndRetrigger)
{
    struct Case {
        bool retrigger;
        std::initializer_list<int> edges;
        int first, last;
    } cases[] = {
        {true, {100}, 100, 590},        // 0.5 s from the step of the edge
        {true, {100, 300}, 100, 790},   // retriggered 0.2 s in: ends 0.7 s after the first edge
        {false, {100, 300}, 100, 590},  // ignored without retrigger
    };
    for (const Case& c : cases) {
        // A new clock, monoflop and bench for each case, so the times start from zero and no
        // running pulse carries over.
        ManualClock time;
        ScopedClock scoped(time);
        TBTMonoFlop mf;
        mf.Duration = 0.5L;
        mf.Retrigger = c.retrigger;
        ComponentBench bench(mf);
        const Pulse p = runMonoflop(mf, bench, time, c.edges, 1500);
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.last, c.last) << "retrigger " << c.retrigger;
    }
}

TEST(MonoFlop, RisingEdgesAndResetDoNotFire)
{
    ManualClock time;
    ScopedClock scoped(time);
    TBTMonoFlop mf;
    ComponentBench bench(mf);
    bench.SetInputBool(0, false);
    bench.Start();
    bench.Step();
    bench.SetInputBool(0, true);  // rising
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(1));

    bench.SetInputBool(1, false);  // /RST low holds the outputs at rest
    // This falling edge comes while /RST is low and is lost for good: "|E" is still low when /RST
    // returns, so there is no new edge to fire on.
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(1));
    EXPECT_TRUE(bench.OutputHigh(0));
    // /RST back high: the edge counts only if the previous step saw E high.
    bench.SetInputBool(1, true);
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(1));
    bench.SetInputBool(0, true);
    bench.Step();
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(1));
    // The clock never advances in this test, so the pulse cannot have run out; it is the reset
    // that ends it and clears Triggered.
    bench.SetInputBool(1, false);
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(1));
    EXPECT_FALSE(mf.Triggered());
}

TEST(MonoFlop, ZeroAndNanDurationsEndInTheStepThatFired)
{
    // A first of -1 means Q was already low again after the step at 100 ms, so the pulse is not
    // visible between steps.
    for (Extended d : {0.0L, -1.0L, std::numeric_limits<Extended>::quiet_NaN()}) {
        ManualClock time;
        ScopedClock scoped(time);
        TBTMonoFlop mf;
        mf.Duration = d;
        ComponentBench bench(mf);
        EXPECT_EQ(runMonoflop(mf, bench, time, {100}, 300).first, -1);
    }
}

TEST(MonoFlopDyn, DurationFromTheInput)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // The input is in seconds, DurationMs in whole milliseconds. 0.25 s gives 250, so the pulse
    // from 100 ends at 350 and 340 is the last high sample. 0.0004 s is 0.4 ms and becomes 0. 3e9
    // s would be 3e12 ms, too much for an int, and is held at the maximum; there 500 is just the
    // end of the run.
    struct Case {
        bool open;
        Extended seconds;
        int durationMs;
        int last;  // last time Q was high, -1 none
    } cases[] = {
        {true, 0, 0, -1},
        {false, 0.0004L, 0, -1},
        {false, 0.25L, 250, 340},
        {false, -2.0L, 0, -1},
        {false, nan, 0, -1},
        {false, 1e4000L, std::numeric_limits<int>::max(), 500},
        {false, 3e9L, std::numeric_limits<int>::max(), 500},
    };
    for (const Case& c : cases) {
        ManualClock time;
        ScopedClock scoped(time);
        TBTMonoFlopDyn mf;
        ComponentBench bench(mf);
        if (c.open)
            bench.Disconnect(1);
        else
            bench.SetInput(1, c.seconds);
        const Pulse p = runMonoflop(mf, bench, time, {100}, 500);
        EXPECT_EQ(mf.DurationMs(), c.durationMs) << double(c.seconds);
        EXPECT_EQ(p.last, c.last) << double(c.seconds);
    }
}

// The TIOBauteil part of a monoflop as an older file (version 39) holds it:
// inverted flags, no run-time flag and no name.
QByteArray version39(int storedDuration)
{
    // The order of the writes is the layout: the stored duration comes last, after the flags, and
    // no retrigger flag follows it.
    ByteStream s;
    StreamWriter w(s);
    for (int v : {0, 300, 300, 2, 2})
        w.writeInteger(v);
    w.writeBoolean(false);
    for (int i = 0; i < 4; ++i)
        w.writeBoolean(false);
    w.writeInteger(storedDuration);
    return s.data();
}

TEST(MonoFlop, StreamOldAndNewLayouts)
{
    TBTMonoFlop old;
    old.Retrigger = false;
    EXPECT_EQ(ComponentBench::Read(old, version39(20), 39), 0);
    EXPECT_EQ(old.Duration, 1.0L);
    EXPECT_FALSE(old.Retrigger) << "not in the old layout: unchanged";
    // The first object had Retrigger set to false, this one has its default of true. Both keep
    // their value, so the loader leaves the field alone and does not set a constant.
    TBTMonoFlop fresh;
    ComponentBench::Read(fresh, version39(20), 39);
    EXPECT_TRUE(fresh.Retrigger);

    TBTMonoFlop mf;
    mf.Duration = 0.123L;
    mf.Retrigger = false;
    TBTMonoFlop loaded;
    EXPECT_EQ(ComponentBench::RoundTrip(mf, loaded, 41), ComponentBench::Write(mf));
    // 0.123 has no exact binary form, so the comparison also fails if the value loses precision on
    // its way through the stream.
    EXPECT_EQ(loaded.Duration, 0.123L);
    EXPECT_FALSE(loaded.Retrigger);

    TBTMonoFlopDyn dyn;
    dyn.Retrigger = false;
    TBTMonoFlopDyn dynLoaded;
    ComponentBench::RoundTrip(dyn, dynLoaded, 41);
    EXPECT_FALSE(dynLoaded.Retrigger);

    mf.Duration = 0.5L;
    mf.SetNumber(1);
    EXPECT_EQ(mf.GetHint(), QStringLiteral("MF 1\r") + mf.GetTypeName() + QStringLiteral("\r0") +
                                QLocale().decimalPoint() + QStringLiteral("5 s"));
}

TEST(MonoFlop, ARunningPulseLastsItsFullLengthAfterARestart)
{
    ManualClock time;
    ScopedClock scoped(time);
    TBTMonoFlop mf;
    mf.SetNumber(2);
    mf.Duration = 0.5L;
    ComponentBench bench(mf);
    runMonoflop(mf, bench, time, {100}, 300);
    ASSERT_TRUE(mf.Triggered());
    bench.SaveState();
    bench.Stop();
    EXPECT_TRUE(bench.Ini().readBool(QStringLiteral("MAIN.MF2"), QStringLiteral("Triggered"), false));
    EXPECT_FALSE(bench.OutputHigh(1));

    // The pulse had used 200 of its 500 ms at the stop. Neither these 10 s nor the used part count
    // afterwards: Q is high as soon as the state is loaded, still high 490 ms later and low at 500
    // ms. Resuming the remaining 300 ms would fail at the 490 ms check.
    time.advanceSeconds(10);
    bench.Start();
    bench.LoadState();
    EXPECT_TRUE(bench.OutputHigh(1));
    time.advanceMilliseconds(490);
    bench.Step();
    EXPECT_TRUE(bench.OutputHigh(1));
    time.advanceMilliseconds(10);
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(1));
}

TEST(MonoFlop, Dialog)
{
    ScriptedPresenter presenter;
    TBTMonoFlop mf;
    // The hook runs for both dialogs below. It finds "1" again the second time because the
    // cancelled edit never reached Duration.
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Dauer [s]"));
        EXPECT_EQ(row->Pending.toString(), QStringLiteral("1"));
        row->Pending = QStringLiteral("0,25");
        d.PropScrollbox.FindRow(QStringLiteral("Retrigger"))->Pending = false;
    };
    presenter.result = mrCancel;
    EXPECT_EQ(mf.EditProperties(), mrCancel);
    EXPECT_EQ(mf.Duration, 1.0L);
    EXPECT_TRUE(mf.Retrigger);
    presenter.result = mrOk;
    EXPECT_EQ(mf.EditProperties(), mrOk);
    EXPECT_EQ(mf.Duration, 0.25L);
    EXPECT_FALSE(mf.Retrigger);
    EXPECT_EQ(presenter.rows, (QStringList{QStringLiteral("Dauer [s]"), QStringLiteral("Retrigger"),
                                           QStringLiteral("Optionen"), QStringLiteral("Name"),
                                           QStringLiteral("Zur Laufzeit einstellbar")}));

    // During a run only the own rows are offered.
    SimulationRunning = true;
    // The hook expects "1" in the duration row, which now holds 0.25, so it has to go before the
    // next dialog.
    presenter.edit = nullptr;
    mf.EditProperties();
    // The flag is global and would otherwise stay set for the tests that follow.
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows.size(), 2);
}

TEST(OnOffDelay, DelaysEachEdgeByItsTicks)
{
    TBTOnOffDelay dly;
    dly.OnDelay = 20;
    dly.OffDelay = 0;
    ComponentBench bench(dly);
    bench.SetInputBool(0, false);
    bench.Start();
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0));

    // Rising: "Out" follows after 20 ticks (about 1 s).
    bench.SetInputBool(0, true);
    // This step sees the edge and starts the delay; the ticks then count it down. The 19 ticks in
    // the loop must leave "Out" low, and the 20th switches it.
    bench.Step();
    for (int t = 1; t < 20; ++t) {
        bench.Tick();
        bench.Step();
        ASSERT_FALSE(bench.OutputHigh(0)) << t;
    }
    bench.Tick();
    EXPECT_TRUE(bench.OutputHigh(0)) << "written from the tick";
    // Falling with an off delay of 0: in the same step.
    bench.SetInputBool(0, false);
    bench.Step();
    EXPECT_FALSE(bench.OutputHigh(0));

    // A pulse of 0.5 s (10 ticks) never reaches "Out".
    bench.SetInputBool(0, true);
    bench.Step();
    bench.Tick(10);
    bench.SetInputBool(0, false);
    bench.Step();
    // 10 + 40 ticks go well past the 20 of the rising edge, so a low "Out" shows that the falling
    // edge cancelled the pending switch and did not merely come before it.
    bench.Tick(40);
    EXPECT_FALSE(bench.OutputHigh(0));

    // At the start "Out" takes "In" at once.
    bench.Stop();
    bench.SetInputBool(0, true);
    bench.Start();
    // Neither a step nor a tick has run since Start, and OnDelay is still 20, so the level comes
    // from the start itself.
    EXPECT_TRUE(bench.OutputHigh(0));
}

TEST(OnOffDelay, StreamClampsAndDialog)
{
    TBTOnOffDelay dly;
    // The fields take any int; the limits 0 and 9999 show once the values have gone through the
    // stream.
    dly.OnDelay = -5;
    dly.OffDelay = 123456;
    TBTOnOffDelay loaded;
    ComponentBench::Read(loaded, ComponentBench::Write(dly), 41);
    EXPECT_EQ(loaded.OnDelay, 0);
    EXPECT_EQ(loaded.OffDelay, 9999);

    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Einschaltverzögerung [x 50ms]"))->Pending = 7;
        d.PropScrollbox.FindRow(QStringLiteral("Ausschaltverzögerung [x 50ms]"))->Pending = 3;
    };
    loaded.EditProperties();
    EXPECT_EQ(loaded.OnDelay, 7);
    EXPECT_EQ(loaded.OffDelay, 3);
}

TEST(DelayLine, DelaysAnyValueByNSteps)
{
    TBTVerzoegerung dly;
    dly.N = 3;
    ComponentBench bench(dly);
    bench.Start();
    std::vector<Extended> out;
    for (int k = 1; k <= 5; ++k) {
        bench.SetInput(0, Extended(k));
        bench.Step();
        out.push_back(bench.Output(0));
    }
    // Step k shows the input of step k - 3: step 4 gives 1 and step 5 gives 2. The first three
    // steps have no such input and give 0.
    EXPECT_EQ(out, (std::vector<Extended>{0, 0, 0, 1, 2}));

    // n = 50 restarted: the first 50 outputs of the new run are 0.
    dly.N = 50;
    // The restart has to clear the ring as well as take the new length, or the 3, 4 and 5 still
    // waiting from the first run could appear among the 50 zeros.
    bench.Stop();
    bench.Start();
    bench.SetInput(0, 9.5L);
    for (int k = 0; k < 50; ++k) {
        bench.Step();
        ASSERT_EQ(bench.Output(0), 0.0L) << k;
    }
    bench.Step();
    EXPECT_EQ(bench.Output(0), 9.5L);
    EXPECT_TRUE(dly.GetHint().endsWith(QStringLiteral("\r= 50")));
}

TEST(DelayLine, LengthFromAFileIsClampedToTheRing)
{
    for (auto [stored, want] : {std::pair{500, 100}, {0, 1}, {-3, 1}, {100, 100}, {42, 42}}) {
        TBTVerzoegerung dly;
        dly.N = stored;
        TBTVerzoegerung loaded;
        ComponentBench::Read(loaded, ComponentBench::Write(dly), 41);
        EXPECT_EQ(loaded.N, want);
        // Runs on its ring whatever happened to N.
        ComponentBench bench(loaded);
        // This puts the unclamped value back after loading, so Start has to limit it by itself.
        // With a delay of 500 the output would still be 0 after 250 steps; with any length from 1
        // to 100 it is 1.
        loaded.N = stored;
        bench.Start();
        bench.SetInput(0, 1.0L);
        bench.Step(250);
        EXPECT_EQ(bench.Output(0), 1.0L);
    }
}

TEST(PowerOnReset, LowOnlyBetween10And100Ms)
{
    // The second base lies 64 below the wrap, so the count passes zero 64 ms into the first run,
    // in the middle of the low phase from 11 to 100 ms.
    for (std::uint32_t base : {0u, 0xFFFFFFC0u}) {  // also across the wrap of the tick count
        ManualClock time;
        time.setTickBase(base);
        ScopedClock scoped(time);
        TBTPowerOnReset por;
        ComponentBench bench(por);
        // The clock runs on between the two runs, so the second passes only if the window is
        // measured from its own Start.
        for (int run = 0; run < 2; ++run) {
            bench.Start();
            EXPECT_TRUE(bench.OutputHigh(0));
            for (int ms = 0; ms <= 150; ++ms) {
                bench.Step();
                EXPECT_EQ(bench.OutputHigh(0), !(ms > 10 && ms <= 100)) << ms << " ms, base " << base;
                time.advanceMilliseconds(1);
            }
            bench.Stop();
        }
    }
}

// A run whose steps come late still gets its reset pulse, for one step at
// least, and only one.
TEST(PowerOnReset, LateStepsStillSeeOnePulse)
{
    ManualClock time;
    ScopedClock scoped(time);
    TBTPowerOnReset por;
    ComponentBench bench(por);
    struct Case {
        std::uint32_t gapMs;  // between the steps after the first
        std::vector<bool> high;
    };
    // With 150 ms gaps the first late step is already past 100 ms but still gets its low output,
    // and the next is high. With 40 ms gaps the steps at 40 and 80 ms are low, those at 120 and
    // 160 ms high. All cases share one component, so each start must arm the pulse again.
    for (const Case& c : {Case{150, {false, true, true, true}}, Case{1000, {false, true, true, true}},
                          Case{40, {false, false, true, true}}}) {
        bench.Start();
        bench.Step();
        EXPECT_TRUE(bench.OutputHigh(0));
        std::vector<bool> high;
        for (int step = 0; step < 4; ++step) {
            time.advanceMilliseconds(c.gapMs);
            bench.Step();
            high.push_back(bench.OutputHigh(0));
        }
        EXPECT_EQ(high, c.high) << c.gapMs << " ms between steps";
        bench.Stop();
    }
}

} // namespace

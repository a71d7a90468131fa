// Function, pulse and ramp generators and the random source, on a manual
// clock.

#include "components/analog/BT_Funktionsgenerator.h"
#include "components/analog/BT_Pulsgenerator.h"
#include "components/analog/BT_Rampengenerator.h"
#include "components/analog/BT_Random.h"
#include "core/Clock.h"
#include "core/PropertyDlg.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>

namespace {

// Drives the function, pulse, ramp and random generators step by step and checks their outputs
// against values worked out by hand. A test sets inputs on a ComponentBench, calls Start and then
// steps; stepAfter moves the shared manual clock before the step, so the component sees exactly
// the elapsed time the test chose. The random tests mostly count steps instead, and use the clock
// only to vary the starting moment. Several checks depend on what earlier steps left behind, so
// the order of steps within a test matters.
class Generators : public ::testing::Test {
protected:
    // Declared before the ScopedClock that refers to it, so it is built first and destroyed last.
    ManualClock clock;
    ScopedClock installed{clock};

    // Advances the clock by `seconds`, then one step.
    void stepAfter(ComponentBench& bench, double seconds)
    {
        clock.advanceSeconds(seconds);
        bench.Step();
    }
};

TEST_F(Generators, FunctionGeneratorWaveforms)
{
    using G = TBTFktGenerator;
    TBTFktGenerator gen;
    ComponentBench bench(gen);
    bench.SetInput(0, 1);
    bench.SetInput(1, 5);
    bench.Start();
    // The expected values are for 1 Hz and amplitude 5. At 0.7 s the rising sawtooth is -5 + 10 *
    // 0.7 = 2 and the falling one its negative, while the triangle, which peaks at 0.5 s, is 5 -
    // 20 * 0.2 = 1.
    struct Point {
        double after;  // seconds since the previous point
        Extended sin, tri, rup, dwn, rec;
    } points[] = {
        {0.25, 5, 0, -2.5L, 2.5L, 5},           // 0.25 s, rising triangle
        {0.45, -4.7552826L, 1, 2, -2, -5},      // 0.7 s
        {0.05, -5, 0, 2.5L, -2.5L, -5},         // 0.75 s, falling triangle
        {0.05, -4.7552826L, -1, 3, -3, -5},     // 0.8 s
        {0.45, 5, 0, -2.5L, 2.5L, 5},           // 1.25 s: one period back
    };
    for (const Point& p : points) {
        stepAfter(bench, p.after);
        // The table rounds the sines to seven decimals, which is off by about 2e-8, so the 1e-9
        // used for the other curves would be too tight here.
        EXPECT_NEAR(double(bench.Output(G::SIN)), double(p.sin), 1e-5);
        EXPECT_NEAR(double(bench.Output(G::TRI)), double(p.tri), 1e-9);
        EXPECT_NEAR(double(bench.Output(G::RUP)), double(p.rup), 1e-9);
        EXPECT_NEAR(double(bench.Output(G::DWN)), double(p.dwn), 1e-9);
        EXPECT_EQ(bench.Output(G::REC), p.rec);
    }

    // "f" open (and 0 or negative): 0.001 Hz, a period of 1000 s.
    for (bool open : {true, false}) {
        TBTFktGenerator slow;
        ComponentBench b(slow);
        if (open)
            b.Disconnect(0);
        else
            b.SetInput(0, -3);
        b.SetInput(1, 5);
        b.Start();
        // A quarter of the 1000 s period: the sine stands at its peak of 5 and the rising sawtooth
        // at -5 + 10 * 0.25 = -2.5.
        stepAfter(b, 250);
        EXPECT_NEAR(double(b.Output(G::SIN)), 5, 1e-9);
        EXPECT_NEAR(double(b.Output(G::RUP)), -2.5, 1e-9);
    }
}

TEST_F(Generators, FunctionGeneratorStartClearsOnlyDwn)
{
    TBTFktGenerator gen;
    // A preset value that Start would not produce by itself shows which outputs it writes and
    // which it leaves alone.
    for (int i = 0; i < gen.OutputCount(); ++i)
        gen.Output(i).Value = 2;
    ComponentBench bench(gen);
    clock.advanceSeconds(7);  // time before the start does not count
    bench.Start();
    EXPECT_EQ(bench.Output(TBTFktGenerator::DWN), 0);
    EXPECT_EQ(bench.Output(TBTFktGenerator::SIN), 2);
    bench.SetInput(0, 1);
    bench.SetInput(1, 5);
    stepAfter(bench, 0.25);
    EXPECT_NEAR(double(bench.Output(TBTFktGenerator::SIN)), 5, 1e-9);
}

// A pulse generator started with its high and low times.
struct PulseRun {
    // The bench is initialised from the pulse generator, so this member has to stay in front of
    // it.
    TBTPulse pulse;
    ComponentBench bench{pulse};

    PulseRun(Extended th, Extended tl)
    {
        // Input 0 takes the high time and input 1 the low time; both are in place before Start, so
        // the first phase already uses them.
        bench.SetInput(0, th);
        bench.SetInput(1, tl);
        bench.Start();
    }
};

TEST_F(Generators, PulseGeneratorLowFirstThenHigh)
{
    PulseRun run(0.2L, 0.8L);
    ComponentBench& bench = run.bench;
    EXPECT_FALSE(bench.OutputHigh(0));
    // 10 ms steps: the level changes in the step that passes the phase.
    int firstHigh = 0, firstLowAgain = 0;
    // One full period is 80 low steps and 20 high ones, so 120 steps leave a margin. If the level
    // never falls again, firstLowAgain stays 0 and the last check fails instead of the loop
    // running on.
    for (int step = 1; step <= 120 && !firstLowAgain; ++step) {
        stepAfter(bench, 0.01);
        if (bench.OutputHigh(0) && !firstHigh)
            firstHigh = step;
        if (!bench.OutputHigh(0) && firstHigh && !firstLowAgain)
            firstLowAgain = step;
    }
    // One step of tolerance, because 0.01 s has no exact binary form and the summed time may pass
    // the boundary a step earlier or later.
    EXPECT_NEAR(firstHigh, 80, 1);
    EXPECT_NEAR(firstLowAgain - firstHigh, 20, 1);
}

TEST_F(Generators, PulseGeneratorMeanPeriodWithIrregularSteps)
{
    PulseRun run(0.2L, 0.8L);
    ComponentBench& bench = run.bench;
    // The fixed seed gives the same step lengths in each run, so a failure can be repeated.
    std::mt19937 lengths(42);
    std::uniform_int_distribution<int> micros(1, 50'000);
    double now = 0, firstRise = -1, lastRise = 0;
    int rises = 0;
    bool high = false;
    // 101 rising edges enclose 100 whole periods.
    while (rises < 101) {
        const int us = micros(lengths);
        clock.advanceMicroseconds(us);
        now += us * 1e-6;
        bench.Step();
        if (bench.OutputHigh(0) && !high) {
            // The first rise fills firstRise, which is negative until then; each later one
            // overwrites lastRise.
            ++rises;
            (firstRise < 0 ? firstRise : lastRise) = now;
        }
        high = bench.OutputHigh(0);
    }
    // A rise is noticed at most one step late, that is 0.05 s, and this error may enter the whole
    // span only once. A generator that restarted its phase at the step that noticed the change
    // would add the delay to each period and miss this bound.
    EXPECT_NEAR((lastRise - firstRise) / 100, 1.0, 0.05 / 100);
}

TEST_F(Generators, PulseGeneratorZeroAndNegativeTimes)
{
    // Both times 0: a change in every step in which time has passed; a
    // negative low time counts as 0.
    struct Case {
        // Phases are counted from where the previous one was due to end, not from the step that
        // noticed it. With 1.5 ms high and no low time, the high phase begins at 0 and is over at
        // 2 ms; the low one ends at once, so 3 ms is high again, in a phase running from 1.5 to 3
        // ms, and 4 ms is low. One step makes at most one change.
        Extended th, tl;
        std::array<bool, 6> levels;  // after steps of 1 ms, 0, 1 ms, 1 ms, 1 ms, 1 ms
    } cases[] = {{0, 0, {true, false, true, false, true, false}},
                 {0.0015L, -4, {true, true, false, true, false, true}}};
    for (const Case& k : cases) {
        PulseRun run(k.th, k.tl);
        ComponentBench& bench = run.bench;
        const double gaps[] = {0.001, 0, 0.001, 0.001, 0.001, 0.001};
        for (int i = 0; i < 6; ++i) {
            stepAfter(bench, gaps[i]);
            EXPECT_EQ(bench.OutputHigh(0), k.levels[size_t(i)]) << double(k.tl) << " step " << i;
        }
    }
}

TEST_F(Generators, RampRunsFromAFallingEdge)
{
    using R = TBTRampenGenerator;
    TBTRampenGenerator ramp;
    ComponentBench bench(ramp);
    // The ramp runs from Y1 to Y2 within T seconds; Y0 is the resting value shown while no ramp
    // runs.
    bench.SetInput(R::Y1, 2);
    bench.SetInput(R::Y2, 12);
    bench.SetInput(R::T, 1);
    bench.SetInput(R::Y0, -1);
    bench.Start();
    // "|RUN" open: never starts, "Y" follows "Y0".
    for (int i = 0; i < 3; ++i)
        stepAfter(bench, 0.5);
    EXPECT_FALSE(bench.OutputHigh(R::RUN));
    EXPECT_EQ(bench.Output(R::Y), -1);

    // The open input counts as high, so the first low level is already a falling edge.
    bench.SetInputBool(R::RUN_IN, false);
    stepAfter(bench, 0.1);  // the edge step does nothing else
    EXPECT_TRUE(bench.OutputHigh(R::RUN));
    EXPECT_EQ(bench.Output(R::Y), -1);
    // Changes during the ramp wait for the next start.
    bench.SetInput(R::Y2, 100);
    bench.SetInput(R::T, 50);
    stepAfter(bench, 0.25);
    // 2 + (12 - 2) * 0.25 = 4.5, still with the end value 12 and duration 1 latched at the edge.
    EXPECT_NEAR(double(bench.Output(R::Y)), 4.5, 1e-9);
    EXPECT_NEAR(double(bench.Output(R::T_OUT)), 0.25, 1e-9);
    stepAfter(bench, 0.75);
    EXPECT_NEAR(double(bench.Output(R::Y)), 12, 1e-9);
    // Reaching T exactly does not end the ramp; only a step later than T does.
    EXPECT_TRUE(bench.OutputHigh(R::RUN));
    stepAfter(bench, 0.001);  // past T: ends, "Y" unchanged
    EXPECT_FALSE(bench.OutputHigh(R::RUN));
    // The elapsed time is held at the duration, not at the 1.001 s that have really passed.
    EXPECT_EQ(bench.Output(R::T_OUT), 1);
    EXPECT_NEAR(double(bench.Output(R::Y)), 12, 1e-9);
    stepAfter(bench, 0.001);
    // The resting value returns one step after the ramp has ended.
    EXPECT_EQ(bench.Output(R::Y), -1);

    // A rising edge cuts a ramp off; the next falling edge latches anew.
    bench.SetInputBool(R::RUN_IN, true);
    // The high level needs a step of its own; otherwise the generator would see low follow low and
    // find no edge.
    stepAfter(bench, 0.001);
    bench.SetInputBool(R::RUN_IN, false);
    stepAfter(bench, 0.001);
    stepAfter(bench, 5);
    // Now the values set during the first ramp apply: 5 s of 50 s is a tenth of the way from 2 to
    // 100, so 11.8.
    EXPECT_NEAR(double(bench.Output(R::Y)), 2 + 98 * 0.1, 1e-9);
    bench.SetInputBool(R::RUN_IN, true);
    stepAfter(bench, 0.001);
    EXPECT_FALSE(bench.OutputHigh(R::RUN));
    stepAfter(bench, 0.001);
    EXPECT_EQ(bench.Output(R::Y), -1);
}

TEST_F(Generators, RampOfZeroDuration)
{
    using R = TBTRampenGenerator;
    TBTRampenGenerator ramp;
    ComponentBench bench(ramp);
    // T is left unset here, and the ramp then behaves as one without duration.
    bench.SetInput(R::Y2, 7);
    bench.SetInput(R::Y0, 3);
    bench.SetInputBool(R::RUN_IN, false);
    bench.Start();
    bench.Step();  // low after a start is no edge: "Y" follows "Y0"
    EXPECT_EQ(bench.Output(R::Y), 3);
    bench.SetInputBool(R::RUN_IN, true);
    bench.Step();
    bench.SetInputBool(R::RUN_IN, false);
    bench.Step();
    bench.Step();  // no time has passed: "Y" := "Y2"
    EXPECT_EQ(bench.Output(R::Y), 7);
    EXPECT_TRUE(bench.OutputHigh(R::RUN));
    stepAfter(bench, 1e-6);  // ends without changing "Y"
    EXPECT_FALSE(bench.OutputHigh(R::RUN));
    EXPECT_EQ(bench.Output(R::Y), 7);
    bench.Step();
    EXPECT_EQ(bench.Output(R::Y), 3);
}

QStringList generatorOutputs(const TIOBauteil& c)
{
    // Names are listed in pin order, so comparisons with this list check the order as well as the
    // set.
    QStringList names;
    for (int i = 0; i < c.OutputCount(); ++i)
        names << c.Output(i).Name();
    return names;
}

TEST_F(Generators, RandomOutputsFollowModeAndMaximum)
{
    // A digital source has as many outputs as the maximum needs binary digits, and at least one: 3
    // fits in two bits, 4 needs three, and 256 needs nine where 255 needs eight. The analog source
    // has a single output whatever the maximum.
    struct Case {
        bool digital;
        int maximum;
        int outputs;
    } cases[] = {{false, 255, 1}, {true, 1, 1}, {true, -5, 1}, {true, 2, 2}, {true, 3, 2}, {true, 4, 3},
                 {true, 7, 3},    {true, 255, 8}, {true, 256, 9}, {true, INT_MAX, 31}};
    for (const Case& k : cases) {
        TBTRandom random;
        random.SetRange(k.digital, 0, k.maximum);
        EXPECT_EQ(random.OutputCount(), k.outputs) << k.maximum;
        EXPECT_EQ(random.Output(random.OutputCount() - 1).Name(),
                  k.digital ? QStringLiteral("B0") : QStringLiteral("A"));
    }
    TBTRandom random;
    random.SetRange(true, 0, 7);
    EXPECT_EQ(generatorOutputs(random), (QStringList{"B2", "B1", "B0"}));

    // A stored output count that no maximum gives is damage; another one
    // gives way to mode and maximum.
    ByteStream fields;
    StreamWriter w(fields);
    // The fields must be written in this order: mode, minimum, maximum.
    w.writeBoolean(true);
    w.writeInteger(0);
    w.writeInteger(7);
    TBTRandom refused;
    // 200 outputs is more than the 31 that the largest maximum gives, so reading must throw.
    EXPECT_THROW(ComponentBench::Read(refused, withPinCounts(refused, 0, 200) + fields.data(), 41), StreamError);
    TBTRandom read;
    // Five outputs is a possible count, only not the one for maximum 7, so reading succeeds and
    // leaves three.
    EXPECT_EQ(ComponentBench::Read(read, withPinCounts(read, 0, 5) + fields.data(), 41), 0);
    EXPECT_EQ(generatorOutputs(read), (QStringList{"B2", "B1", "B0"}));
    EXPECT_TRUE(read.Output(0).Inverted);  // the flags of pins that remain
    TBTRandom back;
    EXPECT_EQ(ComponentBench::RoundTrip(read, back, 41), ComponentBench::Write(read));
    EXPECT_EQ(back.Maximum(), 7);
    EXPECT_TRUE(back.Digital());
}

// The value a digital random source shows on its bits.
std::int64_t bitsValue(const ComponentBench& bench, const TIOBauteil& c)
{
    // Output 0 is the highest bit, so each further output doubles the value and adds its own
    // level: high, low, high gives 5. Up to 31 outputs fit easily into 64 bits.
    std::int64_t v = 0;
    for (int k = 0; k < c.OutputCount(); ++k)
        v = v * 2 + (bench.OutputHigh(k) ? 1 : 0);
    return v;
}

TEST_F(Generators, RandomDigitalValuesAreUniform)
{
    TBTRandom random;
    random.SetRange(true, 0, 7);
    ComponentBench bench(random);
    bench.Start();
    std::array<int, 8> counts{};
    for (int draw = 0; draw < 80'000; ++draw) {
        // A new value appears once in this many steps, so each pass looks at a fresh draw.
        bench.Step(TBTRandom::kStepsPerValue);
        ++counts[size_t(bitsValue(bench, random))];
    }
    // Eight equally likely values share 80,000 draws, 10,000 each. The standard deviation of a
    // count is about 94, so 500 lies more than five of them away.
    for (int c : counts)
        EXPECT_NEAR(c, 10'000, 500);
}

TEST_F(Generators, RandomValuesComeEveryFifthStepAndRepeat)
{
    // The clock is moved and not put back, so the offsets of successive calls add up.
    auto run = [&](int startMicros) {
        clock.advanceMicroseconds(startMicros);
        TBTRandom random;
        random.SetRange(false, 0, 1000);
        ComponentBench bench(random);
        bench.Start();
        std::vector<Extended> values;
        for (int step = 1; step <= 20; ++step) {
            bench.Step();
            // Between draws the output holds the last value, and 0 before the first one. Twenty
            // steps yield four values.
            if (step % 5)
                EXPECT_EQ(bench.Output(0), values.empty() ? 0 : values.back()) << step;
            else
                values.push_back(bench.Output(0));
        }
        return values;
    };
    const auto first = run(0);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(run(12345), first);
    // Takes back the offset of the second run. The sequence depends on the clock at the start, so
    // the same moment must give the same values again.
    clock.advanceMicroseconds(-12345);
    EXPECT_EQ(run(0), first);
}

TEST_F(Generators, RandomRangesTakeTheSpanAsAMagnitude)
{
    // The distance between the limits is added upwards from the minimum even if the maximum is
    // smaller: analog 5 and 1 give 5 up to 5 + 4 = 9. Digital ranges include the maximum, so 1 to
    // 6 covers six values.
    struct Case {
        bool digital;
        int minimum, maximum;
        Extended lo, hi;  // the values seen lie in [lo, hi)
    } cases[] = {
        {false, 5, 1, 5, 9},
        {false, -3, -3, -3, -2},  // no span: always the minimum
        {true, 6, 5, 6, 7},       // |5 - 6 + 1| = 0: the minimum
        {true, 1, 6, 1, 7},
    };
    for (const Case& k : cases) {
        TBTRandom random;
        random.SetRange(k.digital, k.minimum, k.maximum);
        ComponentBench bench(random);
        bench.Start();
        // Both start outside any expected range, so the first draw replaces them.
        Extended seenLo = 1e9, seenHi = -1e9;
        for (int draw = 0; draw < 2000; ++draw) {
            bench.Step(TBTRandom::kStepsPerValue);
            const Extended v = k.digital ? Extended(bitsValue(bench, random)) : bench.Output(0);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        EXPECT_GE(seenLo, k.lo) << k.minimum << ".." << k.maximum;
        EXPECT_LT(seenHi, k.hi) << k.minimum << ".." << k.maximum;
        // The smallest of 2000 draws must fall into the lowest quarter, for 5 to 9 below about 6;
        // a generator stuck near the top would pass the two checks above.
        EXPECT_LT(seenLo, k.lo + (k.hi - k.lo) / 4 + 0.001L);
    }

    // The widest range a file can hold: computed in 64 bits.
    for (auto [lo, hi] : {std::pair{INT_MIN, INT_MAX}, std::pair{INT_MAX, INT_MIN}}) {
        TBTRandom random;
        random.SetRange(true, lo, hi);
        ComponentBench bench(random);
        bench.Start();
        // Fifty draws run the arithmetic at the extremes, where the span of 2^32 no longer fits 32
        // bits; only the pin count is compared afterwards.
        bench.Step(TBTRandom::kStepsPerValue * 50);
        EXPECT_EQ(random.OutputCount(), hi == INT_MAX ? 31 : 1);
    }
}

TEST_F(Generators, RandomDialogAndHint)
{
    ScriptedPresenter presenter;
    // The script plays the user: it fills the pending values of the rows, and EditProperties
    // applies them only when the dialog ends with OK.
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Ausgang"))->Pending = 1;
        d.PropScrollbox.FindRow(QStringLiteral("Bereich [max]"))->Pending = 4;
    };
    TBTRandom random;
    EXPECT_TRUE(random.GetHint().endsWith(QStringLiteral("\r0...1")));
    EXPECT_EQ(random.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, random.GetTypeName());
    EXPECT_EQ(presenter.help, 18545);
    EXPECT_EQ(presenter.rows, (QStringList{"Ausgang", "Bereich [min]", "Bereich [max]"}));
    EXPECT_TRUE(random.Digital());
    EXPECT_EQ(random.Maximum(), 4);
    EXPECT_EQ(random.OutputCount(), 3);
    EXPECT_TRUE(random.GetHint().endsWith(QStringLiteral("\rdigital")));
    // Cancel keeps the settings shown.
    presenter.result = mrCancel;
    presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Ausgang"))->Pending = 0; };
    EXPECT_EQ(random.EditProperties(), mrCancel);
    EXPECT_TRUE(random.Digital());
    EXPECT_EQ(random.OutputCount(), 3);
}

} // namespace

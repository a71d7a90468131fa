// The sampled-time base of the dynamic blocks (period list, stored period,
// streams, filter, dialog rows), the integrator and the differentiator.

#include "components/analog/BT_Differenzierer.h"
#include "components/analog/BT_Glieder.h"
#include "components/analog/BT_Integrierer.h"
#include "components/analog/BT_Regler.h"
#include "core/Globals.h"
#include "core/RealCodec.h"
#include "tests/components/analog/SampledTestSupport.h"
#include "tests/components/common/KitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<SampledComponent>()>;

// Tests the blocks that compute at a sample period, from the period list through streams and
// dialogs to the computed output. Factories let the shared stream, dialog and huge-period tests
// run the same checks on several classes with new objects. Numeric tests put a block on a
// ClockedBench and advance its manual clock before a step, so elapsed time is exact and
// repeatable. Two modes run through the file: index 0, "Max", has period -1 and uses the elapsed
// time, while the other list entries compute once per fixed period. Periods pass through a 6-byte
// real, so expected values go through stored() or Period().
template <class C>
Factory make()
{
    return [] { return std::make_unique<C>(); };
}

// The classes that share the sampled stream layout. Tests looping over this list depend on the
// period and index standing at the start of a class's own part, so a class added here has to write
// them there too.
const std::vector<Factory>& allSampled()
{
    static const std::vector<Factory> f{make<TBTIntegrierer>(), make<TBTDifferenzierer>(), make<TBTPT1>(),
                                        make<TBTPT2>(),         make<TBTDT1>(),            make<TBT_PI_Regler>(),
                                        make<TBT_PD_Regler>(),  make<TBT_PID_Regler>()};
    return f;
}

// Encodes and decodes once, giving the value a period has after the loss of precision in 6 bytes.
// Comparing with 0.01L directly would fail.
Extended stored(Extended seconds)
{
    return decodeReal48(encodeReal48(seconds).data());
}

TEST(SamplePeriods, ListAndStoredValues)
{
    const QStringList& labels = sampled::PeriodLabels();
    ASSERT_EQ(labels.size(), 21);
    EXPECT_EQ(labels.front(), QStringLiteral("Max"));
    EXPECT_EQ(labels[4], QStringLiteral("10 ms"));
    EXPECT_EQ(labels.back(), QStringLiteral("30 min"));
    // Entry 0 has no length of its own; -1 marks it as following the elapsed time.
    EXPECT_EQ(sampled::PeriodOf(0), -1);
    EXPECT_EQ(sampled::PeriodOf(10), 1);
    EXPECT_EQ(sampled::PeriodOf(20), 1800);
    // Not exactly 0.01: the nearest 6-byte real.
    EXPECT_EQ(sampled::PeriodOf(4), stored(0.01L));
    EXPECT_NE(sampled::PeriodOf(4), 0.01L);
}

TEST(SamplePeriods, CountsAreCheckedConversions)
{
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const std::int64_t top = std::int64_t(1) << 62;
    struct Case {
        Extended seconds;
        std::int64_t frequency;
        std::int64_t counts;
    } cases[] = {
        {1, 1'000'000, 1'000'000}, {0.0125L, 1000, 12}, {0.0135L, 1000, 14}, {-1, 1'000'000, 0},
        {nan, 1'000'000, 0},       {inf, 1'000'000, top}, {1.7e38L, 1'000'000'000, top},
    };
    // Halves go to the even neighbour: 0.0125 s at 1000 Hz is 12.5 counts and becomes 12, 0.0135 s
    // is 13.5 and becomes 14. Negative and NaN periods give 0. Infinity and 1.7e38 s at 1 GHz stop
    // at 2^62, which still fits a signed 64-bit count, where a plain conversion would be
    // undefined.
    for (const Case& c : cases)
        EXPECT_EQ(sampled::CountsOf(c.seconds, c.frequency), c.counts) << double(c.seconds);
}

TEST(SampledStreams, NewIntegratorEndsWithPeriodAndIndex)
{
    TBTIntegrierer integrator;
    const QByteArray data = ComponentBench::Write(integrator);
    // Six bytes hold the period -1, the last two the index 0.
    EXPECT_EQ(data.right(8), QByteArray::fromHex("8100000000800000"));
}

TEST(SampledStreams, EveryClassRoundTripsByteForByte)
{
    for (const Factory& f : allSampled()) {
        auto c = f();
        // An index other than the default 0 shows that the fresh block really took its period from
        // the stream.
        c->SetPeriodIndex(4);
        c->SetName(QStringLiteral("Block"));
        auto fresh = f();
        const QByteArray data = ComponentBench::Write(*c);
        EXPECT_EQ(ComponentBench::RoundTrip(*c, *fresh, 41), data) << c->ClassName().toStdString();
        EXPECT_EQ(fresh->PeriodIndex(), 4);
        EXPECT_EQ(fresh->Period(), stored(0.01L));
    }
}

TEST(SampledStreams, OldIndexGainsSevenExceptForControllers)
{
    for (const Factory& f : allSampled()) {
        auto c = f();
        // The class's own part as it writes it: period -1, index 0, the rest.
        const QByteArray full = ComponentBench::Write(*c);
        // Everything from the period onwards is the class's own part. The search relies on these
        // eight bytes not occurring earlier, in the common part.
        QByteArray own = full.mid(full.indexOf(QByteArray::fromHex("8100000000800000")));
        if (dynamic_cast<TBTDifferenzierer*>(c.get()))
            own.truncate(8);  // its filter record came with version 40
        const QByteArray data =
            StreamAtVersion(*c, 2, [&](StreamWriter& w) { w.writeRaw(own.constData(), own.size()); });
        auto loaded = f();
        EXPECT_EQ(ComponentBench::Read(*loaded, data, 2), 0);
        const bool controller = dynamic_cast<ControllerBase*>(c.get()) != nullptr;
        // In version 2 data index 0 becomes 7 for the plain blocks and stays 0 for those derived
        // from ControllerBase. Only the index is shifted: the period is not looked up again, so
        // the block keeps computing as it did.
        EXPECT_EQ(loaded->PeriodIndex(), controller ? 0 : 7) << c->ClassName().toStdString();
        EXPECT_EQ(loaded->Period(), -1);  // the stored period is kept
    }
}

TEST(SampledStreams, DifferentiatorFilterRecordFromVersion40)
{
    TBTDifferenzierer written;
    written.Filter().Enabled = true;
    written.Filter().SetCornerFrequency(2);
    TBTDifferenzierer loaded;
    ComponentBench::RoundTrip(written, loaded, 41);
    EXPECT_TRUE(loaded.Filter().Enabled);
    // The corner frequency is derived from the angular value W, so it may come back with a
    // rounding error.
    EXPECT_NEAR(double(loaded.Filter().CornerFrequency()), 2.0, 1e-15);

    // Version 39: no record; the filter stays off at 10 Hz.
    TBTDifferenzierer old;
    // The stream ends right after the period and the index, so a reader that expected a filter
    // record here would run out of data.
    const QByteArray data = StreamAtVersion(old, 39, [](StreamWriter& w) {
        w.writeRawReal48(0.01L);
        w.writeRawInt16(4);
    });
    EXPECT_EQ(ComponentBench::Read(old, data, 39), 0);
    EXPECT_FALSE(old.Filter().Enabled);
    EXPECT_EQ(old.Filter().W, TFilter::kDefaultW);
    EXPECT_EQ(old.PeriodIndex(), 4);
}

TEST(SampledStreams, FilterRecordWithAnotherStageCountIsReadAndIgnored)
{
    TBTDifferenzierer c;
    const QByteArray data = StreamAtVersion(c, 41, [](StreamWriter& w) {
        w.writeRawReal48(-1);
        w.writeRawInt16(0);
        w.writeInteger(1);
        w.writeBoolean(true);
        w.writeFloat(1000);
        w.writeInteger(0);
        w.writeInteger(1'000'000);  // stage count
    });
    // No stage values follow the count, so the reader must not loop over it or allocate by it. The
    // settings ahead of the count are still taken.
    EXPECT_EQ(ComponentBench::Read(c, data, 41), 0);
    EXPECT_TRUE(c.Filter().Enabled);
    // It writes its four stages back.
    EXPECT_EQ(ComponentBench::Write(c).right(2), QByteArray::fromHex("0204"));
}

TEST(SampledStreams, DT1FilterIsNotSaved)
{
    TBTDT1 written;
    written.Filter().Enabled = true;
    written.Filter().SetCornerFrequency(3);
    TBTDT1 loaded;
    ComponentBench::RoundTrip(written, loaded, 41);
    // Unlike the differentiator, this class leaves its filter settings out of its stream. The
    // loaded block therefore has the defaults, although the written one was on at 3 Hz.
    EXPECT_FALSE(loaded.Filter().Enabled);
    EXPECT_EQ(loaded.Filter().W, TFilter::kDefaultW);
}

// An index outside 0..20 never indexes the list: the block computes with its
// stored period, and the dialog keeps it unless the user picks an entry.
TEST(SampledStreams, IndexOutsideTheListKeepsTheStoredPeriod)
{
    // 21 is the first index past the end of the list, and 32767 is the largest the 16-bit field
    // can hold.
    for (int index : {21, 300, -1, 32767}) {
        TBTIntegrierer c;
        const QByteArray data = StreamAtVersion(c, 41, [&](StreamWriter& w) {
            w.writeRawReal48(1);
            w.writeRawInt16(std::int16_t(index));
        });
        ComponentBench::Read(c, data, 41);
        EXPECT_EQ(c.PeriodIndex(), index);
        EXPECT_EQ(c.Period(), 1);

        ScriptedPresenter presenter;
        // OK without a choice must write back neither a clamped index nor a period looked up from
        // one.
        EXPECT_EQ(c.EditProperties(), mrOk);
        EXPECT_EQ(c.PeriodIndex(), index);
        EXPECT_EQ(c.Period(), 1);
        presenter.edit = [](TDefault_Dlg& d) { d.PropScrollbox.FindRow(QStringLiteral("Abtastrate"))->Pending = 3; };
        // Picking an entry replaces both values: index 3 and its 5 ms.
        c.EditProperties();
        EXPECT_EQ(c.PeriodIndex(), 3);
        EXPECT_EQ(c.Period(), stored(0.005L));
    }
    // An old file's index 15 plus 7 is past the list.
    TBTPT1 old;
    ComponentBench::Read(old, StreamAtVersion(old, 2, [](StreamWriter& w) {
                             w.writeRawReal48(60);
                             w.writeRawInt16(15);
                         }),
                         2);
    // 15 + 7 = 22 is kept as it is, and the stored 60 s remain the period in use.
    EXPECT_EQ(old.PeriodIndex(), 22);
    EXPECT_EQ(old.Period(), 60);
}

TEST(SampledStreams, HugeStoredPeriodIsHarmless)
{
    for (const Factory& f : allSampled()) {
        auto c = f();
        // Index 10 is 1 s, which gives the period a known byte pattern that can be found and
        // replaced below.
        c->SetPeriodIndex(10);
        QByteArray data = ComponentBench::Write(*c);
        // Overwrite the period (6 bytes before the index) with the largest
        // 6-byte real.
        const qsizetype at = data.indexOf(QByteArray::fromHex("810000000000")) ;
        ASSERT_GE(at, 0);
        data.replace(at, 6, QByteArray::fromHex("ffffffffff7f"));
        ComponentBench::Read(*c, data, 41);
        ClockedBench b(*c);
        b.bench.SetInput(0, 1);
        b.bench.Start();
        b.StepAfter(1000);
        b.clock.advanceSeconds(1e6);
        b.bench.Step();
        // Neither a millisecond nor a million seconds completes such a period, so the output stays
        // at 0 in spite of the input of 1.
        EXPECT_EQ(b.Output(), 0) << c->ClassName().toStdString();
    }
}

TEST(SampledDialog, RowsOfEachClass)
{
    // Rows are compared by their translated text, so the language has to be fixed before a dialog
    // opens.
    ScopedLanguage german(0);
    const QStringList standard{QStringLiteral("Optionen"), QStringLiteral("Name"),
                               QStringLiteral("Zur Laufzeit einstellbar")};
    const QString period = QStringLiteral("Abtastrate");
    const QStringList limits{QStringLiteral("Ausgang"), QStringLiteral("Grenze [min/max]")};
    const QStringList init{QStringLiteral("Integration"), QStringLiteral("Init")};
    const QStringList filter{QStringLiteral("Filter"), QStringLiteral("Aktivieren"), QStringLiteral("Filter fo [Hz]")};
    struct Case {
        Factory make;
        QStringList rows;
    } cases[] = {
        {make<TBTIntegrierer>(), QStringList{period} + standard},
        {make<TBTDifferenzierer>(), QStringList{period} + filter + standard},
        {make<TBTPT2>(), QStringList{period} + standard},
        {make<TBTDT1>(), QStringList{period} + filter + standard},
        {make<TBT_PI_Regler>(), QStringList{period} + limits + init + standard},
        {make<TBT_PD_Regler>(), QStringList{period} + limits + filter + standard},
        {make<TBT_PID_Regler>(), QStringList{period} + limits + init + filter + standard},
    };
    for (const Case& c : cases) {
        auto block = c.make();
        block->SetName(QStringLiteral("Regler1"));
        ScriptedPresenter presenter;
        block->EditProperties();
        EXPECT_EQ(presenter.rows, c.rows) << block->ClassName().toStdString();
        EXPECT_EQ(presenter.caption, QStringLiteral("Regler1"));
        EXPECT_EQ(presenter.help, block->HelpContext);
    }
}

TEST(SampledDialog, SettingsAreTakenOnOkAndKeptOnCancel)
{
    ScopedLanguage english(1);
    TBT_PID_Regler pid;
    ScriptedPresenter presenter;
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Sample rate"))->Pending = 10;
        // The limit row holds two texts, minimum first; OK turns them into Lower and Upper.
        d.PropScrollbox.FindRow(QStringLiteral("Limit [min/max]"))->Pending =
            QStringList{QStringLiteral("-2"), QStringLiteral("3")};
        d.PropScrollbox.FindRow(QStringLiteral("Init"))->Pending = QStringLiteral("0.5");
        d.PropScrollbox.FindRow(QStringLiteral("Enable"))->Pending = true;
        d.PropScrollbox.FindRow(QStringLiteral("Filter fo [Hz]"))->Pending = QStringLiteral("4");
    };
    EXPECT_EQ(pid.EditProperties(), mrOk);
    EXPECT_EQ(pid.Period(), 1);
    EXPECT_EQ(pid.Lower, -2);
    EXPECT_EQ(pid.Upper, 3);
    EXPECT_EQ(pid.Init, 0.5L);
    EXPECT_TRUE(pid.Filter().Enabled);
    // The dialog takes the corner frequency in Hz, the filter keeps it as 2π·fo, here 2π·4 = 8π.
    EXPECT_NEAR(double(pid.Filter().W), 8 * M_PI, 1e-12);

    // Cancel: nothing changes.
    presenter.edit = nullptr;
    presenter.result = mrCancel;
    EXPECT_EQ(pid.EditProperties(), mrCancel);
    EXPECT_EQ(pid.Upper, 3);
    EXPECT_EQ(pid.PeriodIndex(), 10);
}

// ---- filter

TEST(Filter, OffPassesThroughWithoutReadingTime)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TFilter f;
    f.Reset();
    clock.advanceMilliseconds(500);
    // This call must not move the time base. If it did, the next one would see no elapsed time and
    // return 0 instead of 0.0625.
    EXPECT_EQ(f.Process(7), 7);
    // Switched on now, its time base is still the reset's: k = w·0.5 s.
    f.Enabled = true;
    f.W = 1;
    const Extended out = f.Process(1);
    // Each stage takes half of the one before it: 0.5, 0.25, 0.125 and 0.0625, the last being the
    // output.
    Extended u = 1;
    for (int i = 0; i < 4; ++i)
        u = 0.5L * u;  // stage i := 0 + 0.5·(u - 0)
    EXPECT_EQ(out, u);
    EXPECT_EQ(f.Stage(0), 0.5L);
}

TEST(Filter, StepPassesFourStagesAndLongGapsAreBounded)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TFilter f;
    f.Enabled = true;
    f.Reset();
    // 10 Hz, steps of 1 ms: k = 0.0628...; the output starts slowly (fourth
    // order) and settles at the input.
    Extended previous = 0;
    for (int i = 0; i < 1000; ++i) {
        clock.advanceMilliseconds(1);
        const Extended out = f.Process(1);
        // With k below 1 a stage moves only part of the way to its input, so the step response
        // rises without overshoot.
        EXPECT_GE(out, previous);
        previous = out;
        // The first output is about k to the fourth power, 0.0628^4 or 1.6e-5, far below what a
        // single stage would give.
        if (i == 0) {
            EXPECT_LT(out, 1e-4L);
        }
    }
    EXPECT_NEAR(double(previous), 1.0, 1e-6);
    // A gap of an hour: k is huge, the stages overshoot to the bound.
    clock.advanceSeconds(3600);
    f.Process(-1);
    // k is about 62.8 · 3600 = 226,000. Unbounded, the first stage would jump from 1 to about
    // -452,000 and the next would multiply that by k again.
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::fabs(f.Stage(i)), TFilter::kStageLimit);
}

// ---- integrator

TEST(Integrator, OneSecondPeriodRisesByOneEachWholeSecond)
{
    TBTIntegrierer c;
    c.SetPeriodIndex(10);
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.Start();
    for (int ms = 1; ms <= 3500; ++ms) {
        b.StepAfter(1000);
        // The integer division gives the whole seconds passed: 0 up to 999 ms, 1 from 1000 ms on.
        // It would show a computation one step early or late.
        ASSERT_EQ(b.Output(), Extended(ms / 1000)) << ms;
    }
    // Late steps: one period per step until it has caught up.
    b.StepAfter(2'600'000);  // t = 6.1 s
    // At 6.1 s the periods ending at 4, 5 and 6 s are due. This step does the first, the next two
    // steps the others, and a further one finds nothing due before 7 s.
    EXPECT_EQ(b.Output(), 4);
    b.bench.Step();
    b.bench.Step();
    EXPECT_EQ(b.Output(), 6);
    b.bench.Step();
    EXPECT_EQ(b.Output(), 6);
}

TEST(Integrator, MaxFollowsTheElapsedTime)
{
    TBTIntegrierer c;
    ClockedBench b(c);
    b.bench.SetInput(0, 2);
    b.clock.advanceSeconds(100);  // before the start: not counted
    b.bench.Start();
    b.StepAfter(250'000);
    // 2 · 0.25 s = 0.5, and one more second adds 2. Had the 100 s before the start counted, 200
    // would be added.
    EXPECT_EQ(b.Output(), 0.5L);
    b.StepAfter(1'000'000);
    EXPECT_EQ(b.Output(), 2.5L);
}

TEST(Integrator, ResetHeldLowKeepsZeroWithoutJump)
{
    for (int index : {0, 10}) {
        TBTIntegrierer c;
        c.SetPeriodIndex(index);
        ClockedBench b(c);
        b.bench.SetInput(0, 1);
        b.bench.Start();
        b.StepAfter(2'000'000);
        // One step of 2 s counts in full with "Max" but as a single period with 1 s, which leaves
        // one period outstanding when the reset comes.
        EXPECT_EQ(b.Output(), index == 0 ? 2 : 1);
        b.bench.SetInputBool(1, false);
        for (int i = 0; i < 5; ++i) {
            b.StepAfter(1'000'000);
            EXPECT_EQ(b.Output(), 0);
        }
        b.bench.SetInputBool(1, true);
        // Time restarts at the last step under reset. Neither the outstanding period nor the five
        // seconds held low may show up now: "Max" gives 0.5 after half a second, the 1 s period
        // still 0, and both reach 1 after the full second.
        b.StepAfter(500'000);
        EXPECT_EQ(b.Output(), index == 0 ? 0.5L : 0);
        b.StepAfter(500'000);
        EXPECT_EQ(b.Output(), 1);
    }
}

TEST(Integrator, StateReplacesTheIntegral)
{
    TBTIntegrierer c;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.Start();
    b.StepAfter(3'000'000);
    b.bench.SaveState();
    b.bench.Stop();
    EXPECT_EQ(b.Output(), 0);
    EXPECT_EQ(b.bench.Ini().readFloat(c.StateSection(QStringLiteral("MAIN")), QStringLiteral("Value"), -1), 3);
    b.bench.Start();
    b.bench.LoadState();
    // The loaded integral is at the output before any step, and the next second adds to it: 3 + 1
    // = 4.
    EXPECT_EQ(b.Output(), 3);
    b.StepAfter(1'000'000);
    EXPECT_EQ(b.Output(), 4);
}

// ---- differentiator

TEST(Differentiator, RampGivesItsSlopeAtEveryComputation)
{
    const Extended slope = 3;
    TBTDifferenzierer c;
    c.SetPeriodIndex(4);  // "10 ms"
    ClockedBench b(c);
    b.bench.Start();
    // The input rises by 0.03 in 10 ms, but the block divides by its stored period, which is not
    // exactly 0.01, so the result is not exactly 3 either.
    const Extended expected = slope * 0.01L / c.Period();
    // Steps of 1 ms for 1,200 periods, across the 999th computation; the
    // input is the ramp at the step. From the second computation on each
    // one sees 10 ms of the ramp.
    for (int ms = 1; ms <= 12'000; ++ms) {
        b.bench.SetInput(0, slope * ms / 1000);
        b.StepAfter(1000);
        // The first computation compares with 0 instead of an earlier sample, so checking starts
        // after the second one, at 20 ms.
        if (ms > 25) {
            ASSERT_NEAR(double(b.Output()), double(expected), 1e-9) << ms;
        }
    }
}

TEST(Differentiator, FirstComputationAgainstZero)
{
    for (int index : {0, 4}) {
        TBTDifferenzierer c;
        c.SetPeriodIndex(index);
        ClockedBench b(c);
        b.bench.SetInput(0, 5);
        b.bench.Start();
        b.StepAfter(20'000);
        // "Max" divides by the 20 ms passed, 5 / 0.02 = 250. The fixed period divides by its own
        // 10 ms and gives about 500. Only one computation runs in this step; a second would
        // compare 5 with 5 and give 0.
        EXPECT_NEAR(double(b.Output()), index == 0 ? 5 / 0.02 : double(5 / c.Period()), 1e-9);
        // "/RST" low restarts it: the next computation is against 0 again.
        b.bench.SetInputBool(1, false);
        b.StepAfter(1000);
        EXPECT_EQ(b.Output(), 0);
        b.bench.SetInputBool(1, true);
        b.bench.SetInput(0, 5);
        // The reset step also moves the time base, so "Max" again sees 20 ms and not 21.
        b.StepAfter(20'000);
        EXPECT_NEAR(double(b.Output()), index == 0 ? 5 / 0.02 : double(5 / c.Period()), 1e-9);
    }
}

TEST(Differentiator, NoElapsedTimeInMaxLeavesOutputAsItIs)
{
    TBTDifferenzierer c;
    ClockedBench b(c);
    b.bench.SetInput(0, 1);
    b.bench.Start();
    b.bench.Step();  // no time since the start
    EXPECT_EQ(b.Output(), 0);
    b.StepAfter(1000);
    const Extended first = b.Output();
    EXPECT_NEAR(double(first), 1000, 1e-9);
    b.bench.SetInput(0, 4);
    // Without elapsed time there is nothing to divide by, so the output stays. The new input 4
    // must not be remembered as the previous sample either: the next step has to give (4 - 1) /
    // 0.001 = 3000, not 0.
    b.bench.Step();
    EXPECT_EQ(b.Output(), first);
    b.StepAfter(1000);
    EXPECT_NEAR(double(b.Output()), 3000, 1e-9);
}

TEST(Differentiator, IdentityAndSymbol)
{
    ScopedLanguage french(2);
    TBTDifferenzierer d;
    TBTIntegrierer i;
    EXPECT_EQ(d.GetTypeName(), QStringLiteral("Différentiel"));
    EXPECT_EQ(i.GetTypeName(), QStringLiteral("Intégrale"));
    EXPECT_EQ(d.TypePrefix(), QStringLiteral("DIF"));
    EXPECT_EQ(i.TypePrefix(), QStringLiteral("INT"));
    EXPECT_EQ(d.Input(1).Name(), QStringLiteral("/RST"));
    EXPECT_EQ(i.Output(0).Name(), QStringLiteral("A"));
}

} // namespace

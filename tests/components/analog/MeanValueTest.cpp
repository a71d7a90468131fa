// The mean value: moving mean on the clock tick, period list, stream.

#include "components/analog/BT_Mittelwert.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// N = 4, "0.1 s" (two ticks per sample), started on input `input`.
struct MeanBench {
    TBTMittelwert mean;
    // Takes a reference to the mean, so the mean must stay declared above it: members are built in
    // declaration order and destroyed in reverse.
    ComponentBench bench{mean};

    // Both parameters and the input are in place before Start, because Start copies the input to
    // the output and the tests count their ticks from there.
    explicit MeanBench(Extended input)
    {
        mean.SetSampleCount(4);
        mean.SetPeriodIndex(0);
        bench.SetInput(0, input);
        bench.Start();
    }
    // Changes the input without a clock tick. The new value enters the mean only at the next
    // sampling tick, so a feed alone leaves the output as it was.
    void feed(Extended input)
    {
        bench.SetInput(0, input);
        bench.Step();
    }
};

// The sum is divided by the number of samples taken, not by N; dividing by 4 from the start would
// give 0.25 after the first tick. Ten ticks in total take five samples, so the ring also wraps
// once.
TEST(MeanValue, ConstantInputGivesItselfFromTheFirstSample)
{
    MeanBench m(1);
    EXPECT_EQ(m.bench.Output(0), 1);  // "A" := "E" at start
    m.bench.Tick();
    EXPECT_EQ(m.bench.Output(0), 1);
    m.bench.Tick(9);
    EXPECT_EQ(m.bench.Output(0), 1);
}

TEST(MeanValue, StepAfterTheRingIsFullRisesInQuarters)
{
    MeanBench m(0);
    m.bench.Tick(7);  // samples of 0 at ticks 1, 3, 5 and 7 fill the ring
    m.feed(1);
    Extended previous = 0;
    // The samples fall on ticks 9, 11, 13 and 15. Each one replaces a 0 by a 1, so the sum goes 1,
    // 2, 3, 4 over N = 4. Quarters are exact in binary, which allows comparing with EXPECT_EQ.
    for (Extended expected : {0.25L, 0.5L, 0.75L, 1.0L}) {
        m.bench.Tick();  // between two samples nothing changes
        EXPECT_EQ(m.bench.Output(0), previous);
        m.bench.Tick();
        EXPECT_EQ(m.bench.Output(0), expected);
        previous = expected;
    }
}

// Three samples in a ring of four: 3/1 = 3, then (3 + 6)/2 = 4.5, then (3 + 6 + 0)/3 = 3.
TEST(MeanValue, WhileFillingTheMeanOfTheSamplesSoFar)
{
    MeanBench m(0);
    m.feed(3);
    m.bench.Tick();  // first tick: sample 3
    EXPECT_EQ(m.bench.Output(0), 3);
    m.feed(6);
    // Two ticks are needed to reach the next sample: tick 2 is idle and tick 3 samples the 6.
    m.bench.Tick(2);
    EXPECT_EQ(m.bench.Output(0), 4.5L);
    m.feed(0);
    m.bench.Tick(2);
    EXPECT_EQ(m.bench.Output(0), 3);
}

TEST(MeanValue, DialogRestartsTheMeanOnOkAndCancelKeepsIt)
{
    for (int result : {mrOk, mrCancel}) {
        MeanBench m(0);
        // Samples at ticks 1, 3, 5 and 7 fill the ring with zeros and tick 8 is idle. The 2 fed
        // next is sampled at tick 9, giving 2/4 = 0.5.
        m.bench.Tick(8);
        m.feed(2);
        m.bench.Tick(2);
        ASSERT_EQ(m.bench.Output(0), 0.5L);
        ScriptedPresenter presenter;
        presenter.result = result;
        presenter.edit = [](TDefault_Dlg& d) {
            // The pending value of this row is an index into the period list, while the next row
            // takes the sample count itself.
            d.PropScrollbox.Rows()[0]->Pending = 3;  // "1 s"
            d.PropScrollbox.Rows()[1]->Pending = 10;
        };
        EXPECT_EQ(m.mean.EditProperties(), result);
        // OK restarts: "A" = "E"; Cancel keeps the mean.
        EXPECT_EQ(m.bench.Output(0), result == mrOk ? 2 : 0.5L) << result;
        EXPECT_EQ(presenter.caption, m.mean.GetName());
        EXPECT_EQ(presenter.rows.mid(0, 2),
                  (QStringList{QStringLiteral("Abtastrate"),
                               QStringLiteral("Anzahl der Messwerte zur Bildung des Mittelwertes")}));
        // One second is ten times the 0.1 s that takes two ticks, hence 20.
        EXPECT_EQ(m.mean.TickDivider(), result == mrOk ? 20 : 2);
        EXPECT_EQ(m.mean.SampleCount(), result == mrOk ? 10 : 4);
        // After OK the next sample starts the ring afresh.
        if (result == mrOk) {
            // The input is still 2, so a mean of new samples stays at 2; zeros left over in the
            // ring would pull it lower.
            m.bench.Tick();
            EXPECT_EQ(m.bench.Output(0), 2);
        }
    }
}

TEST(MeanValue, PeriodListAndDivider)
{
    TBTMittelwert mean;
    // A new component already has a divider of 2, before any period is chosen.
    EXPECT_EQ(mean.TickDivider(), 2);
    const struct {
        int index;
        const char* label;
        int divider;
    } cases[] = {{0, "0.1 s", 2}, {2, "0.5 s", 10}, {7, "30 s", 600}, {8, "1 min", 1200}, {13, "30 min", 36000}};
    // The divider is the period in seconds times 20: 0.5 s gives 10, and 30 min = 1800 s gives
    // 36000.
    for (const auto& c : cases) {
        mean.SetPeriodIndex(c.index);
        EXPECT_EQ(TBTMittelwert::PeriodLabel(c.index), QLatin1String(c.label));
        EXPECT_EQ(mean.TickDivider(), c.divider) << c.label;
    }
    // An index past the end is held at the last entry, 13, instead of being refused.
    mean.SetPeriodIndex(99);
    EXPECT_EQ(mean.PeriodIndex(), 13);
}

TEST(MeanValue, IdentityByLanguage)
{
    const struct {
        std::uint8_t language;
        const char* prefix;
        const char* name;
    } cases[] = {{0, "MW", "Mittelwert"}, {1, "MV", "Mean value"}, {2, "VM", "Valeur moyenne"}};
    for (const auto& c : cases) {
        // Set before the component is built, so that texts fixed at construction and texts looked
        // up later both use this language.
        ScopedLanguage language(c.language);
        TBTMittelwert mean;
        EXPECT_EQ(mean.TypePrefix(), QLatin1String(c.prefix));
        EXPECT_EQ(mean.GetTypeName(), QString::fromUtf8(c.name));
        EXPECT_TRUE(mean.WantsClockTick);
        EXPECT_EQ(mean.Input(0).Name(), QStringLiteral("E"));
        EXPECT_EQ(mean.Output(0).Name(), QStringLiteral("A"));
    }
}

// Stream data of a mean value with the given fields.
QByteArray meanData(Extended period, std::int16_t index, int samples)
{
    TBTMittelwert mean;
    // The pin counts, one input and one output, come first; the fields follow in the order in
    // which the component reads them.
    QByteArray data = withPinCounts(mean, 1, 1);
    ByteStream s;
    StreamWriter w(s);
    // Period and index are separate fields, so a test can store a pair that does not match.
    w.writeRawReal48(period);
    w.writeRawInt16(index);
    w.writeInteger(samples);
    return data + s.data();
}

TEST(MeanValue, StreamRoundTripsAndDamagedFieldsAreHeld)
{
    TBTMittelwert mean;
    mean.SetPeriodIndex(9);
    mean.SetSampleCount(250);
    TBTMittelwert back;
    const QByteArray data = ComponentBench::Write(mean);
    EXPECT_EQ(ComponentBench::Read(back, data, 41), 0);
    // Writing the loaded component again must give identical bytes, which also covers fields
    // without a getter here.
    EXPECT_EQ(ComponentBench::Write(back), data);
    EXPECT_EQ(back.PeriodIndex(), 9);
    EXPECT_EQ(back.TickDivider(), 2400);
    EXPECT_EQ(back.SampleCount(), 250);

    // The divider follows the stored period, not the index: 0.01 s times 20 is 0.2 ticks, held at
    // 1, although index 0 alone would mean 2. The other limits are 36000 ticks, index 0 to 13 and
    // 2 to 1000 samples. The last row lies inside them and passes unchanged: 5 s gives 100.
    const struct {
        Extended period;
        std::int16_t index;
        int samples;
        int divider, heldIndex, heldSamples;
    } cases[] = {
        {0.01L, 0, 5000, 1, 0, 1000},
        {1e9L, -4, -3, 36000, 0, 2},
        {0.0L, 200, 1, 1, 13, 2},
        {5.0L, 5, 7, 100, 5, 7},
    };
    for (const auto& c : cases) {
        TBTMittelwert read;
        EXPECT_EQ(ComponentBench::Read(read, meanData(c.period, c.index, c.samples), 41), 0);
        EXPECT_EQ(read.TickDivider(), c.divider) << double(c.period);
        EXPECT_EQ(read.PeriodIndex(), c.heldIndex);
        EXPECT_EQ(read.SampleCount(), c.heldSamples);
    }
}

TEST(MeanValue, OverflowingSumLeavesTheOutputAndFaults)
{
    // The mean of two such samples would fit an Extended, but their sum does not, and the sum is
    // formed first.
    MeanBench m(std::numeric_limits<Extended>::max());
    m.bench.Tick();  // one sample: the sum is the value itself
    // Two: the sum overflows; the fault leaves the tick and the output
    // keeps the first mean.
    EXPECT_THROW(m.bench.Tick(2), FloatFault);
    EXPECT_EQ(m.bench.Output(0), std::numeric_limits<Extended>::max());
}

} // namespace

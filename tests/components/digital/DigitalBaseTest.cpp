// The shared code of the digital family: words, edges, write on change,
// integer conversions, the general number format, the registration.

#include "components/digital/DigitalBase.h"
#include "components/digital/DigitalComponents.h"
#include "core/Iobt.h"
#include "core/Stream.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace digital;

// A 4-bit word block: D0..D3 in, Q3..Q0 out.
class Word4 : public DigitalComponent {
    QX_CLASS(Word4)

public:
    Word4()
    {
        SetPins(BitNames(QStringLiteral("D"), 4, BitOrder::LowestFirst),
                BitNames(QStringLiteral("Q"), 4, BitOrder::HighestFirst));
    }
    void Calculate() override { WriteWord(*this, 0, 4, ReadWord(*this, 0, 4)); }
};

TEST(DigitalBase, WordsRunFromTheLowestInputAndTheHighestOutput)
{
    Word4 w;
    EXPECT_EQ(w.Input(0).Name(), QStringLiteral("D0"));
    EXPECT_EQ(w.Output(0).Name(), QStringLiteral("Q3"));
    EXPECT_EQ(w.Output(3).Name(), QStringLiteral("Q0"));
    // Q0 (output 3) is drawn at the top, level with D0.
    EXPECT_EQ(w.Output(3).Y, w.Input(0).Y);

    ComponentBench bench(w);
    bench.SetInputBool(0, true);   // 1
    bench.SetInputBool(1, false);  // 0
    bench.SetInputBool(2, true);   // 4
    bench.SetInputBool(3, false);
    bench.Start();
    bench.Step();
    EXPECT_EQ(ReadWord(w, 0, 4), 5u);
    EXPECT_TRUE(bench.OutputHigh(3));   // Q0
    EXPECT_FALSE(bench.OutputHigh(2));  // Q1
    EXPECT_TRUE(bench.OutputHigh(1));   // Q2
    EXPECT_FALSE(bench.OutputHigh(0));  // Q3
}

TEST(DigitalBase, EdgesAndWriteOnChange)
{
    EdgeMemory e;
    EXPECT_TRUE(e.Rising(true));
    EXPECT_FALSE(e.Falling(false));
    e.Store(true);
    EXPECT_TRUE(e.Falling(false));
    EXPECT_FALSE(e.Rising(true));

    LastWritten last;
    EXPECT_TRUE(last.Changed(0));  // -1 at first: everything is new
    EXPECT_FALSE(last.Changed(0));
    EXPECT_TRUE(last.Changed(7));
    last.Forget();
    EXPECT_TRUE(last.Changed(7));
}

TEST(DigitalBase, RoundToRangeNeverConvertsAnOutOfRangeValue)
{
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    struct Case {
        Extended v;
        int want;
    } cases[] = {
        {2.5L, 2}, {3.5L, 4}, {-0.4L, 1}, {1e30L, 100}, {-1e30L, 1}, {inf, 100}, {-inf, 1}, {nan, 7}, {99.6L, 100},
        {std::numeric_limits<Extended>::max(), 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToRange(c.v, 1, 100, 7), c.want) << double(c.v);
    EXPECT_EQ(ClampCount(-5, 0, 9), 0);
    EXPECT_EQ(ClampCount(12, 0, 9), 9);
}

TEST(DigitalComponents, EveryClassIsRegisteredAndRoundTripsItsStream)
{
    TBauteilRegistry registry;
    registerDigitalComponents(registry);
    EXPECT_EQ(registry.Count(), 24);
    for (const QString& name : registry.Names()) {
        auto a = registry.Create(name);
        auto b = registry.Create(name);
        ASSERT_TRUE(a && b) << name.toStdString();
        EXPECT_EQ(a->ClassName(), name);
        auto* c = dynamic_cast<TIOBauteil*>(a.get());
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->GetTypeName().isEmpty()) << name.toStdString();
        const QByteArray data = ComponentBench::Write(*a);
        EXPECT_EQ(ComponentBench::Read(*b, data, 41), 0) << name.toStdString();
        EXPECT_EQ(ComponentBench::Write(*b), data) << name.toStdString();
        // Every class runs start, steps, ticks and stop with all inputs open.
        ComponentBench bench(*c);
        bench.Start();
        bench.Step(3);
        bench.Tick(2);
        bench.Stop();
    }
}

} // namespace

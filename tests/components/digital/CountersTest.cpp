// The counters (wrap, decade, load, reset, /RCO, cascade, the count kept
// across runs) and the frequency counter on a manual clock.

#include "components/digital/BT_FreqCount.h"
#include "components/digital/BT_Taktgeber_fast.h"
#include "components/digital/BT_Zaehler_16Bit.h"
#include "components/digital/BT_Zaehler_16Bit_ladbar.h"
#include "components/digital/BT_Zaehler_4Bit.h"
#include "components/digital/BT_Zaehler_4Bit_Dekade.h"
#include "components/digital/BT_Zaehler_4Bit_dekade_ladbar.h"
#include "components/digital/BT_Zaehler_4Bit_ladbar.h"
#include "components/digital/BT_Zaehler_8Bit.h"
#include "components/digital/BT_Zaehler_8Bit_ladbar.h"
#include "core/Clock.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using CounterIn = CounterBase::InputPin;

// One falling edge of CK: a step with CK high, then one with CK low.
void edge(ComponentBench& b, int n = 1)
{
    for (int k = 0; k < n; ++k) {
        b.SetInputBool(CounterIn::CK, true);
        b.Step();
        b.SetInputBool(CounterIn::CK, false);
        b.Step();
    }
}

// The count on the Q outputs (output 0 is /RCO).
std::uint32_t shown(const CounterBase& c)
{
    return outputWord(c, 1, c.OutputCount() - 1);
}

bool rco(const ComponentBench& b)
{
    return b.OutputHigh(0);
}

// Puts a loadable counter at `value`: /LD low for a step, then high again.
void load(ComponentBench& b, std::uint32_t value, int bits)
{
    for (int k = 0; k < bits; ++k)
        b.SetInputBool(CounterIn::D0 + k, (value >> k) & 1u);
    b.SetInputBool(CounterIn::LD, false);
    b.Step();
    b.SetInputBool(CounterIn::LD, true);
}

TEST(Counters, WrapDecadeAndLoad)
{
    using Make = std::function<std::unique_ptr<CounterBase>()>;
    const Make cnt4 = [] { return std::make_unique<TBTCNT4>(); };
    const Make cnt8 = [] { return std::make_unique<TBTCNT8>(); };
    const Make cnt16 = [] { return std::make_unique<TBTCNT16>(); };
    const Make dek = [] { return std::make_unique<TBTCNT4D>(); };
    const Make dekl = [] { return std::make_unique<TBTCNTLD>(); };
    const Make cntl = [] { return std::make_unique<TBTCNTL>(); };
    const Make cntl8 = [] { return std::make_unique<TBTCNTL8>(); };
    const Make cntl16 = [] { return std::make_unique<TBTCNTL16>(); };
    struct Case {
        const char* what;
        Make make;
        int loaded;  // -1: none
        bool up;
        int edges;
        std::uint32_t count;
    } cases[] = {
        {"4-bit up", cnt4, -1, true, 5, 5},
        {"4-bit up past 15", cnt4, -1, true, 16, 0},
        {"4-bit down from 0", cnt4, -1, false, 1, 15},
        {"8-bit down from 0", cnt8, -1, false, 1, 255},
        {"8-bit up past 255", cnt8, -1, true, 257, 1},
        {"16-bit down from 0", cnt16, -1, false, 2, 65534},
        {"decade up past 9", dek, -1, true, 10, 0},
        {"decade down from 0", dek, -1, false, 1, 9},
        {"decade up", dek, -1, true, 9, 9},
        {"loadable decade: 12 up", dekl, 12, true, 1, 0},
        {"loadable decade: 12 down", dekl, 12, false, 1, 0},
        {"loadable decade: 10 down", dekl, 10, false, 1, 9},
        {"loadable decade: 12 held", dekl, 12, true, 0, 12},
        {"loadable decade: 9 up", dekl, 9, true, 1, 0},
        {"loadable 4-bit: 15 up", cntl, 15, true, 1, 0},
        {"loadable 8-bit: 200 up", cntl8, 200, true, 3, 203},
        {"loadable 16-bit: 65535 up", cntl16, 65535, true, 1, 0},
        {"loadable 16-bit: 40000 down", cntl16, 40000, false, 1, 39999},
    };
    for (const Case& k : cases) {
        auto c = k.make();
        ComponentBench b(*c);
        b.SetInputBool(CounterIn::CK, false);
        b.SetInputBool(CounterIn::UD, k.up);
        b.Start();
        if (k.loaded >= 0) {
            load(b, std::uint32_t(k.loaded), c->Bits());
            EXPECT_EQ(shown(*c), std::uint32_t(k.loaded)) << k.what;
        }
        edge(b, k.edges);
        EXPECT_EQ(c->Count(), std::int32_t(k.count)) << k.what;
        EXPECT_EQ(shown(*c), k.count) << k.what;
    }
}

TEST(Counters, OpenInputsCountUpAndEnablesResetAndLoadAct)
{
    TBTCNTL8 c;
    ComponentBench b(c);
    b.SetInputBool(CounterIn::CK, false);
    b.Start();
    edge(b, 3);
    EXPECT_EQ(shown(c), 3u) << "open /RST, U/D, /ENT, /ENP, /LD: counting up";

    // Either enable low stops counting; they act while they read HIGH.
    b.SetInputBool(CounterIn::ENT, false);
    edge(b);
    b.SetInputBool(CounterIn::ENT, true);
    b.SetInputBool(CounterIn::ENP, false);
    edge(b);
    EXPECT_EQ(shown(c), 3u);
    b.SetInputBool(CounterIn::ENP, true);

    // /LD low: the outputs follow the data step by step, whatever the clock.
    b.SetInputBool(CounterIn::LD, false);
    for (std::uint32_t v : {0x5Au, 0xA5u, 0x01u}) {
        for (int k = 0; k < 8; ++k)
            b.SetInputBool(CounterIn::D0 + k, (v >> k) & 1u);
        b.SetInputBool(CounterIn::CK, true);
        b.Step();
        EXPECT_EQ(shown(c), v);
        b.SetInputBool(CounterIn::CK, false);
        b.Step();
        EXPECT_EQ(shown(c), v) << "no counting while /LD is low";
    }

    // /RST low beats load and clock, on the level.
    b.SetInputBool(CounterIn::RST, false);
    edge(b, 2);
    EXPECT_EQ(shown(c), 0u);
    EXPECT_EQ(c.Count(), 0);
    b.SetInputBool(CounterIn::LD, true);
    edge(b);
    EXPECT_EQ(shown(c), 0u);
    b.SetInputBool(CounterIn::RST, true);
    edge(b);
    EXPECT_EQ(shown(c), 1u);
}

TEST(Counters, CarryTimeline)
{
    TBTCNT4 c;
    ComponentBench b(c);
    b.SetInputBool(CounterIn::CK, false);
    b.Start();
    edge(b, 14);
    b.SetInputBool(CounterIn::CK, true);
    b.Step();
    EXPECT_FALSE(rco(b));

    // The step that reaches 15 still writes /RCO low, the next one high; the
    // step that takes the count to 0 still writes high, the next one low.
    b.SetInputBool(CounterIn::CK, false);
    b.Step();
    EXPECT_EQ(c.Count(), 15);
    EXPECT_FALSE(rco(b));
    b.SetInputBool(CounterIn::CK, true);
    b.Step();
    EXPECT_TRUE(rco(b));
    b.SetInputBool(CounterIn::CK, false);
    b.Step();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_TRUE(rco(b));
    b.Step();
    EXPECT_FALSE(rco(b));

    // Down: the terminal count is 0, seen one step later. /ENT low at the
    // terminal count takes /RCO low one step later (and stops counting).
    b.SetInputBool(CounterIn::UD, false);
    b.Step();
    EXPECT_FALSE(rco(b));
    b.Step();
    EXPECT_TRUE(rco(b));
    b.SetInputBool(CounterIn::ENT, false);
    b.Step();
    EXPECT_TRUE(rco(b));
    b.Step();
    EXPECT_FALSE(rco(b));
}

// Two 4-bit counters on one clock, the carry of the low one into /ENT of
// the high one, stepped in the given list order after the clock was set:
// together they count like one 8-bit counter.
TEST(Counters, ACascadeCountsAsOneWideCounterInEitherListOrder)
{
    for (bool lowFirst : {true, false}) {
        TBTCNT4 low, high;
        high.Input(CounterIn::ENT).Source = &low.Output(0);  // /RCO
        ClockedPair pair(low, high, lowFirst, CounterIn::CK);
        for (int edges = 1; edges <= 600; ++edges) {
            pair.Period();
            ASSERT_EQ(high.Count() * 16 + low.Count(), edges % 256)
                << (lowFirst ? "low counter first" : "high counter first") << ", edge " << edges;
        }
    }
}

TEST(Counters, TheCountIsKeptAcrossRunsUnderZ)
{
    TBTCNT8 c;
    c.SetNumber(1);
    ComponentBench b(c);
    b.SetInputBool(CounterIn::CK, false);
    b.Start();
    edge(b, 37);
    b.SaveState();
    b.Stop();
    EXPECT_EQ(b.Ini().readInteger(QStringLiteral("MAIN.Z8BIN1"), QStringLiteral("Z"), -1), 37);
    EXPECT_EQ(shown(c), 0u) << "the stop repeats the start";

    b.Start();
    b.LoadState();
    EXPECT_EQ(shown(c), 37u) << "shown from the start of the run";
    edge(b);
    EXPECT_EQ(shown(c), 38u);

    // The 4-bit counter number 1 of the main board: key "Z" in MAIN.ZBIN1.
    TBTCNT4 four;
    four.SetNumber(1);
    ComponentBench f(four);
    f.SetInputBool(CounterIn::CK, false);
    f.Start();
    edge(f, 6);
    f.SaveState();
    EXPECT_EQ(f.Ini().readSection(QStringLiteral("MAIN.ZBIN1")), QStringList{QStringLiteral("Z")});
    EXPECT_EQ(f.Ini().readInteger(QStringLiteral("MAIN.ZBIN1"), QStringLiteral("Z"), -1), 6);

    // The loadable 4-bit counter keeps its count like its sisters.
    TBTCNTL l;
    l.SetNumber(2);
    ComponentBench lb(l);
    lb.Ini().writeInteger(QStringLiteral("MAIN.ZBINL2"), QStringLiteral("Z"), 9);
    lb.Start();
    lb.LoadState();
    EXPECT_EQ(shown(l), 9u);
}

TEST(Counters, TheClockLevelSurvivesStopAndStart)
{
    TBTCNT4 c;
    ComponentBench b(c);
    b.SetInputBool(CounterIn::CK, true);
    b.Start();
    b.Step();
    b.Stop();
    b.SetInputBool(CounterIn::CK, false);
    b.Start();
    b.Step();
    EXPECT_EQ(c.Count(), 1) << "high at the stop, low in the first step: one edge";

    TBTCNT4 fresh;  // a new counter remembers a low clock
    ComponentBench f(fresh);
    f.SetInputBool(CounterIn::CK, false);
    f.Start();
    f.Step();
    EXPECT_EQ(fresh.Count(), 0);
}

TEST(Counters, AnyStoredCountGivesADefinedResult)
{
    struct Case {
        const char* stored;
        bool up;
        std::int32_t loaded, next;
    } cases[] = {
        {"2147483647", true, std::numeric_limits<std::int32_t>::max(), 0},
        {"2147483647", false, std::numeric_limits<std::int32_t>::max(), 0},
        {"-2147483648", false, std::numeric_limits<std::int32_t>::min(), 15},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min(), 15},
        {"1000", true, 1000, 0},
        {"99999999999", true, 0, 1},  // beyond an integer: the default
        {"zwölf", true, 0, 1},
    };
    for (const Case& k : cases) {
        TBTCNT4 c;
        c.SetNumber(1);
        ComponentBench b(c);
        b.Ini().writeString(QStringLiteral("MAIN.ZBIN1"), QStringLiteral("Z"), QString::fromUtf8(k.stored));
        b.SetInputBool(CounterIn::CK, false);
        b.SetInputBool(CounterIn::UD, k.up);
        b.Start();
        b.LoadState();
        EXPECT_EQ(c.Count(), k.loaded) << k.stored;
        EXPECT_EQ(shown(c), std::uint32_t(k.loaded) & 15u) << "the low bits, " << k.stored;
        edge(b);
        EXPECT_EQ(c.Count(), k.next) << k.stored;
    }
}

TEST(Counters, PinsNamesAndCaptions)
{
    ScopedLanguage english(1);
    TBTCNTL16 c;
    ASSERT_EQ(c.InputCount(), 22);
    ASSERT_EQ(c.OutputCount(), 17);
    EXPECT_EQ(c.Input(0).Name(), QStringLiteral("|CK"));
    EXPECT_EQ(c.Input(5).Name(), QStringLiteral("/LD"));
    EXPECT_EQ(c.Input(21).Name(), QStringLiteral("D15"));
    EXPECT_EQ(c.Output(0).Name(), QStringLiteral("/RCO"));
    EXPECT_EQ(c.Output(1).Name(), QStringLiteral("Q15"));
    EXPECT_EQ(c.Output(16).Name(), QStringLiteral("Q0"));
    EXPECT_EQ(c.TypePrefix(), QStringLiteral("Z16BINL"));
    EXPECT_EQ(c.HelpContext, 24000);
    EXPECT_FALSE(c.HasDialog);
    EXPECT_EQ(c.GetTypeName(), QStringLiteral("Counter (16 bit)\rwith load"));
    EXPECT_EQ(c.GetName(), QStringLiteral("Counter (16 bit) with load"));
    TBTCNT4D d;
    EXPECT_EQ(d.Caption(), QStringLiteral("D-counter"));
    ScopedLanguage german(0);
    EXPECT_EQ(d.Caption(), QStringLiteral("Zähler (Dez)"));
    EXPECT_EQ(d.GetTypeName(), QStringLiteral("4-bit Zähler\r(dekade)"));
}

// ---------------------------------------------------------------- frequency counter

// A frequency counter fed by `source`, stepped every `stepUs` microseconds
// for `seconds`; `drive` sets the source before each step. Returns the
// output values at each change, with their times in microseconds.
struct Reading {
    std::int64_t atUs;
    Extended f;
};

std::vector<Reading> run(ManualClock& clock, TBTFreqCount& fc, std::int64_t stepUs, double seconds,
                         const std::function<void(std::int64_t)>& drive)
{
    std::vector<Reading> changes;
    Extended last = fc.Output(0).Value;
    const std::int64_t end = clock.performanceCounter() + std::int64_t(seconds * 1e6);
    while (clock.performanceCounter() < end) {
        clock.advanceMicroseconds(stepUs);
        drive(clock.performanceCounter());
        fc.Calculate();
        if (fc.Output(0).Value != last) {
            last = fc.Output(0).Value;
            changes.push_back({clock.performanceCounter(), last});
        }
    }
    return changes;
}

TEST(FrequencyCounter, ADriven1kHzClockReadsAbout1000OnceASecond)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TBTHiTakt generator;  // 1 kHz
    TBTFreqCount fc;
    fc.Input(0).Source = &generator.Output(0);
    generator.SimStart();
    fc.SimStart();
    EXPECT_EQ(fc.Output(0).Value, 0.0L);

    // The window closes at the first step a second or more after it began.
    std::vector<Extended> values;
    std::int64_t lastWindow = 0;
    const std::int64_t start = clock.performanceCounter();
    for (int step = 0; step < 4'500 * 20; ++step) {  // 4.5 s at 50 us a step
        clock.advanceMicroseconds(50);
        generator.Calculate();
        const Extended before = fc.Output(0).Value;
        const std::int64_t window = (clock.performanceCounter() - start) / 1'000'000;
        fc.Calculate();
        if (window != lastWindow) {
            values.push_back(fc.Output(0).Value);
            lastWindow = window;
        } else {
            EXPECT_EQ(fc.Output(0).Value, before) << "only at the end of a window";
        }
    }
    ASSERT_EQ(values.size(), 4u);
    for (Extended f : values)
        EXPECT_NEAR(double(f), 1000.0, 1.0);
    EXPECT_NEAR(double(fc.Estimate()), 1000.0, 0.01);
}

TEST(FrequencyCounter, SlowSignalsReadTheSmoothedPeriodAndAStopIsSeen)
{
    ManualClock clock;
    ScopedClock scoped(clock);
    TBTFreqCount fc;
    ComponentBench bench(fc);
    TBauteilPin& in = bench.SourceOf(0);
    bench.Start();
    const auto tenHz = [&](std::int64_t us) { in.Value = (us / 50'000) % 2 ? kHigh : kLow; };
    auto readings = run(clock, fc, 1'000, 3.5, tenHz);
    ASSERT_FALSE(readings.empty());
    EXPECT_LT(readings.front().atUs, 1'100'000) << "the first reading after about a second";
    EXPECT_NEAR(double(readings.back().f), 10.0, 0.001);
    const Extended slow = readings.back().f;

    // At 10 Hz an input that stops keeps the last estimate.
    const auto stopped = [&](std::int64_t) { in.Value = kLow; };
    readings = run(clock, fc, 1'000, 3.0, stopped);
    EXPECT_TRUE(readings.empty());
    EXPECT_EQ(fc.Output(0).Value, slow);

    // Above 100 Hz the first whole window without an edge outputs 0.
    const auto fast = [&](std::int64_t us) { in.Value = (us / 1'000) % 2 ? kHigh : kLow; };  // 500 Hz
    readings = run(clock, fc, 100, 3.0, fast);
    ASSERT_FALSE(readings.empty());
    EXPECT_NEAR(double(readings.back().f), 500.0, 1.0);
    readings = run(clock, fc, 1'000, 2.5, stopped);
    ASSERT_FALSE(readings.empty());
    EXPECT_EQ(readings.back().f, 0.0L);
}

TEST(FrequencyCounter, NamesAndPins)
{
    ScopedLanguage french(2);
    TBTFreqCount fc;
    EXPECT_EQ(fc.Input(0).Name(), QStringLiteral("CLK"));
    EXPECT_EQ(fc.Output(0).Name(), QStringLiteral("f"));
    EXPECT_EQ(fc.TypePrefix(), QStringLiteral("FC"));
    EXPECT_EQ(fc.HelpContext, 18510);
    EXPECT_EQ(fc.GetTypeName(), QStringLiteral("Compteur\rfréquence"));
}

} // namespace

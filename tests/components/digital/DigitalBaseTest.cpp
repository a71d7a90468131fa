// The shared code of the digital family: words, edges, write on change,
// the registration.

#include "components/digital/DigitalBase.h"
#include "components/digital/DigitalComponents.h"
#include "components/digital/MemoryBase.h"
#include "core/Iobt.h"
#include "core/Stream.h"
#include "tests/components/digital/DigitalTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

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

TEST(DigitalComponents, EveryClassIsRegisteredAndRoundTripsItsStream)
{
    TBauteilRegistry registry;
    registerDigitalComponents(registry);
    EXPECT_EQ(registry.Count(), 67);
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

// A file whose pin counts do not fit the class is damage; a class whose
// layout is a setting derives the layout its Calculate relies on from the
// counts (within its input range, its own outputs), so that no step
// reaches a missing pin.
TEST(DigitalComponents, EveryClassRefusesOrDerivesDamagedPinCounts)
{
    TBauteilRegistry registry;
    registerDigitalComponents(registry);
    for (const QString& name : registry.Names()) {
        auto fresh = std::unique_ptr<KitComponent>(dynamic_cast<KitComponent*>(registry.Create(name).release()));
        ASSERT_TRUE(fresh) << name.toStdString();
        const int in = fresh->InputCount(), out = fresh->OutputCount();
        // The class's own fields: what it writes after the component part.
        ByteStream base;
        StreamWriter w(base);
        fresh->TIOBauteil::WriteToStream(w);
        const QByteArray ownFields = ComponentBench::Write(*fresh).mid(base.size());
        for (auto [storedIn, storedOut] : {std::pair{in + 3, out + 2}, std::pair{0, 0}, std::pair{1, 40}}) {
            auto c = std::unique_ptr<KitComponent>(dynamic_cast<KitComponent*>(registry.Create(name).release()));
            if (dynamic_cast<MemoryComponent*>(c.get())) {
                // The size of a memory's raw contents follows its address
                // count: a count outside 8..16 is damage, another one in
                // range wants more contents than these (MemoriesTest).
                EXPECT_THROW(ComponentBench::Read(*c, withPinCounts(*c, storedIn, storedOut) + ownFields, 41),
                             StreamError);
                continue;
            }
            if (!c->AllowsPinCounts(storedIn, storedOut)) {
                EXPECT_THROW(ComponentBench::Read(*c, withPinCounts(*c, storedIn, storedOut) + ownFields, 41),
                             StreamError);
                continue;
            }
            EXPECT_EQ(ComponentBench::Read(*c, withPinCounts(*c, storedIn, storedOut) + ownFields, 41), 0);
            EXPECT_EQ(c->OutputCount(), out) << name.toStdString() << " stored " << storedIn << "/" << storedOut;
            EXPECT_EQ(c->InputCount(), ClampCount(storedIn, c->MinInputs(), c->MaxInputs()))
                << name.toStdString() << " stored " << storedIn << "/" << storedOut;
            EXPECT_GE(c->InputCount(), c->MinInputs());
            ComponentBench bench(*c);
            bench.Start();
            bench.Step(3);
            bench.Stop();
        }
    }
}

// Whatever a state file holds for a stored word, every class restores and
// steps it with a defined result (run under the sanitizers to see it).
TEST(DigitalComponents, AnyStoredWordStepsWithADefinedResult)
{
    TBauteilRegistry registry;
    registerDigitalComponents(registry);
    int classes = 0;
    for (const QString& name : registry.Names()) {
        auto object = registry.Create(name);
        auto* c = dynamic_cast<StoredWordComponent*>(object.get());
        if (!c)
            continue;
        ++classes;
        c->SetNumber(1);
        for (int stored : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1, 70000}) {
            ComponentBench bench(*c);
            const QString section = c->StateSection(QStringLiteral("MAIN"));
            for (const char* key : {"Z", "State", "StateInternal"})
                bench.Ini().writeInteger(section, QString::fromLatin1(key), stored);
            bench.SetInputBool(0, false);
            bench.SetInputBool(1, false);
            bench.Start();
            bench.LoadState();
            EXPECT_EQ(c->Word(), stored) << name.toStdString();
            EXPECT_EQ(outputWord(*c, c->OutputCount() - c->Bits(), c->Bits()),
                      std::uint32_t(stored) & WordMask(c->Bits()))
                << name.toStdString();
            for (int k = 0; k < 4; ++k) {
                bench.SetInputBool(0, k % 2 == 0);  // the clock of counters and shift registers
                bench.SetInputBool(1, k % 2 == 0);  // the clock of registers, /RST of the others
                bench.Step();
            }
        }
    }
    EXPECT_EQ(classes, 8 + 8 + 6);
}

} // namespace

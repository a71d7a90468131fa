// The adder family and the amplifier.

#include "components/analog/BT_Addition.h"
#include "components/analog/BT_Division.h"
#include "components/analog/BT_Multiplikation.h"
#include "components/analog/BT_Subtraktion.h"
#include "components/analog/BT_Verstaerker.h"
#include "core/FloatGuard.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Drives the adder, subtracter, multiplier and divider blocks and the amplifier on a
// ComponentBench and compares outputs exactly, without a tolerance. Case tables name a block by a
// short kind string, makeBlock builds it, and run wires it, starts it and steps it once. Tests
// that need a value from an earlier step, such as the overflow test, hold their own bench instead.
// The rest checks what surrounds the arithmetic: names in three languages, the input count chosen
// in the dialog, and the pin counts accepted from a stored stream.
constexpr Extended kMax = std::numeric_limits<Extended>::max();

// The caller owns the block. Anything other than ADD, SUB or MUL yields a divider, which the
// tables ask for as "DIV".
std::unique_ptr<ArithmeticBlock> makeBlock(const QString& kind)
{
    if (kind == "ADD")
        return std::make_unique<TBTAdd>();
    if (kind == "SUB")
        return std::make_unique<TBTSub>();
    if (kind == "MUL")
        return std::make_unique<TBTMul>();
    return std::make_unique<TBTDiv>();
}

// Runs a block with the given inputs (nullopt: open) and returns its output.
Extended run(ArithmeticBlock& block, const std::vector<std::optional<Extended>>& inputs)
{
    // The block gets one pin per entry before the bench is built around it, so every index used
    // below is an existing pin.
    block.SetInputCount(int(inputs.size()));
    ComponentBench bench(block);
    for (int i = 0; i < int(inputs.size()); ++i) {
        if (inputs[size_t(i)])
            bench.SetInput(i, *inputs[size_t(i)]);
        else
            bench.Disconnect(i);
    }
    bench.Start();
    bench.Step();
    return bench.Output(0);
}

TEST(Arithmetic, ComputesLeftToRightInPinOrder)
{
    // Open pins count as 0: open - 4 is -4, and 2 times open is 0. The cases with three inputs fix
    // the order: (10 - 3) - 2 is 5 where 10 - (3 - 2) would be 9, and (1 / 2) / 4 is 0.125 where 1
    // / (2 / 4) would be 2.
    const std::nullopt_t open = std::nullopt;
    struct Case {
        const char* kind;
        std::vector<std::optional<Extended>> inputs;
        Extended out;
    } cases[] = {
        {"ADD", {open, open}, 0},
        {"ADD", {2, 3}, 5},
        {"ADD", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 136},
        {"SUB", {10, 3, 2}, 5},
        {"SUB", {open, 4}, -4},
        {"MUL", {2, 3, 4}, 24},
        {"MUL", {2, open}, 0},
        {"DIV", {8, 2}, 4},
        {"DIV", {1, 2, 4}, 0.125L},
        // A zero divisor gives 1e12, whatever came before.
        {"DIV", {8, 2, 0}, 1e12L},
        {"DIV", {-8, 0}, 1e12L},
        {"DIV", {0, 0}, 1e12L},
        {"DIV", {5, open}, 1e12L},
    };
    for (const Case& k : cases) {
        auto block = makeBlock(k.kind);
        EXPECT_EQ(run(*block, k.inputs), k.out) << k.kind << " with " << k.inputs.size() << " inputs";
    }
}

TEST(Arithmetic, InvertedPinsNegate)
{
    TBTAdd add;
    // The second input counts as -3, so the sum is -1 and the inverted output shows 1. run sets
    // the input count again after this, so the flags must survive SetInputCount with an unchanged
    // count.
    add.Input(1).Inverted = true;
    add.Output(0).Inverted = true;
    EXPECT_EQ(run(add, {2, 3}), 1);  // -(2 - 3)
}

TEST(Arithmetic, UnguardedOverflowEndsTheStepAndKeepsTheOutput)
{
    // Each pair leaves the range of Extended: the sum and the difference double the largest value,
    // and the product and the quotient would be 1e6000, while an 80-bit extended ends near 1e4932.
    struct Case {
        const char* kind;
        std::vector<std::optional<Extended>> inputs;
    } cases[] = {
        {"ADD", {kMax, kMax}},
        {"SUB", {-kMax, kMax}},
        {"MUL", {1e3000L, 1e3000L}},
        {"DIV", {1e3000L, 1e-3000L}},
    };
    for (const Case& k : cases) {
        auto block = makeBlock(k.kind);
        ComponentBench bench(*block);
        // An ordinary step with 1 and 1 first gives the output a value to keep: 2, 0, 1 and 1 for
        // the four kinds.
        bench.SetInput(0, 1);
        bench.SetInput(1, 1);
        bench.Start();
        bench.Step();
        const Extended before = bench.Output(0);
        bench.SetInput(0, *k.inputs[0]);
        bench.SetInput(1, *k.inputs[1]);
        // The fault leaves Step as an exception, and the output must still show the earlier
        // result, not an infinity.
        EXPECT_THROW(bench.Step(), FloatFault) << k.kind;
        EXPECT_EQ(bench.Output(0), before) << k.kind;
        // The flags are left clear for whatever comes next.
        EXPECT_FALSE(FloatGuard().faulted());
    }
}

TEST(Arithmetic, NamesPrefixesAndTypeNames)
{
    struct Case {
        const char* kind;
        const char* german;
        const char* english;
        const char* french;
        int help;
    } cases[] = {
        {"ADD", "Addierer", "Addition", "Addition", 18465},
        {"SUB", "Subtrahierer", "Subtraction", "Soustraction", 18470},
        {"MUL", "Multiplizierer", "Multiplication", "Multiplication", 18475},
        {"DIV", "Dividierer", "Division", "Division", 18480},
    };
    for (const Case& k : cases) {
        auto block = makeBlock(k.kind);
        EXPECT_EQ(block->TypePrefix(), QString::fromLatin1(k.kind));
        EXPECT_EQ(block->HelpContext, k.help);
        EXPECT_TRUE(block->HasDialog);
        ASSERT_EQ(block->InputCount(), 2);
        EXPECT_EQ(block->Input(1).Name(), QStringLiteral("E1"));
        EXPECT_EQ(block->Output(0).Name(), QStringLiteral("A"));
        for (auto [language, name] : {std::pair{0, k.german}, {1, k.english}, {2, k.french}}) {
            // One block answers in all three languages in turn, so the type name has to follow the
            // current language at each call and cannot be fixed in the constructor.
            ScopedLanguage scope{std::uint8_t(language)};
            EXPECT_EQ(block->GetTypeName(), QString::fromUtf8(name));
        }
    }
}

TEST(Arithmetic, DialogChoosesTheInputCount)
{
    ScriptedPresenter presenter;
    TBTSub sub;
    const QString row = QStringLiteral("Eingänge");
    // The callback plays the user in the dialog. The 15 items stand for 2 to 16 inputs, so item i
    // means i + 2 and index 14 selects 16.
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp* p = d.PropScrollbox.FindRow(row);
        ASSERT_EQ(p->Items.size(), 15);
        p->Pending = 14;  // "16"
    };
    EXPECT_EQ(sub.EditProperties(), mrOk);
    EXPECT_EQ(presenter.caption, QStringLiteral("Subtrahierer"));
    EXPECT_EQ(presenter.help, 18470);
    EXPECT_EQ(presenter.rows, QStringList{row});  // no standard rows
    ASSERT_EQ(sub.InputCount(), 16);
    EXPECT_EQ(sub.Input(15).Name(), QStringLiteral("E15"));

    // The count survives the stream.
    TBTSub loaded;
    EXPECT_EQ(ComponentBench::Read(loaded, ComponentBench::Write(sub), 41), 0);
    EXPECT_EQ(loaded.InputCount(), 16);
}

TEST(Arithmetic, StoredPinCountsOutsideTheRangeAreDamage)
{
    // Accepted are 2 to 16 inputs with exactly one output. The pair 2/2 is refused for its output
    // count alone, 17/1 for its input count alone.
    struct Case {
        int storedIn, storedOut, in;  // in 0: refused
    } cases[] = {{1, 1, 0}, {0, 0, 0}, {17, 1, 0}, {200, 4, 0}, {2, 2, 0}, {2, 1, 2}, {16, 1, 16}, {9, 1, 9}};
    for (const Case& k : cases) {
        TBTMul mul;
        if (k.in == 0) {
            EXPECT_THROW(ComponentBench::Read(mul, withPinCounts(mul, k.storedIn, k.storedOut), 41), StreamError)
                << k.storedIn << "/" << k.storedOut;
            continue;
        }
        EXPECT_EQ(ComponentBench::Read(mul, withPinCounts(mul, k.storedIn, k.storedOut), 41), 0);
        EXPECT_EQ(mul.InputCount(), k.in) << k.storedIn;
        ASSERT_EQ(mul.OutputCount(), 1);
        EXPECT_EQ(mul.Input(k.in - 1).Name(), QStringLiteral("E%1").arg(k.in - 1));
        EXPECT_EQ(mul.Output(0).Name(), QStringLiteral("A"));
    }
}

TEST(Amplifier, ClipsSignalFactorOffsetAndResult)
{
    // Inputs are clipped before the calculation and the sum after it, but not the product in
    // between. In the last case 1e20 times 1e12 is 1e32, and adding -1e20 still leaves far more
    // than the limit, so 1e20 comes out; a product clipped to 1e20 first would give 0.
    struct Case {
        Extended in, factor, offset, out;
    } cases[] = {
        {2, 3, 1, 7},
        {1e30L, 2, 0, 1e20L},     // In counts as 1e20, 2e20 is clipped
        {-1e30L, 2, 0, -1e20L},
        {1, 1e15L, 0, 1e12L},     // the factor counts as 1e12
        {1, -1e15L, 5, -1e12L + 5},
        {0, 0, 1e25L, 1e20L},
        {1e20L, 1e12L, -1e20L, 1e20L},
    };
    for (const Case& k : cases) {
        TBTVerstaerker amp;
        ComponentBench bench(amp);
        bench.SetInput(0, k.in);
        bench.SetInput(1, k.factor);
        bench.SetInput(2, k.offset);
        bench.Start();
        bench.Step();
        EXPECT_EQ(bench.Output(0), k.out) << double(k.in) << " " << double(k.factor) << " " << double(k.offset);
    }

    TBTVerstaerker open;
    ComponentBench bench(open);
    bench.Start();
    bench.Step();
    EXPECT_EQ(bench.Output(0), 0);
    EXPECT_FALSE(open.HasDialog);
    EXPECT_EQ((QStringList{open.Input(0).Name(), open.Input(1).Name(), open.Input(2).Name(), open.Output(0).Name()}),
              (QStringList{"In", "A", "Off", "Out"}));
}

} // namespace

// The math block and the polynomial: functions, pin sets, guarded faults,
// stream and dialogs.

#include "components/analog/BT_Math.h"
#include "components/analog/BT_Polynom.h"
#include "core/FloatGuard.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A fault flag left raised (FloatGuard would clear them first).
bool flagsRaised()
{
    // Only reads the flags, so checking does not disturb what a later check sees.
    return std::fetestexcept(FloatGuard::kFaults) != 0;
}

constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Finds a function's number by its name. An unknown name is reported as a failure, but the test
// then goes on with function 0, so further failures after it may only be consequences.
int functionOf(const char* name)
{
    for (int i = 0; i < TBTMath::kFunctions; ++i)
        if (TBTMath::FunctionName(i) == QLatin1String(name))
            return i;
    ADD_FAILURE() << name;
    return 0;
}

template <class Pins>
QStringList names(const Pins& pins)
{
    QStringList out;
    for (const TBauteilPin& p : pins)
        out << p.Name();
    return out;
}

// One step of the block with inputs x, y (as far as it has them).
struct MathRun {
    explicit MathRun(const char* function)
    {
        // The function decides which pins exist, so it is chosen before the bench starts and
        // before any input is set.
        block.SetFunction(functionOf(function));
        bench.Start();
        // Cleared after the start, so a flag found later was raised by a step.
        std::feclearexcept(FloatGuard::kFaults);
    }
    void step(Extended x, Extended y = 0)
    {
        // Functions such as "pi" have no input at all; the unused arguments are simply dropped.
        if (block.InputCount() > 0)
            bench.SetInput(0, x);
        if (block.InputCount() > 1)
            bench.SetInput(1, y);
        bench.Step();
    }
    // Both members are built before the constructor body runs, in this order; the bench needs the
    // finished block.
    TBTMath block;
    ComponentBench bench{block};
};

bool near(Extended a, Extended b)
{
    // The tolerance is absolute up to a magnitude of 1 and relative beyond it: 1e-15 for an
    // expected 0, 1e-12 for 1000. Thus the tiny remainder of a cosine at pi/2 passes as 0. A NaN
    // compares false and therefore fails.
    return std::fabs(a - b) <= 1e-15L * std::fmax(1.0L, std::fabs(b));
}

TEST(Math, FunctionsGiveTheirResults)
{
    // Some rows fix conventions that are easy to break. "int" rounds down, so -2.5 gives -3,
    // whereas "frac" keeps the sign and gives -0.5; the two do not add up to x. "pol" gives angles
    // from 0 up to 2 pi, so (0, -1) is 3 pi / 2 and not -pi / 2. "comp" sorts its inputs, the
    // smaller one first, and 0 to the power of 0 is 1.
    struct Case {
        const char* function;
        Extended x, y;
        Extended out0, out1;  // out1 only for two outputs
    } cases[] = {
        {"sin", kPi / 2, 0, 1, 0},
        {"cos", kPi, 0, -1, 0},
        {"tan", kPi / 4, 0, 1, 0},
        {"cotan", kPi / 4, 0, 1, 0},
        {"pi", 0, 0, kPi, 0},
        {"2*pi", 0, 0, 2 * kPi, 0},
        {"pi/2", 0, 0, kPi / 2, 0},
        {"deg", kPi, 0, 180, 0},
        {"rad", 180, 0, kPi, 0},
        {"arcsin", 1, 0, kPi / 2, 0},
        {"arccos", -1, 0, kPi, 0},
        {"arctan", 1, 0, kPi / 4, 0},
        {"sinh", 0, 0, 0, 0},
        {"cosh", 0, 0, 1, 0},
        {"tanh", 0, 0, 0, 0},
        {"arcsinh", 0, 0, 0, 0},
        {"arccosh", 1, 0, 0, 0},
        {"arctanh", 0, 0, 0, 0},
        {"ln", std::exp(2.0L), 0, 2, 0},
        {"lg10", 1000, 0, 3, 0},
        {"lg2", 1024, 0, 10, 0},
        {"exp", 0, 0, 1, 0},
        {"exp10", 3, 0, 1000, 0},
        {"exp2", -2, 0, 0.25L, 0},
        {"x^y", -2, 3, -8, 0},
        {"x^y", 0, 0, 1, 0},
        {"x^y", 0, 2.5L, 0, 0},
        {"x^y", 4, 0.5L, 2, 0},
        {"e", 0, 0, std::numbers::e_v<Extended>, 0},
        {"1/x", 4, 0, 0.25L, 0},
        {"rt2", 9, 0, 3, 0},
        {"rt", 27, 3, 3, 0},
        {"abs", -2.5L, 0, 2.5L, 0},
        {"int", -2.5L, 0, -3, 0},
        {"int", -2, 0, -2, 0},
        {"int", 2.7L, 0, 2, 0},
        {"frac", -2.5L, 0, -0.5L, 0},
        {"pol", 0, -1, 3 * kPi / 2, 1},
        {"pol", -1, 0, kPi, 1},
        {"pol", 0, 0, 0, 0},
        {"pol", 3, -4, std::atan(-4.0L / 3.0L) + 2 * kPi, 5},
        {"cart", 2, kPi / 2, 2, 0},
        {"comp", 5, 3, 3, 5},
        {"signum", -0.1L, 0, -1, 0},
        {"signum", 0, 0, 0, 0},
        {"signum", 7, 0, 1, 0},
    };
    for (const Case& k : cases) {
        MathRun run(k.function);
        run.step(k.x, k.y);
        EXPECT_TRUE(near(run.bench.Output(0), k.out0)) << k.function << " " << double(run.bench.Output(0));
        if (run.block.OutputCount() > 1) {
            // For "cart" the first output is y and the second x, so radius 2 at a right angle
            // gives 2 and then 0.
            EXPECT_TRUE(near(run.bench.Output(1), k.out1)) << k.function << " " << double(run.bench.Output(1));
        }
        EXPECT_FALSE(flagsRaised()) << k.function;
    }
}

TEST(Math, FaultsLeaveTheOutputAndTheFlagsAlone)
{
    // These inputs leave the domain of the function or the range of the result. e^100000 is about
    // 10^43429, far above the 10^4932 an 80-bit number can hold; "rt" with y = 0 would need the
    // exponent 1/0; -8 has no real power for a fractional exponent.
    struct Case {
        const char* function;
        Extended x, y;
    } cases[] = {
        {"ln", 0, 0},       {"ln", -1, 0},      {"rt2", -4, 0},     {"1/x", 0, 0},     {"x^y", -8, 1.0L / 3},
        {"arcsin", 2, 0},   {"arccos", -2, 0},  {"cotan", 0, 0},    {"exp", 1e5L, 0},  {"arccosh", 0.5L, 0},
        {"lg10", -1, 0},    {"rt", 8, 0},       {"x^y", 0, -1},     {"sinh", 1e5L, 0}, {"exp10", 1e5L, 0},
    };
    for (const Case& k : cases) {
        MathRun run(k.function);
        // An input of 1 is valid for each function listed, so the output holds a proper result
        // that the faulty step must then leave unchanged.
        run.step(1, 1);
        const Extended before = run.bench.Output(0);
        EXPECT_NO_THROW(run.step(k.x, k.y)) << k.function;
        EXPECT_EQ(run.bench.Output(0), before) << k.function;
        EXPECT_FALSE(flagsRaised()) << k.function;
    }
}

TEST(Math, FaultsOfEarlierCalculationsStayForTheStepsTest)
{
    MathRun run("ln");
    std::feclearexcept(FloatGuard::kFaults);
    // Stands for a fault raised by some other calculation before this block runs.
    std::feraiseexcept(FE_OVERFLOW);
    run.step(0);
    // The logarithm of 0 raises a fault of its own, which must vanish, while the earlier overflow
    // must still be there. Exact equality checks both at once.
    EXPECT_EQ(std::fetestexcept(FloatGuard::kFaults), FE_OVERFLOW);
    // The flags belong to the thread and outlive the test, so the raised one is removed before
    // other tests run.
    std::feclearexcept(FloatGuard::kFaults);
}

TEST(Math, PinsFollowTheFunction)
{
    TBTMath block;
    EXPECT_EQ(block.Function(), 0);
    EXPECT_EQ(names(block.Inputs()), QStringList{"x"});
    EXPECT_EQ(names(block.Outputs()), QStringList{"y"});
    EXPECT_EQ(block.TypePrefix(), QStringLiteral("MATH"));
    EXPECT_EQ(block.HelpContext, 18495);
    // The order of the names matters as well: "pol" gives angle before radius, whereas "cart"
    // takes radius before angle and gives y before x.
    struct Case {
        const char* function;
        QStringList inputs, outputs;
    } cases[] = {
        {"pi", {}, {"y"}},           {"e", {}, {"y"}},           {"x^y", {"x", "y"}, {"y"}},
        {"rt", {"x", "y"}, {"y"}},   {"pol", {"x", "y"}, {"w", "r"}}, {"cart", {"r", "w"}, {"y", "x"}},
        {"comp", {"x", "y"}, {"L", "H"}}, {"signum", {"x"}, {"y"}},
    };
    for (const Case& k : cases) {
        block.SetFunction(functionOf(k.function));
        EXPECT_EQ(names(block.Inputs()), k.inputs) << k.function;
        EXPECT_EQ(names(block.Outputs()), k.outputs) << k.function;
        EXPECT_TRUE(block.GetHint().endsWith(QStringLiteral("\r") + k.function)) << k.function;
    }
    // Function numbers are what the stream stores, so the last one is pinned here; the first
    // number beyond it yields an empty name instead of a fault.
    EXPECT_EQ(TBTMath::FunctionName(35), QStringLiteral("signum"));
    EXPECT_TRUE(TBTMath::FunctionName(36).isEmpty());
}

TEST(Math, OutputsKeepTheirValuesBetweenRuns)
{
    MathRun run("pi");
    run.step(0);
    run.bench.Stop();
    // No step follows the restart, so the value seen can only be the one left from the first run.
    run.bench.Start();
    EXPECT_EQ(run.bench.Output(0), kPi);
}

TEST(Math, StreamHoldsTheFunctionAndPinsFollowIt)
{
    TBTMath pol;
    pol.SetFunction(functionOf("pol"));
    // A flag on the second input shows that pin settings survive reading, although the reading
    // block starts with a single input.
    pol.Input(1).Inverted = true;
    TBTMath back;
    EXPECT_EQ(ComponentBench::Read(back, ComponentBench::Write(pol), 41), 0);
    EXPECT_EQ(back.Function(), functionOf("pol"));
    EXPECT_EQ(names(back.Outputs()), (QStringList{"w", "r"}));
    EXPECT_TRUE(back.Input(1).Inverted);

    // Stored counts that do not fit the function give way to it.
    const auto withFunction = [](const TBTMath& c, int inputs, int outputs, int function) {
        // The function number follows the pin data in the stream, so it can be appended to a
        // record with any pin counts.
        ByteStream s;
        StreamWriter(s).writeInteger(function);
        return withPinCounts(c, inputs, outputs) + s.data();
    };
    TBTMath power;
    // Five inputs and three outputs are reduced to the two and one of function 24, and the pins
    // that remain keep their stored flags.
    EXPECT_EQ(ComponentBench::Read(power, withFunction(power, 5, 3, 24), 41), 0);
    EXPECT_EQ(names(power.Inputs()), (QStringList{"x", "y"}));
    EXPECT_EQ(power.OutputCount(), 1);
    EXPECT_TRUE(power.Input(0).Inverted);

    // 36 is the first number after the last function. Unlike a wrong pin count, a wrong function
    // cannot be corrected from other data, so reading must throw.
    for (int damaged : {36, 255, -1}) {
        TBTMath c;
        EXPECT_THROW(ComponentBench::Read(c, withFunction(c, 1, 1, damaged), 41), StreamError) << damaged;
    }
}

TEST(Math, DialogChoosesTheFunctionOnOkAndCancelKeepsIt)
{
    ScriptedPresenter presenter;
    for (int result : {mrOk, mrCancel}) {
        TBTMath block;
        // Taken before the dialog opens, as the state a cancelled dialog has to leave behind.
        const QStringList outputs = names(block.Outputs());
        presenter.result = result;
        presenter.edit = [&](TDefault_Dlg& d) {
            TProp* row = d.PropScrollbox.FindRow(QStringLiteral("Funktion"));
            // ASSERT_NE leaves only this lambda when the row is missing; the checks after
            // EditProperties still run.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Items.size(), TBTMath::kFunctions);
            EXPECT_EQ(row->Pending.toInt(), 0);
            row->Pending = functionOf("comp");
        };
        EXPECT_EQ(block.EditProperties(), result);
        EXPECT_EQ(presenter.caption, QStringLiteral("Math"));
        EXPECT_EQ(presenter.rows, QStringList{"Funktion"});
        EXPECT_EQ(presenter.help, 18495);
        EXPECT_EQ(names(block.Outputs()), result == mrOk ? (QStringList{"L", "H"}) : outputs) << result;
    }
}

// ---------------------------------------------------------------- polynomial

Extended polynomial(Extended x, const std::vector<Extended>& coefficients)
{
    TBTPolynom p;
    // One input more than there are coefficients, since input 0 is X; coefficient i, which belongs
    // to the i-th power, sits on input i + 1.
    p.SetInputCount(int(coefficients.size()) + 1);
    ComponentBench bench(p);
    bench.SetInput(0, x);
    for (size_t i = 0; i < coefficients.size(); ++i)
        bench.SetInput(int(i) + 1, coefficients[i]);
    bench.Start();
    // Cleared after the start, so the check below covers the step alone, including the cases where
    // a power overflows on the way.
    std::feclearexcept(FloatGuard::kFaults);
    bench.Step();
    EXPECT_FALSE(flagsRaised());
    return bench.Output(0);
}

TEST(Polynom, SumsThePowersTimesTheCoefficients)
{
    // Only the highest coefficient is set, which leaves x^15 as the whole sum.
    std::vector<Extended> sixteen(16, 0.0L);
    sixteen.back() = 1;
    // The first row works out as 1 + 2 * 2 + 3 * 4 = 17. With x = 1e2000 the third power would be
    // 1e6000, above the limit of about 1e4932, so the substitute appears as the result, while the
    // first power is still usable.
    struct Case {
        Extended x;
        std::vector<Extended> c;
        Extended y;
    } cases[] = {
        {2, {1, 2, 3}, 17},
        {0, {1, 2, 3}, 1},
        {-1, {0, 1}, -1},
        // A power beyond the 80-bit range faults: 1e99.
        {1e2000L, {0, 0, 0, 1}, 1e99L},
        {1e2000L, {1, 1}, 1e2000L + 1},
        // 1e300^15 still fits.
        {1e300L, sixteen, 1e4500L},
    };
    for (const Case& k : cases) {
        const Extended y = polynomial(k.x, k.c);
        EXPECT_TRUE(std::isfinite(y));
        EXPECT_TRUE(near(y, k.y)) << double(k.x) << " degree " << k.c.size() - 1 << ": " << double(y);
    }
}

TEST(Polynom, PinsDialogAndStoredCounts)
{
    TBTPolynom p;
    // A new block has degree 1, hence X and two coefficients.
    EXPECT_EQ(names(p.Inputs()), (QStringList{"X", "C0", "C1"}));
    EXPECT_EQ(names(p.Outputs()), QStringList{"Y"});
    EXPECT_EQ(p.TypePrefix(), QStringLiteral("Poly"));
    {
        ScopedLanguage english(1);
        EXPECT_EQ(p.GetTypeName(), QStringLiteral("Polynomial"));
    }

    // Cancel keeps the degree; OK takes it.
    ScriptedPresenter presenter;
    // The row holds the degree, not the pin count: 15 leads to 17 inputs, X and C0 to C15. The
    // same script serves both dialogs, and its check for a pending 1 also shows that the cancelled
    // one changed nothing.
    presenter.edit = [](TDefault_Dlg& d) {
        TProp* row = d.PropScrollbox.FindRow(QStringLiteral("n-Polynom"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Pending.toInt(), 1);
        EXPECT_EQ(row->Max, 15);
        row->Pending = 15;
    };
    presenter.result = mrCancel;
    EXPECT_EQ(p.EditProperties(), mrCancel);
    EXPECT_EQ(p.InputCount(), 3);
    presenter.result = mrOk;
    EXPECT_EQ(p.EditProperties(), mrOk);
    EXPECT_EQ(presenter.rows, QStringList{"n-Polynom"});
    EXPECT_EQ(p.InputCount(), 17);
    EXPECT_EQ(p.Input(16).Name(), QStringLiteral("C15"));

    // X and 1 to 16 coefficients, one output; other counts are damage.
    for (auto [inputs, outputs] : {std::pair{18, 1}, {40, 1}, {1, 1}, {0, 1}, {5, 3}, {5, 0}}) {
        TBTPolynom c;
        EXPECT_THROW(ComponentBench::Read(c, withPinCounts(c, inputs, outputs), 41), StreamError)
            << inputs << "/" << outputs;
    }
    // The stored count is what carries the degree, so it must be taken over as it is; 2 and 17 are
    // the smallest and largest valid ones.
    for (int inputs : {2, 5, 17}) {
        TBTPolynom c;
        EXPECT_EQ(ComponentBench::Read(c, withPinCounts(c, inputs, 1), 41), 0);
        EXPECT_EQ(c.InputCount(), inputs);
        EXPECT_EQ(c.OutputCount(), 1);
    }
}

} // namespace

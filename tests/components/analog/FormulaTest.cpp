// The formula evaluator and the formula component.

#include "components/analog/BT_Formel.h"
#include "components/analog/FormulaEvaluator.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

enum class Outcome { Value, Fault };

struct FormulaCase {
    const char* formula;
    std::vector<Extended> inputs;  // their count is the input count (1 when empty)
    double expected;
    Outcome outcome = Outcome::Value;
    int inputCount = 0;  // when more inputs than values
};

std::vector<Extended> inputsUpTo(int n)
{
    std::vector<Extended> values;
    for (int i = 0; i < n; ++i)
        values.push_back(i);
    return values;
}

TEST(Formula, EvaluatesAsTheComponentDoes)
{
    const FormulaCase cases[] = {
        {"E0*2+1", {3}, 7},
        {"-E0^2", {3}, -9},
        {"2^3^2", {}, 512},
        {"(2+3)*4", {}, 20},
        {"8/2*4", {}, 16},
        {"2*8/4", {}, 4},
        {"1.5E-3*1000", {}, 1.5},
        {"2 * - 3", {}, -6},
        {"SIN(0)+COS(0)", {}, 1},
        {"LOG(1000)", {}, 3},
        {"LN(0)", {}, 0},
        {"INT(-2.7)", {}, -2},
        {"ABS(-4)", {}, 4},
        {"SIN(1", {}, 0},
        {"1/0", {}, 0},
        {"(-8)^(1/3)", {}, 0},
        {"(-2)^3", {}, -8},
        {"(-2)^-2", {}, 0.25},
        {"(-2)^0", {}, 1},
        {"0^-1", {}, 0},
        {"3--2", {}, 5},
        {"+2+3", {}, 5},
        {"1---2", {}, -1},  // folds in two rounds
        {"10-2-3", {}, 5},
        {"2)", {}, 2},      // an unmatched ")" at top level is ignored
        {"2)*3", {}, 0},    // in an operand it is an error
        {"2*(3", {}, 0},
        {"X+1", {}, 1},     // a name that is not an input reads as 0
        // Negative inputs go in brackets.
        {"E0^2", {-2}, 4},
        {"E0^0.5", {-2}, 0},
        {"-E0^2", {-3}, -9},
        {"E0*E0", {-2}, 4},
        {"E0-E1", {-2, -3}, 1},
        {"E1+E10", {}, 11, Outcome::Value, 16},
        {"E1+E10", {0, 1}, 2},  // "E10" on two inputs is E1 followed by a 0
        // Beyond the 80-bit range (about 1.19E+4932): the step fault.
        {"E0*E0", {1e2500L}, 0, Outcome::Fault},
        {"10^5000", {}, 0, Outcome::Fault},
        {"1E5000-1", {}, 0, Outcome::Fault},
        {"(-10)^4933", {}, 0, Outcome::Fault},
        {"(-10)^-5001", {}, 0},  // far below the range: 0
        {"0.5^-20000", {}, 0, Outcome::Fault},
    };
    for (const FormulaCase& k : cases) {
        SCOPED_TRACE(k.formula);
        std::vector<Extended> inputs = k.inputCount ? inputsUpTo(k.inputCount) : k.inputs;
        TBTFormel f;
        f.SetInputCount(std::max<int>(1, int(inputs.size())));
        f.SetFormula(QString::fromLatin1(k.formula));
        ComponentBench bench(f);
        for (std::size_t i = 0; i < inputs.size(); ++i)
            bench.SetInput(int(i), inputs[i]);
        bench.Start();
        if (k.outcome == Outcome::Fault) {
            EXPECT_THROW(bench.Step(), FloatFault);
            continue;
        }
        bench.Step();
        EXPECT_DOUBLE_EQ(double(bench.Output(0)), k.expected);
    }
}

TEST(Formula, TextOperations)
{
    using namespace formula;
    EXPECT_EQ(EvaluateExpression("2^3^2"), " 5.12000000000000E+0002");
    EXPECT_EQ(EvaluateExpression("-1/3"), "-3.33333333333333E-0001");
    EXPECT_EQ(EvaluateExpression("1/0"), "#");
    EXPECT_EQ(NumberText(1e-300L), " 1.00000000000000E-0300");
    EXPECT_EQ(NumberText(-0.0L), " 0.00000000000000E+0000");

    std::string text = "1 -- -2 ++ 3";
    CompactSigns(text);
    EXPECT_EQ(text, "1+-2+3");

    struct OperandCase {
        char op;
        const char* text;
        const char* left;
        const char* right;
    } operands[] = {
        {'^', "2^3^2", "2", "3^2"},
        {'*', "2*-3", "2", "-3"},
        {'^', "-3^2", "3", "2"},
        {'-', "M3-2", "M3", "2"},
        {'*', "1.5E-3*1000", "1.5E-3", "1000"},
        {'+', "1EP3+2", "1EP3", "2"},
        {'*', "2)*3", "#", "3"},
        {'*', "2*3)", "2", "3"},
        {'*', "2*(3", "2", "#"},
    };
    for (const OperandCase& k : operands) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(LeftOperand(k.op, k.text), k.left);
        EXPECT_EQ(RightOperand(k.op, k.text), k.right);
    }
    EXPECT_EQ(ExtractFunctionArgument("SIN(", "1+SIN(2*(3EM1))"), "2*(3E-1)");
    EXPECT_EQ(ExtractFunctionArgument("SIN(", "SIN(2"), "#");

    EXPECT_EQ(NumberValue(" -1.5e2"), -150);
    EXPECT_EQ(NumberValue("1.5X"), 15);  // not a number: its digits as a whole
    EXPECT_EQ(NumberValue("ABC"), 0);
    EXPECT_EQ(NumberValue("1E-5000"), 0);
    EXPECT_THROW(NumberValue("1E5000"), FloatFault);
}

// Values travel as 80-bit reals, and so do a formula's operands and
// results: what leaves the range of a 64-bit double is no overflow.
TEST(Formula, KeepsTheRangeOfTheNets)
{
    using namespace formula;
    EXPECT_EQ(EvaluateExpression("1E300/1E-300"), " 1.00000000000000E+0600");
    EXPECT_EQ(EvaluateExpression("1E-300/1E300"), " 1.00000000000000E-0600");
    EXPECT_EQ(EvaluateExpression("(-10)^401"), "-1.00000000000000E+0401");
    EXPECT_EQ(NumberValue("1.5E4000"), 1.5e4000L);
    EXPECT_EQ(NumberValue("1E-400"), 1e-400L);
    const struct {
        const char* formula;
        std::vector<Extended> inputs;
        Extended expected;
    } cases[] = {
        {"1E300/1E-300", {}, 1e600L},
        {"E0*E0", {1e200L}, 1e400L},
        {"E0/1E-300", {1e300L}, 1e600L},
        {"10^400", {}, 1e400L},
        {"0.5^-2000", {}, 1.14813069527425e602L},
        {"(E0*1E300)/1E300", {1e-300L}, 1e-300L},
        {"SIN(0)+E0*1E-4000", {1e3L}, 1e-3997L},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        TBTFormel f;
        f.SetInputCount(std::max<int>(1, int(k.inputs.size())));
        f.SetFormula(QString::fromLatin1(k.formula));
        ComponentBench bench(f);
        for (std::size_t i = 0; i < k.inputs.size(); ++i)
            bench.SetInput(int(i), k.inputs[i]);
        bench.Start();
        ASSERT_NO_THROW(bench.Step());
        // Each intermediate result carries 15 significant digits.
        EXPECT_NEAR(double(bench.Output(0) / k.expected), 1.0, 1e-14);
    }
}

// Formulas made at random from the evaluator's tokens: every one ends,
// with a number, "#" or an overflow.
TEST(Formula, EveryFormulaEnds)
{
    const char* tokens[] = {"SIN(", "COS(", "ABS(", "LOG(", "LN(", "INT(", "(", "(", ")", ")",
                            "+",    "-",    "-",    "*",    "/",   "^",    "2", "0", ".5", "1E+3",
                            "E",    "M",    "P",    " ",    "9E-9", "3"};
    std::mt19937 random(20);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::uniform_int_distribution<int> length(1, 24);
    int numbers = 0;
    for (int n = 0; n < 4000; ++n) {
        std::string text;
        for (int i = length(random); i > 0; --i)
            text += tokens[pick(random)];
        try {
            formula::FormulaValue(text);
            ++numbers;
        } catch (const FloatFault&) {
        }
    }
    EXPECT_GT(numbers, 3000);

    // Deep nesting ends with "#" instead of running out of stack.
    const auto nested = [](std::size_t depth) {
        std::string text(depth, '(');
        text += '1';
        text.append(depth, ')');
        return text;
    };
    EXPECT_EQ(formula::EvaluateExpression(nested(5000)), "#");
    std::string powers = "2";
    for (int i = 0; i < 5000; ++i)
        powers += "^1";
    EXPECT_EQ(formula::EvaluateExpression(powers), "#");
    EXPECT_EQ(formula::FormulaValue(nested(50)), 1);
}

TEST(Formula, UnchangedInputsAreNotEvaluatedAgain)
{
    TBTFormel f;
    f.SetInputCount(2);
    f.SetFormula(QStringLiteral("E0+E1"));
    ComponentBench bench(f);
    bench.SetInput(0, 1);
    bench.SetInput(1, 2);
    bench.Start();
    bench.Step(3);
    EXPECT_EQ(f.Evaluations(), 1);
    EXPECT_EQ(bench.Output(0), 3);
    // A change below 15 digits gives the same text.
    bench.SetInput(0, 1 + 1e-18L);
    bench.Step();
    EXPECT_EQ(f.Evaluations(), 1);
    bench.SetInput(1, 5);
    bench.Step(2);
    EXPECT_EQ(f.Evaluations(), 2);
    EXPECT_EQ(bench.Output(0), 6);
    // A new formula during a run counts from the next step.
    f.SetFormula(QStringLiteral("E0*E1"));
    bench.Step();
    EXPECT_EQ(f.Evaluations(), 3);
    EXPECT_EQ(bench.Output(0), 5);
    // Each start evaluates again.
    bench.Start();
    EXPECT_EQ(bench.Output(0), 0);
    bench.Step();
    EXPECT_EQ(f.Evaluations(), 4);

    TBTFormel empty;
    ComponentBench emptyBench(empty);
    emptyBench.SetInput(0, 4);
    emptyBench.Start();
    emptyBench.Step(2);
    EXPECT_EQ(emptyBench.Output(0), 0);
    EXPECT_EQ(empty.Evaluations(), 0);
}

TEST(Formula, DialogStreamAndTexts)
{
    ScriptedPresenter presenter;
    TBTFormel f;
    EXPECT_EQ(f.TypePrefix(), QStringLiteral("FRM"));
    EXPECT_EQ(f.GetTypeName(), QStringLiteral("Formel\runiversell"));
    EXPECT_EQ(f.InputCount(), 1);
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Formel"))->Pending = QStringLiteral("1,5*e0");
        d.PropScrollbox.FindRow(QStringLiteral("Eingänge"))->Pending = 3;
    };
    // After Cancel the formula shown is still taken back in upper case.
    f.SetFormula(QStringLiteral("e0,5"));
    presenter.result = mrCancel;
    f.EditProperties();
    EXPECT_EQ(presenter.rows.mid(0, 2), (QStringList{QStringLiteral("Eingänge"), QStringLiteral("Formel")}));
    EXPECT_EQ(presenter.caption, f.GetName());
    EXPECT_EQ(presenter.help, 18500);
    EXPECT_EQ(f.Formula(), QStringLiteral("E0.5"));
    EXPECT_EQ(f.InputCount(), 1);
    presenter.result = mrOk;
    f.EditProperties();
    EXPECT_EQ(f.Formula(), QStringLiteral("1.5*E0"));
    EXPECT_EQ(f.InputCount(), 3);
    EXPECT_TRUE(f.GetHint().endsWith(QStringLiteral("\r1.5*E0")));

    // During a run the input count is not offered.
    presenter.edit = nullptr;
    SimulationRunning = true;
    f.EditProperties();
    SimulationRunning = false;
    EXPECT_EQ(presenter.rows, QStringList{QStringLiteral("Formel")});

    TBTFormel back;
    EXPECT_EQ(ComponentBench::Read(back, ComponentBench::Write(f), 41), 0);
    EXPECT_EQ(back.Formula(), QStringLiteral("1.5*E0"));
    EXPECT_EQ(back.InputCount(), 3);

    // Stored counts are brought back into 1..16.
    for (const auto& [stored, count] : {std::pair{20, 16}, std::pair{0, 1}}) {
        ByteStream formula;
        StreamWriter(formula).writeString(QStringLiteral("E0"));
        TBTFormel counted;
        EXPECT_EQ(ComponentBench::Read(counted, withPinCounts(counted, stored, 1) + formula.data(), 41), 0);
        EXPECT_EQ(counted.InputCount(), count);
        EXPECT_EQ(counted.Formula(), QStringLiteral("E0"));
    }
}

} // namespace

// The formula evaluator and the formula component.

#include "components/analog/BT_Formel.h"
#include "components/analog/FormulaEvaluator.h"
#include "core/FloatGuard.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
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

// What an evaluation gives the step: a value, or a FloatFault (no value);
// and the fault flags, those of the FloatFault or those the evaluation
// leaves raised, which the board's check after the step turns into a fault.
struct Evaluated {
    std::optional<Extended> value;
    int faults = 0;
};

template <class F>
Evaluated evaluated(F&& evaluate)
{
    FloatGuard guard;
    try {
        const Extended value = evaluate();
        const int faults = guard.raised();
        guard.reset();
        return {value, faults};
    } catch (const FloatFault& fault) {
        guard.reset();
        return {std::nullopt, fault.flags()};
    }
}

// What the component's text path gives for a formula on these values: the
// values put in as number texts (a negative one in brackets), then
// FormulaValue.
Evaluated textValue(const std::string& formula, const std::vector<Extended>& values)
{
    std::string text = formula;
    std::string number;
    formula::SubstituteInputs(text, int(values.size()), [&](int i) {
        const Extended x = values[std::size_t(i)];
        number = x < 0 ? '(' + formula::NumberText(x) + ')' : formula::NumberText(x);
        return std::string_view(number);
    });
    return evaluated([&] { return formula::FormulaValue(text); });
}

Evaluated preparedValue(formula::PreparedFormula& prepared, const std::vector<Extended>& values)
{
    return evaluated([&] { return prepared.Value(values.data()); });
}

bool sameResult(const Evaluated& a, const Evaluated& b)
{
    if (a.faults != b.faults || a.value.has_value() != b.value.has_value())
        return false;
    return !a.value || std::memcmp(&*a.value, &*b.value, 10) == 0;
}

std::string describe(const Evaluated& e)
{
    std::string text = e.value ? formula::NumberText(*e.value) + " (" + std::to_string(double(*e.value)) + ")"
                               : std::string("FloatFault");
    return e.faults ? text + " with fault flags " + std::to_string(e.faults) : text;
}

// What random formulas are made of.
struct Alphabet {
    std::vector<const char*> leaves;
    std::vector<const char*> operators;
    int longestSignRun = 1;  // of the signs put before an operand
};

// The evaluator's whole language: functions, the five operators, brackets,
// signs, blanks and inputs.
const Alphabet kPlainFormulas = {
    {"E0", "E1", "E2", "E3", "E0", "E1", "0", "2", "0.5", "3", "1.5E-3", "1E+3", "10", "0.1"},
    {"+", "-", "*", "/", "^", "+", "-", "*", "--", "+-", " - "},
};

// Powers of large and tiny operands: at the ends of the double and 80-bit
// ranges, below them (1E-4940 is a denormal), numbers run into input names
// ("4E23" holds "E2"), and runs of signs.
const Alphabet kLargePowers = {
    {"E0", "E1", "E2", "E3", "E0", "4E23", "1E308", "1E-308", "1E4931", "1E-4931", "1E-4940", "2E4000", "6E8",
     "551", "837", "0.5", "2", "10", "0", "1.1"},
    {"^", "^", "^", "*", "/", "-", "+", "--", "---", "-+-", "+-", " - -", "*-", "^-"},
    4,
};

std::string randomFormula(std::mt19937& random, int depth, const Alphabet& alphabet = kPlainFormulas)
{
    const auto pick = [&](std::size_t n) { return std::size_t(random() % unsigned(n)); };
    static const char* const functions[] = {"SIN(", "COS(", "ABS(", "LOG(", "LN(", "INT("};
    if (depth == 0 || pick(10) < 3)
        return alphabet.leaves[pick(alphabet.leaves.size())];
    switch (pick(4)) {
    case 0: return functions[pick(6)] + randomFormula(random, depth - 1, alphabet) + ")";
    case 1: return "(" + randomFormula(random, depth - 1, alphabet) + ")";
    case 2: {
        std::string signs = "-";
        if (alphabet.longestSignRun > 1) {
            for (std::size_t n = pick(std::size_t(alphabet.longestSignRun)); n > 0; --n)
                signs += "+-"[pick(2)];
        }
        return signs + randomFormula(random, depth - 1, alphabet);
    }
    default:
        return randomFormula(random, depth - 1, alphabet) + alphabet.operators[pick(alphabet.operators.size())] +
               randomFormula(random, depth - 1, alphabet);
    }
}

// Input values; `wide` adds the ends of the double and 80-bit ranges,
// denormals and magnitudes from all of the 80-bit range.
std::vector<Extended> randomInputs(std::mt19937& random, bool wide = false)
{
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<Extended> values(4);
    for (Extended& x : values) {
        switch (random() % (wide ? 8 : 6)) {
        case 0: x = Extended(int(random() % 11) - 5); break;  // whole, 0 included
        case 1: x = Extended(unit(random)) * 4; break;
        case 2: x = Extended(unit(random)) * std::pow(10.0L, Extended(int(random() % 61) - 30)); break;
        case 3: x = Extended(unit(random)) * 1e-14L; break;  // rounded through the text
        case 4: {
            // Zeros, values whose text reads back as 0, far beyond a double.
            const Extended edges[] = {-0.0L, 0, -1e-4940L, 1e-4935L, 3.4e-4932L, 1e4000L, -2e3000L};
            x = edges[random() % std::size(edges)];
            break;
        }
        case 6: {
            using Limits = std::numeric_limits<Extended>;
            const Extended edges[] = {1e308L, -1e308L, 1e-308L, 1e4931L, -1e4931L, Limits::max(), -Limits::max(),
                                      Limits::min(), Limits::denorm_min(), -Limits::denorm_min(),
                                      std::numeric_limits<double>::denorm_min(), -1e-4940L, 1e-4945L};
            x = edges[random() % std::size(edges)];
            break;
        }
        case 7: x = Extended(unit(random)) * std::pow(10.0L, Extended(int(random() % 9880) - 4950)); break;
        default: x = 0.5L * Extended(int(random() % 7) - 3); break;
        }
    }
    return values;
}

// The next evaluation of a prepared formula gives what the text gives.
::testing::AssertionResult givesTheTextResult(formula::PreparedFormula& prepared, const std::string& text,
                                              const std::vector<Extended>& values)
{
    const Evaluated expected = textValue(text, values);
    const Evaluated actual = preparedValue(prepared, values);
    if (sameResult(expected, actual))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << text << " on";
    for (const Extended x : values)
        failure << ' ' << formula::NumberText(x);
    return failure << ": " << describe(actual) << " instead of " << describe(expected);
}

// The prepared evaluation gives bit for bit what the text gives, faults
// included, while inputs change and recordings are made and replayed.
TEST(Formula, PreparedFormulaGivesTheResultOfTheText)
{
    std::mt19937 random(76);
    long replayed = 0;
    long evaluations = 0;
    for (int n = 0; n < 2500; ++n) {
        const std::string text = randomFormula(random, 1 + n % 5);
        formula::PreparedFormula prepared;
        prepared.Prepare(text, 4);
        for (int k = 0; k < 24; ++k)
            ASSERT_TRUE(givesTheTextResult(prepared, text, randomInputs(random)));
        evaluations += 24;
        replayed += 24 - prepared.TextEvaluations() - long(prepared.Recordings());
    }
    // Nearly every evaluation replays a recording.
    EXPECT_GT(double(replayed) / double(evaluations), 0.6);
}

// The same with powers of large and tiny operands, runs of signs, and
// inputs at the ends of the ranges, denormals among them.
TEST(Formula, PreparedFormulaOnLargeAndTinyOperands)
{
    std::mt19937 random(1);
    for (int n = 0; n < 1500; ++n) {
        const std::string text = randomFormula(random, 1 + n % 5, kLargePowers);
        formula::PreparedFormula prepared;
        prepared.Prepare(text, 4);
        for (int k = 0; k < 12; ++k)
            ASSERT_TRUE(givesTheTextResult(prepared, text, randomInputs(random, true)));
    }
}

// A step faults (a FloatFault, or a fault flag left for the board's check)
// exactly where the text evaluation faults, also when the formula's course
// is replayed.
TEST(Formula, StepFaultsWhereTheTextFaults)
{
    constexpr Extended kFault = std::numeric_limits<Extended>::infinity();
    const struct {
        const char* formula;
        int inputs;
        std::vector<std::pair<std::vector<Extended>, Extended>> steps;  // inputs -> output (kFault: a fault)
    } cases[] = {
        // "4E23" on three inputs holds "E2": the base is 4-7E+00003, its
        // power negative, and the logarithm of that an error.
        {"LN(4E23^551)^6E8", 3, {{{1, 1, -7}, 0}, {{1, 1, -8}, 0}}},
        // ">" is no operator: "(10)>" reads as the digits of the number
        // text of 10 taken as a whole number (1E14), and -9 to a power
        // near -9E15 is 0.
        {"(E0^INT((10)>SIN(412/3.5)*805/E0))^837", 1, {{{-9}, 0}, {{-8}, 0}}},
        // A power whose exponent times logarithm overflows gives 0 and
        // raises the overflow flag, constant or not, on every step that
        // comes to it.
        {"1E-308^1E4931+E0", 1, {{{1}, kFault}, {{2}, kFault}}},
        {"LN(E0)+1E-308^1E4931", 1, {{{1}, kFault}, {{-1}, 0}, {{2}, kFault}}},
        {"E0^1E4931", 1, {{{1e-308L}, kFault}, {{1}, 1}, {{1e-300L}, kFault}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        TBTFormel f;
        f.SetInputCount(k.inputs);
        f.SetFormula(QString::fromLatin1(k.formula));
        ComponentBench bench(f);
        bench.Start();
        for (const auto& [inputs, output] : k.steps) {
            SCOPED_TRACE(double(inputs.front()));
            for (std::size_t i = 0; i < inputs.size(); ++i)
                bench.SetInput(int(i), inputs[i]);
            const Evaluated step = evaluated([&] {
                bench.Step();
                return bench.Output(0);
            });
            EXPECT_TRUE(sameResult(step, textValue(k.formula, inputs)))
                << describe(step) << " instead of " << describe(textValue(k.formula, inputs));
            if (output == kFault) {
                EXPECT_TRUE(!step.value || step.faults != 0);
            } else {
                EXPECT_EQ(step.faults, 0);
                EXPECT_EQ(step.value, std::optional<Extended>(output));
            }
        }
    }
}

// Sign runs, numbers run into names, stray brackets and letters: what the
// text makes of them, whether prepared or evaluated as text.
TEST(Formula, PreparedFormulaOnMalformedText)
{
    const char* tokens[] = {"SIN(", "LN(", "(", ")", ")", "+", "-", "-", "*", "/", "^", "2", "0", ".5",
                            "1E+3", "E", "E0", "E1", "E10", " ", "9E-9", "3", "M", "P"};
    std::mt19937 random(20);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (int i = 1 + int(random() % 16); i > 0; --i)
            text += tokens[random() % std::size(tokens)];
        formula::PreparedFormula prepared;
        prepared.Prepare(text, 2);
        for (int k = 0; k < 6; ++k) {
            std::vector<Extended> values = randomInputs(random);
            values.resize(2);
            ASSERT_TRUE(givesTheTextResult(prepared, text, values));
        }
    }
}

// Results and errors as the inputs move across the points where the text
// changes its course.
TEST(Formula, PreparedFormulaFollowsSignsAndChecks)
{
    constexpr Extended kFault = std::numeric_limits<Extended>::infinity();
    const struct {
        const char* formula;
        std::vector<std::pair<Extended, Extended>> steps;  // E0 -> output (kFault: overflow)
    } cases[] = {
        {"1/E0", {{2, 0.5}, {0, 0}, {-4, -0.25}, {0, 0}, {2, 0.5}}},
        {"LN(E0)", {{1, 0}, {0, 0}, {-1, 0}, {1, 0}}},
        {"LOG(E0)+1", {{100, 3}, {-100, 0}, {1000, 4}}},
        {"E0^0.5", {{4, 2}, {-4, 0}, {0, 0}, {9, 3}}},
        {"E0^-1", {{0, 0}, {-2, -0.5}, {4, 0.25}}},
        {"2^E0", {{3, 8}, {-1, 0.5}, {0, 1}}},
        {"(E0-1)^2", {{3, 4}, {-1, 4}, {1, 0}}},
        {"5-(E0)+1", {{2, 4}, {-2, 8}, {0, 6}}},
        {"E0*E0", {{3, 9}, {1e2500L, kFault}, {-3, 9}}},
        {"10^E0", {{2, 100}, {5000, kFault}, {-5000, 0}, {1, 10}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        formula::PreparedFormula prepared;
        prepared.Prepare(k.formula, 1);
        for (const auto& [input, output] : k.steps) {
            SCOPED_TRACE(double(input));
            const Evaluated got = preparedValue(prepared, {input});
            ASSERT_TRUE(sameResult(got, textValue(k.formula, {input})));
            if (output == kFault)
                EXPECT_FALSE(got.value.has_value());
            else
                EXPECT_NEAR(double(got.value.value_or(kFault)), double(output), 1e-14);
        }
        EXPECT_EQ(prepared.TextEvaluations(), 0);
    }

    // A sine on the input: a recording for each course the signs of the
    // input and the intermediate results take, then replays only.
    formula::PreparedFormula sine;
    sine.Prepare("SIN(E0)*2+1-E0/3", 1);
    for (int i = 0; i < 2000; ++i) {
        const std::vector<Extended> values{5 * std::sin(Extended(i) * 0.01L)};
        ASSERT_TRUE(sameResult(preparedValue(sine, values), textValue("SIN(E0)*2+1-E0/3", values)));
    }
    EXPECT_LE(sine.Recordings(), 8u);
    EXPECT_EQ(sine.TextEvaluations(), 0);
}

// The read-back of a number text, by arithmetic where it can, is the value
// the text gives.
TEST(Formula, TextRoundedIsTheValueOfTheText)
{
    std::mt19937_64 random(15);
    std::vector<Extended> values = {1, 0.1L, 1e14L + 0.5L, 999999999999999.5L, 1e15L - 1, 1e-13L, 1e42L,
                                    std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::denorm_min()};
    for (int n = 0; n < 40000; ++n) {
        const Extended mantissa = Extended(random() >> 1) / Extended(1ULL << 63);
        values.push_back(std::ldexp(mantissa + 1, int(random() % 400) - 200));
        // Halfway between two 15-digit numbers, exactly or nearly.
        const Extended digits = Extended(100000000000000ULL + random() % 900000000000000ULL);
        values.push_back((digits * 10 + 5) * std::pow(10.0L, Extended(int(random() % 30) - 25)));
        // Half of a 15-digit number: within the error of its binary form
        // of the middle.
        values.push_back(digits * std::pow(10.0L, Extended(int(random() % 40) - 20)) / 2);
        // Next to a power of ten.
        const Extended power = std::pow(10.0L, Extended(int(random() % 70) - 20));
        values.push_back(std::nextafter(power, random() % 2 ? 0.0L : 1e300L));
    }
    for (const Extended v : values) {
        for (const Extended x : {v, -v}) {
            const Extended expected = formula::NumberValue(formula::NumberText(x));
            const Extended got = formula::TextRounded(x);
            ASSERT_EQ(std::memcmp(&expected, &got, 10), 0) << formula::NumberText(x);
        }
    }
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
    // Cancel keeps the formula as it is stored.
    f.SetFormula(QStringLiteral("e0,5"));
    presenter.result = mrCancel;
    f.EditProperties();
    EXPECT_EQ(presenter.rows.mid(0, 2), (QStringList{QStringLiteral("Eingänge"), QStringLiteral("Formel")}));
    EXPECT_EQ(presenter.caption, f.GetName());
    EXPECT_EQ(presenter.help, 18500);
    EXPECT_EQ(f.Formula(), QStringLiteral("e0,5"));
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

    // Stored counts outside 1..16 are damage.
    for (int stored : {20, 0}) {
        ByteStream formula;
        StreamWriter(formula).writeString(QStringLiteral("E0"));
        TBTFormel counted;
        EXPECT_THROW(ComponentBench::Read(counted, withPinCounts(counted, stored, 1) + formula.data(), 41),
                     StreamError);
    }
    for (const auto& [stored, count] : {std::pair{16, 16}, std::pair{1, 1}}) {
        ByteStream formula;
        StreamWriter(formula).writeString(QStringLiteral("E0"));
        TBTFormel counted;
        EXPECT_EQ(ComponentBench::Read(counted, withPinCounts(counted, stored, 1) + formula.data(), 41), 0);
        EXPECT_EQ(counted.InputCount(), count);
        EXPECT_EQ(counted.Formula(), QStringLiteral("E0"));
    }
}

} // namespace

#pragma once
// The formula evaluator of the formula component: it works by rewriting
// text. It builds no parse tree; it finds the first function or operator of
// a stage, evaluates its operands recursively and puts the text of the
// result in place of the operation, until one number is left. It has no
// state; every operation takes and returns texts (ASCII, upper case,
// decimal point).
//
// Texts:
// - A formula: numbers ("3", "1.5E-3"), "+", "-", "*", "/", "^", round
//   brackets and the functions "SIN(", "COS(", "ABS(", "LOG(", "LN(",
//   "INT(" (a name counts together with its opening bracket).
//   EvaluateExpression expects a text without blanks (CompactSigns).
// - A number text as the evaluator writes it: 15 significant digits in 23
//   characters, a sign position (blank or "-"), one digit, ".", 14 digits,
//   "E", the exponent's sign and 4 digits (" 5.12000000000000E+0002"). A
//   power of 0 is written "0".
// - Inside the working text, the signs of exponents are masked ("E+" as
//   "EP", "E-" as "EM"), so they are not taken for operators.
// - An error is a text starting with "#": a missing closing bracket, an
//   unmatched bracket in an operand, a division by exactly 0, the logarithm
//   of 0 or less, a negative base with an exponent that is not whole. Two
//   guards keep every evaluation finite: a stage step that leaves the
//   working text unchanged (after its sign folding) gives "#", and so does
//   nesting deeper than kMaxDepth.
//
// Numbers: every operand is read (NumberValue) into an 80-bit extended
// real, the type the nets carry, so the whole range up to about 1.19E+4932
// is open to a formula (1E300/1E-300 gives 1E+0600); the operation runs in
// 80-bit precision and its result is written back with 15 significant
// digits. A result beyond the 80-bit range is an overflow: FloatFault
// (core/FloatGuard.h) leaves the evaluation.
//
// Precedence that follows from the stage order: functions, "^" (grouping
// from the right: 2^3^2 = 512), "/", "*" (all divisions before any product:
// 8/2*4 = 16), brackets, "-", "+".

#include "core/Extended.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace formula {

// Nesting of evaluations (operands, brackets, function arguments) beyond
// this gives "#".
inline constexpr int kMaxDepth = 200;

inline constexpr std::size_t kNumberTextLength = 23;

// The result text of a text without blanks: a number text, or "#".
std::string EvaluateExpression(std::string_view text);

// Removes blanks and folds sign pairs: five passes, each repeated until its
// pattern is gone: delete " "; "++" -> "+"; "+-" -> "-"; "-+" -> "-";
// "--" -> "+". The passes run once each, so "1---2" ends as "1+-2".
void CompactSigns(std::string& text);

// Replaces the first occurrence of `from` by `to`; nothing when there is
// none.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to);

// The text between the first `token` (which ends with "(") and its matching
// ")", with exponent signs unmasked; "#" when the bracket is not closed (or
// the token does not occur).
std::string ExtractFunctionArgument(std::string_view token, std::string_view text);

// The operand left / right of the first `op` ("+", "-", "*", "/", "^"), or
// "#" when it holds an unmatched bracket. The left operand stops at "*",
// "/", an unmatched "(" and a "+" or "-" that is not an exponent's sign; a
// sign as first character of the text belongs to it for "+" and "-" only.
// The right operand stops at "*", "/", an unmatched ")" and a "+" or "-"
// after its first character. "^" stops neither.
std::string LeftOperand(char op, std::string_view text);
std::string RightOperand(char op, std::string_view text);

// "E+" -> "EP", then "E-" -> "EM"; and back ("EP" -> "E+", then "EM" ->
// "E-").
void ProtectExponentSigns(std::string& text);
void RestoreExponentSigns(std::string& text);

// The value of a text as an 80-bit real: optional blanks, an optional sign,
// digits with an optional "." and digits, an optional "E"/"e" with optional
// sign and digits. A text that is not such a number gives the digits of its
// mantissa read up to the first character that does not fit, taken as a
// whole number (sign, point and exponent ignored), 0 when there are none:
// "2)" gives 2. A number beyond the 80-bit range throws FloatFault.
Extended NumberValue(std::string_view text);

// The 23-character number text of a value; "NAN", "INF", "-INF" for values
// that are not finite. Writes into out (at least kNumberTextLength chars)
// and returns the length, without allocating.
std::size_t WriteNumberText(Extended value, char* out);
std::string NumberText(Extended value);

// What the formula component makes of a formula: CompactSigns, then
// EvaluateExpression; an error gives 0, else the value of the result.
Extended FormulaValue(std::string text);

// The value of the number text of a value, NumberValue(NumberText(value)):
// the value rounded to 15 significant digits. Magnitudes from 1E-13 to
// below 1E+42 are rounded by arithmetic (two exact operations with an
// error far below the rounding step; a value near the middle of a step
// goes through the text), the others through the text.
Extended TextRounded(Extended value);

// The formula component's substitution: every "E" followed by the index of
// an input below `inputs` is replaced by text(index), from the highest
// index down so "E1" never matches inside "E10"; textOf is asked only for
// the inputs the text names.
template <class Text>
void SubstituteInputs(std::string& text, int inputs, Text&& textOf)
{
    for (int i = inputs - 1; i >= 0; --i) {
        const char name[3] = {'E', char(i < 10 ? '0' + i : '1'), char('0' + i % 10)};
        const std::size_t nameLength = i < 10 ? 2 : 3;
        std::size_t p = text.find(name, 0, nameLength);
        if (p == std::string::npos)
            continue;
        const std::string_view inserted = textOf(i);
        for (; p != std::string::npos; p = text.find(name, p + inserted.size(), nameLength))
            text.replace(p, nameLength, inserted);
    }
}

// The operations and conditions of an evaluation on values.
enum class Operation : std::uint8_t {
    Sin, Cos, Abs, Log, Ln, Int, Power, NegativeBasePower, Divide, Multiply, Subtract, Add,
};
enum class Condition : std::uint8_t { Zero, Positive, NotPositive, Whole };
Extended Apply(Operation op, Extended a, Extended b);
bool Holds(Condition c, Extended x);

// A formula of the component prepared for its steps. The text evaluation
// depends on the input values only through the signs of the numbers it
// writes into its working text and through the outcome of its checks (a
// divisor of 0, a logarithm of 0 or less, the base and exponent of a power).
// So an evaluation is recorded once, with each number written as a marker
// of the value it stands for: the operations on values in their order, each
// rounded to its number text as the text would, and each sign and check the
// text depended on. A later step replays a recording whose signs and checks
// hold for its values, with the same operations, and so the same result,
// error, overflow and fault flags as the text evaluation, without text.
// An operation on constants is done once while recording, unless it raises
// a fault flag: then every replay does it again, as the text does. A step
// that matches no recording records one. A formula whose text runs a number
// into other characters ("2E0", "E1" inside "E10" on fewer inputs), or that
// leaves runs of signs the folding cannot remove, and an input that is not
// finite or whose text reads back as 0 though it is not, are evaluated as
// text; the recording that meets such a text stops there, before it does
// any operation the text would not.
class PreparedFormula {
public:
    PreparedFormula();
    ~PreparedFormula();
    PreparedFormula(const PreparedFormula&) = delete;
    PreparedFormula& operator=(const PreparedFormula&) = delete;

    // The formula as the component holds it (upper case, blanks allowed)
    // on `inputs` inputs.
    void Prepare(std::string_view formula, int inputs);
    bool Empty() const { return m_formula.empty(); }

    // Whether the values give another substituted text than those of the
    // last call (always after Forget); remembers the values' texts.
    bool TextChanged(const Extended* values);
    void Forget() { m_textKnown = false; }

    // FormulaValue of the formula with the values put in as the component
    // does: each as its number text, a negative one in brackets.
    Extended Value(const Extended* values);
    // Value of the values last given to TextChanged.
    Extended LastTextValue();

    // Recordings made so far and evaluations done as text (for tests).
    std::size_t Recordings() const { return m_traces.size(); }
    long TextEvaluations() const { return m_textEvaluations; }

    static constexpr int kMaxInputs = 16;

    // One step of a recording on its slots of values.
    struct Instruction {
        enum Code : std::uint8_t {
            Number,  // dst := a's number read back (TextRounded when `round`), negated when `negative`
            Text,    // a is written as a number text: its sign must be `negative`; dst := |a|
            Apply,   // dst := Apply(operation, a, b)
            Check,   // Holds(condition, a) must be `holds`
            Error,   // the result is "#"
            Result,  // the result is a
        };
        Code code;
        bool flag;  // round / negative / holds
        std::uint8_t kind;  // Operation or Condition
        std::uint16_t dst, a, b;
    };
    struct Trace {
        std::uint32_t negative = 0;  // the signs of the named inputs
        std::vector<Instruction> code;
        std::vector<Extended> values;  // inputs first, then constants and results
    };

private:
    Extended evaluate(const Extended* values);
    Extended valueAsText(const Extended* values);
    bool record(const Extended* values, Extended& result);

    std::string m_formula;
    int m_inputs = 0;
    std::uint32_t m_used = 0;  // inputs the formula names
    bool m_textOnly = false;
    std::vector<Trace> m_traces;
    Extended m_keys[kMaxInputs] = {};  // the text values of the last values
    bool m_textKnown = false;
    std::string m_text;
    long m_textEvaluations = 0;
};

} // namespace formula

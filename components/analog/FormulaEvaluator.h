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

#include <string>
#include <string_view>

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

} // namespace formula

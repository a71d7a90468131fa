#include "components/analog/FormulaEvaluator.h"

#include "core/FloatGuard.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace formula {

namespace {

using std::string;
using std::string_view;

constexpr std::size_t npos = string::npos;
const string kError(1, '#');
constexpr Extended kExtendedMax = std::numeric_limits<Extended>::max();
// Up to this exponent a power of a negative base is a chain of products;
// beyond it powl gives the magnitude.
constexpr Extended kLongestProductChain = 4096;

bool isError(string_view s)
{
    return !s.empty() && s.front() == '#';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A result must fit the 80-bit range: beyond it the calculation overflowed.
Extended checked(Extended y)
{
    if (std::isnan(y))
        throw FloatFault(FE_INVALID);
    if (std::fabs(y) > kExtendedMax)
        throw FloatFault(FE_OVERFLOW);
    return y;
}

// Replaces the first occurrence of `pair` by `to` until none is left.
// After a replacement at p no occurrence can start before p - 1, so the
// search goes on from there.
bool foldPairs(string& text, string_view pair, char to)
{
    bool changed = false;
    std::size_t p = 0;
    while ((p = text.find(pair, p)) != npos) {
        text.replace(p, 2, 1, to);
        changed = true;
        p = p > 0 ? p - 1 : 0;
    }
    return changed;
}

bool isAdditive(char op)
{
    return op == '+' || op == '-';
}

// The working copy an operand finder scans: exponent signs masked for "+"
// and "-", unmasked for the others.
string operandCopy(char op, string_view text)
{
    string copy(text);
    if (isAdditive(op))
        ProtectExponentSigns(copy);
    else
        RestoreExponentSigns(copy);
    return copy;
}

// The operand finders look for the first op at index `from` or later (1
// where a sign at the start of the text is no operator).
string leftOperand(char op, string_view text, std::size_t from)
{
    string copy = operandCopy(op, text);
    CompactSigns(copy);
    const std::size_t k = copy.find(op, from);
    if (k == npos)
        return kError;
    const string_view left(copy.data(), k);
    int depth = 0;
    for (std::size_t j = k; j-- > 0;) {
        const char c = left[j];
        if (c == ')')
            ++depth;
        else if (c == '(')
            --depth;
        if (depth < 0)
            return string(left.substr(j + 1));
        if (depth != 0)
            continue;
        if (c == '*' || c == '/')
            return string(left.substr(j + 1));
        if (c == '+' || c == '-') {
            if (j == 0)
                return string(isAdditive(op) ? left : left.substr(1));
            // A sign after "E" belongs to an exponent.
            if (left[j - 1] != 'E')
                return string(left.substr(j + 1));
        }
    }
    return depth == 0 ? string(left) : kError;
}

string rightOperand(char op, string_view text, std::size_t from)
{
    const string copy = operandCopy(op, text);
    const std::size_t k = copy.find(op, from);
    if (k == npos)
        return kError;
    const string_view right = string_view(copy).substr(k + 1);
    int depth = 0;
    for (std::size_t i = 0; i < right.size(); ++i) {
        const char c = right[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (depth < 0)
            return string(right.substr(0, i));
        if (depth != 0)
            continue;
        if (c == '*' || c == '/')
            return string(right.substr(0, i));
        // A sign as first character belongs to the operand (2*-3).
        if ((c == '+' || c == '-') && i > 0 && right[i - 1] != 'E')
            return string(right.substr(0, i));
    }
    return depth == 0 ? string(right) : kError;
}

// b to the whole power e for a negative base: b multiplied by itself |e|
// times (1 for e = 0), the reciprocal for e < 0. A chain whose product
// leaves the extended range stops there: an overflow for e > 0, a result
// of 0 for e < 0.
Extended negativeBasePower(Extended b, Extended e)
{
    const Extended n = std::fabs(Extended(e));
    if (n > kLongestProductChain) {
        const bool odd = std::fmod(n, 2.0L) == 1.0L;
        const Extended magnitude = std::pow(-Extended(b), Extended(e));
        return odd ? -magnitude : magnitude;
    }
    const long count = long(n);
    // Only a base beyond 1 in magnitude can leave the range (and a limit
    // for a smaller one would overflow itself).
    const Extended limit = std::fabs(b) > 1 ? std::numeric_limits<Extended>::max() / std::fabs(Extended(b))
                                             : std::numeric_limits<Extended>::infinity();
    Extended p = count == 0 ? 1.0L : Extended(b);
    for (long i = 1; i < count; ++i) {
        if (std::fabs(p) > limit) {
            if (e > 0)
                throw FloatFault(FE_OVERFLOW);
            return (count - i) % 2 == 0 ? std::copysign(0.0L, p) : -std::copysign(0.0L, p);
        }
        p *= b;
    }
    if (e < 0) {
        if (p == 0)
            throw FloatFault(FE_OVERFLOW);
        p = 1.0L / p;
    }
    return p;
}

enum class Function { Sin, Cos, Abs, Log, Ln, Int };

struct FunctionToken {
    string_view token;
    Function function;
};

constexpr FunctionToken kFunctions[] = {
    {"SIN(", Function::Sin}, {"COS(", Function::Cos}, {"ABS(", Function::Abs},
    {"LOG(", Function::Log}, {"LN(", Function::Ln},   {"INT(", Function::Int},
};

// The number text of y with its exponent sign masked, for the working text.
string maskedNumberText(Extended y)
{
    string text = NumberText(checked(y));
    ProtectExponentSigns(text);
    return text;
}

// One operation of a binary stage: its operand texts (exponent signs
// masked, as they stand in the working text) and their values.
struct Operation {
    string l, r;
    Extended a = 0, b = 0;
};

class Evaluation {
public:
    explicit Evaluation(int depth) : m_depth(depth) {}

    string run(string_view text);

private:
    string sub(string_view text) const;
    // After a step: compacts the working text; true when the step changed nothing.
    bool stalled();
    // The operands of the first op at `from` or later, evaluated; false when
    // the evaluation ends with "#". A leading "M" of the left operand (the
    // held sign of the "-" stage) is a "-" again.
    bool operation(char op, std::size_t from, Operation& o) const;
    bool functionStage(const FunctionToken& f);
    bool binaryStage(char op);
    bool bracketStage();
    bool additiveStage(char op);

    int m_depth;
    string m_text;
    string m_before;
};

string Evaluation::sub(string_view text) const
{
    if (m_depth >= kMaxDepth)
        return kError;
    return Evaluation(m_depth + 1).run(text);
}

bool Evaluation::stalled()
{
    CompactSigns(m_text);
    return m_text == m_before;
}

bool Evaluation::operation(char op, std::size_t from, Operation& o) const
{
    o.l = leftOperand(op, m_text, from);
    o.r = rightOperand(op, m_text, from);
    if (isError(o.l) || isError(o.r))
        return false;
    if (op == '-' && !o.l.empty() && o.l.front() == 'M')
        o.l.front() = '-';
    const string lv = sub(o.l);
    const string rv = sub(o.r);
    if (isError(lv) || isError(rv))
        return false;
    o.a = NumberValue(lv);
    o.b = NumberValue(rv);
    ProtectExponentSigns(o.l);
    ProtectExponentSigns(o.r);
    return true;
}

// Each stage returns false when the evaluation ends with "#".
bool Evaluation::functionStage(const FunctionToken& f)
{
    while (m_text.find(f.token) != npos) {
        m_before = m_text;
        string a = ExtractFunctionArgument(f.token, m_text);
        if (isError(a))
            return false;
        const string r = sub(a);
        if (isError(r))
            return false;
        const Extended x = NumberValue(r);
        Extended y = 0;
        switch (f.function) {
        case Function::Sin: y = std::sin(x); break;
        case Function::Cos: y = std::cos(x); break;
        case Function::Abs: y = std::fabs(x); break;
        case Function::Log:
        case Function::Ln:
            if (x <= 0)
                return false;
            y = f.function == Function::Log ? std::log10(x) : std::log(x);
            break;
        case Function::Int: y = std::trunc(x); break;
        }
        ProtectExponentSigns(a);
        ReplaceFirst(m_text, string(f.token) + a + ')', '(' + maskedNumberText(y) + ')');
        if (stalled())
            return false;
    }
    return true;
}

// "^", "/" and "*": the operation on the first operator replaced by its
// result in brackets.
bool Evaluation::binaryStage(char op)
{
    while (m_text.find(op) != npos) {
        m_before = m_text;
        Operation o;
        if (!operation(op, 0, o))
            return false;
        const Extended a = o.a;
        const Extended b = o.b;
        string result;
        if (op == '^') {
            if (a == 0)
                result = "0";  // for every exponent
            else if (a > 0)
                result = maskedNumberText(std::exp(Extended(b) * std::log(Extended(a))));
            else if (b != std::trunc(b))
                return false;
            else
                result = maskedNumberText(negativeBasePower(a, b));
        } else if (op == '/') {
            if (b == 0)
                return false;
            result = maskedNumberText(Extended(a) / b);
        } else {
            result = maskedNumberText(Extended(a) * b);
        }
        ReplaceFirst(m_text, o.l + op + o.r, '(' + result + ')');
        if (stalled())
            return false;
    }
    return true;
}

bool Evaluation::bracketStage()
{
    while (m_text.find('(') != npos) {
        m_before = m_text;
        string g = ExtractFunctionArgument("(", m_text);
        if (isError(g))
            return false;
        string v = sub(g);
        if (isError(v))
            return false;
        ProtectExponentSigns(v);
        ProtectExponentSigns(g);
        ReplaceFirst(m_text, '(' + g + ')', v);
        if (stalled())
            return false;
    }
    return true;
}

// "-" and "+": a sign at the start of the text is no operator; the result replaces
// the operation without brackets. For "-" the leading sign is held as "M"
// while the stage runs.
bool Evaluation::additiveStage(char op)
{
    const bool minus = op == '-';
    const auto markSign = [this] {
        if (!m_text.empty() && m_text.front() == '-')
            m_text.front() = 'M';
    };
    const auto unmarkSign = [this] {
        if (!m_text.empty() && m_text.front() == 'M')
            m_text.front() = '-';
    };
    const std::size_t from = minus ? 0 : 1;
    if (minus)
        markSign();
    for (;;) {
        const std::size_t p = m_text.find(op, from);
        if (p == npos || p < 1)
            break;
        m_before = m_text;
        Operation o;
        if (!operation(op, from, o))
            return false;
        if (minus)
            unmarkSign();
        const Extended a = o.a;
        ReplaceFirst(m_text, o.l + op + o.r, maskedNumberText(minus ? a - o.b : a + o.b));
        CompactSigns(m_text);
        if (minus)
            markSign();
        if (m_text == m_before)
            return false;
    }
    if (minus)
        unmarkSign();
    return true;
}

string Evaluation::run(string_view text)
{
    m_text.assign(text);
    ProtectExponentSigns(m_text);
    for (const FunctionToken& f : kFunctions) {
        if (!functionStage(f))
            return kError;
    }
    for (const char op : {'^', '/', '*'}) {
        if (!binaryStage(op))
            return kError;
    }
    if (!bracketStage() || !additiveStage('-') || !additiveStage('+'))
        return kError;
    RestoreExponentSigns(m_text);
    return NumberText(NumberValue(m_text));
}

// Mantissa digits of a text that is no complete number, taken as a whole
// number.
Extended wholeNumberOfDigits(const string& digits)
{
    if (digits.empty())
        return 0;
    Extended value = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec == std::errc::result_out_of_range)
        throw FloatFault(FE_OVERFLOW);
    return value;
}

} // namespace

std::string EvaluateExpression(std::string_view text)
{
    return Evaluation(0).run(text);
}

void CompactSigns(std::string& text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    foldPairs(text, "++", '+');
    foldPairs(text, "+-", '-');
    foldPairs(text, "-+", '-');
    foldPairs(text, "--", '+');
}

void ReplaceFirst(std::string& text, std::string_view from, std::string_view to)
{
    const std::size_t p = text.find(from);
    if (p != npos)
        text.replace(p, from.size(), to);
}

std::string ExtractFunctionArgument(std::string_view token, std::string_view text)
{
    string copy(text);
    RestoreExponentSigns(copy);
    const std::size_t p = copy.find(token);
    if (p == npos)
        return kError;
    const std::size_t start = p + token.size();
    int depth = 1;
    std::size_t i = start;
    for (; i < copy.size(); ++i) {
        if (copy[i] == '(') {
            ++depth;
        } else if (copy[i] == ')' && --depth == 0) {
            break;
        }
    }
    if (depth > 0)
        return kError;
    return copy.substr(start, i - start);
}

std::string LeftOperand(char op, std::string_view text)
{
    return leftOperand(op, text, 0);
}

std::string RightOperand(char op, std::string_view text)
{
    return rightOperand(op, text, 0);
}

namespace {

void swapSecond(std::string& text, char second, char to)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == 'E' && text[i + 1] == second)
            text[i + 1] = to;
    }
}

} // namespace

void ProtectExponentSigns(std::string& text)
{
    swapSecond(text, '+', 'P');
    swapSecond(text, '-', 'M');
}

void RestoreExponentSigns(std::string& text)
{
    swapSecond(text, 'P', '+');
    swapSecond(text, 'M', '-');
}

Extended NumberValue(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    const bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t start = i;  // from_chars takes no "+"
    string digits;
    while (i < n && isDigit(text[i]))
        digits += text[i++];
    const std::size_t integerDigits = digits.size();
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i]))
            digits += text[i++];
    }
    bool complete = !digits.empty();
    long long exponent = 0;
    if (complete && i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < n && text[i] == '-';
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < n && isDigit(text[i])) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000LL);
            ++i;
        }
        complete = i > exponentStart;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (!complete || i != n)
        return wholeNumberOfDigits(digits);

    Extended value = 0;
    const auto res = std::from_chars(text.data() + start, text.data() + n, value);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond the 80-bit range on the one side an overflow, on the
        // other 0.
        const std::size_t first = digits.find_first_not_of('0');
        const long long order = exponent + (long long)integerDigits - (long long)first - 1;
        if (order > 0)
            throw FloatFault(FE_OVERFLOW);
        return negative ? -0.0L : 0.0L;
    }
    return negative ? -value : value;
}

std::size_t WriteNumberText(Extended value, char* out)
{
    const auto copy = [out](string_view s) {
        std::copy(s.begin(), s.end(), out);
        return s.size();
    };
    if (std::isnan(value))
        return copy("NAN");
    if (std::isinf(value))
        return copy(value < 0 ? "-INF" : "INF");
    // "d.dddddddddddddde+XX": 16 characters of mantissa, then the exponent.
    char buffer[64];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const string_view s(buffer, std::size_t(res.ptr - buffer));
    const std::size_t e = s.find('e');
    out[0] = value < 0 ? '-' : ' ';
    std::copy(s.begin(), s.begin() + e, out + 1);
    out[17] = 'E';
    out[18] = s[e + 1];
    const string_view exponentDigits = s.substr(e + 2);
    std::fill(out + 19, out + 23, '0');
    std::copy(exponentDigits.begin(), exponentDigits.end(), out + 23 - exponentDigits.size());
    return kNumberTextLength;
}

std::string NumberText(Extended value)
{
    char buffer[kNumberTextLength];
    return string(buffer, WriteNumberText(value, buffer));
}

Extended FormulaValue(std::string text)
{
    CompactSigns(text);
    const string result = EvaluateExpression(text);
    return isError(result) ? 0.0L : NumberValue(result);
}

} // namespace formula

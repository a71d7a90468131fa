#include "components/analog/FormulaEvaluator.h"

#include "core/FaultScope.h"
#include "core/FloatGuard.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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
// `folded` (when given) is set when the copy needed folding, i.e. the text
// holds a sign pair: the operand then need not occur in the text.
string leftOperand(char op, string_view text, std::size_t from, bool* folded = nullptr)
{
    string copy = operandCopy(op, text);
    const std::size_t length = copy.size();
    CompactSigns(copy);
    if (folded && copy.size() != length)
        *folded = true;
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

struct FunctionToken {
    string_view token;
    Operation function;
};

constexpr FunctionToken kFunctions[] = {
    {"SIN(", Operation::Sin}, {"COS(", Operation::Cos}, {"ABS(", Operation::Abs},
    {"LOG(", Operation::Log}, {"LN(", Operation::Ln},   {"INT(", Operation::Int},
};

// The number text of y with its exponent sign masked, for the working text.
string maskedNumberText(Extended y)
{
    string text = NumberText(checked(y));
    ProtectExponentSigns(text);
    return text;
}

// A value read from a text; while a formula is prepared, also the slot that
// holds it.
struct Val {
    Extended v = 0;
    int slot = -1;
};

// One operation of a binary stage: its operand texts (exponent signs
// masked, as they stand in the working text) and their values.
struct Operands {
    string l, r;
    Val a, b;
};

} // namespace

// The operations of the evaluator on values; a result beyond the 80-bit
// range throws FloatFault.
Extended Apply(Operation op, Extended a, Extended b)
{
    switch (op) {
    case Operation::Sin: return checked(std::sin(a));
    case Operation::Cos: return checked(std::cos(a));
    case Operation::Abs: return checked(std::fabs(a));
    case Operation::Log: return checked(std::log10(a));
    case Operation::Ln: return checked(std::log(a));
    case Operation::Int: return checked(std::trunc(a));
    case Operation::Power: return checked(std::exp(Extended(b) * std::log(Extended(a))));
    case Operation::NegativeBasePower: return checked(negativeBasePower(a, b));
    case Operation::Divide: return checked(Extended(a) / b);
    case Operation::Multiply: return checked(Extended(a) * b);
    case Operation::Subtract: return checked(a - b);
    case Operation::Add: return checked(a + b);
    }
    return 0;
}

bool Holds(Condition c, Extended x)
{
    switch (c) {
    case Condition::Zero: return x == 0;
    case Condition::Positive: return x > 0;
    case Condition::NotPositive: return x <= 0;
    case Condition::Whole: return x == std::trunc(x);
    }
    return false;
}

namespace {

// Thrown where a recording cannot follow the text: a number run together
// with other characters, an operand taken from a folded copy, too many
// slots. The evaluation ends there: past that point the recording's values
// are no longer those of the text, and an operation on them could fault
// where the text does not.
struct RecordingFailed {};

// Records an evaluation into a trace: each number the evaluation writes
// into its working text is a marker of its slot (three characters that no
// scan of the evaluator stops at), and each operation, read-back, sign and
// check on slots that are not constant becomes an instruction. Up to a
// RecordingFailed every value is the one the text evaluation has, so a
// fault raised on the way is the text's own.
class FormulaRecorder {
public:
    using Instruction = PreparedFormula::Instruction;

    explicit FormulaRecorder(PreparedFormula::Trace& trace) : m_trace(trace) {}

    static constexpr char kMarker = '\x01';
    static constexpr std::size_t kMarkerLength = 3;
    static constexpr std::size_t kMaxSlots = 1 << 14;

    struct Slot {
        bool constant;
        bool rounded;      // equal to its own TextRounded
        bool nonNegative;  // in every replay
    };

    int Add(Extended v, Slot slot)
    {
        if (m_trace.values.size() >= kMaxSlots)
            Fail();
        m_trace.values.push_back(v);
        m_slots.push_back(slot);
        return int(m_trace.values.size() - 1);
    }
    static string Marker(int slot)
    {
        return {kMarker, char(0x80 | (slot >> 7)), char(0x80 | (slot & 0x7f))};
    }

    // NumberValue of a text.
    Val Number(string_view text)
    {
        std::size_t i = text.find_first_not_of(' ');
        i = i == npos ? text.size() : i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (text.size() - i == kMarkerLength && text[i] == kMarker) {
            const int from = ((text[i + 1] & 0x7f) << 7) | (text[i + 2] & 0x7f);
            const Slot slot = m_slots[std::size_t(from)];
            const Extended m = m_trace.values[std::size_t(from)];
            const Extended rounded = slot.rounded ? m : TextRounded(m);
            const Extended v = negative ? -rounded : rounded;
            if (slot.constant)
                return {v, Add(v, {true, true, !negative})};
            if (slot.rounded && !negative)
                return {v, from};
            const int to = Add(v, {false, true, !negative});
            append({Instruction::Number, negative, std::uint8_t(!slot.rounded), std::uint16_t(to), std::uint16_t(from), 0});
            return {v, to};
        }
        if (text.find(kMarker) != npos)
            Fail();  // a number run together with other characters
        const Extended v = NumberValue(text);
        return {v, Add(v, {true, false, !(v < 0)})};
    }

    // The masked number text of a value.
    string Text(Val y)
    {
        const bool negative = y.v < 0;
        const Slot slot = m_slots[std::size_t(y.slot)];
        int to = y.slot;
        if (slot.constant) {
            to = Add(std::fabs(y.v), {true, slot.rounded, true});
        } else if (!slot.nonNegative) {
            to = Add(std::fabs(y.v), {false, slot.rounded, true});
            append({Instruction::Text, negative, 0, std::uint16_t(to), std::uint16_t(y.slot), 0});
        }
        return (negative ? "-" : " ") + Marker(to);
    }

    // An operation on constants is done once, here, unless it raises a
    // fault flag though its result is in range (a power whose exponent
    // times logarithm overflows and gives 0): the text raises that flag on
    // every evaluation, so every replay does the operation again.
    Val Apply(Operation op, Val a, Val b)
    {
        const FaultScope faults;
        const Extended y = formula::Apply(op, a.v, b.v);
        if (m_slots[std::size_t(a.slot)].constant && m_slots[std::size_t(b.slot)].constant && !faults.Raised(y))
            return {y, Add(y, {true, false, false})};
        const int to = Add(y, {false, false, false});
        append({Instruction::Apply, false, std::uint8_t(op), std::uint16_t(to), std::uint16_t(a.slot),
              std::uint16_t(b.slot)});
        return {y, to};
    }

    bool Holds(Condition c, Val x)
    {
        const bool holds = formula::Holds(c, x.v);
        if (!m_slots[std::size_t(x.slot)].constant)
            append({Instruction::Check, holds, std::uint8_t(c), 0, std::uint16_t(x.slot), 0});
        return holds;
    }

    void End(const string& result)
    {
        if (isError(result)) {
            append({Instruction::Error, false, 0, 0, 0, 0});
            m_result = 0;
            return;
        }
        const Val v = Number(result);
        append({Instruction::Result, false, 0, 0, std::uint16_t(v.slot), 0});
        m_result = v.v;
    }

    [[noreturn]] static void Fail() { throw RecordingFailed{}; }
    Extended Result() const { return m_result; }

private:
    void append(Instruction i) { m_trace.code.push_back(i); }

    PreparedFormula::Trace& m_trace;
    std::vector<Slot> m_slots;
    Extended m_result = 0;
};

class Evaluation {
public:
    Evaluation(int depth, FormulaRecorder* recorder) : m_depth(depth), m_recorder(recorder) {}

    string run(string_view text);

private:
    string sub(string_view text) const;
    // The value of an operand or result text.
    Val number(string_view text) const
    {
        return m_recorder ? m_recorder->Number(text) : Val{NumberValue(text)};
    }
    // op on a and b, and the masked number text of its result.
    string result(Operation op, Val a, Val b) const
    {
        if (m_recorder)
            return m_recorder->Text(m_recorder->Apply(op, a, b));
        return maskedNumberText(Apply(op, a.v, b.v));
    }
    bool holds(Condition c, Val x) const { return m_recorder ? m_recorder->Holds(c, x) : Holds(c, x.v); }
    // After a step: compacts the working text; true when the step changed nothing.
    bool stalled();
    // The operands of the first op at `from` or later, evaluated; false when
    // the evaluation ends with "#". A leading "M" of the left operand (the
    // held sign of the "-" stage) is a "-" again.
    bool operation(char op, std::size_t from, Operands& o) const;
    bool functionStage(const FunctionToken& f);
    bool binaryStage(char op);
    bool bracketStage();
    bool additiveStage(char op);

    int m_depth;
    FormulaRecorder* m_recorder;
    string m_text;
    string m_before;
};

string Evaluation::sub(string_view text) const
{
    if (m_depth >= kMaxDepth)
        return kError;
    return Evaluation(m_depth + 1, m_recorder).run(text);
}

bool Evaluation::stalled()
{
    CompactSigns(m_text);
    return m_text == m_before;
}

bool Evaluation::operation(char op, std::size_t from, Operands& o) const
{
    bool folded = false;
    o.l = leftOperand(op, m_text, from, &folded);
    if (folded && m_recorder)
        FormulaRecorder::Fail();
    o.r = rightOperand(op, m_text, from);
    if (isError(o.l) || isError(o.r))
        return false;
    if (op == '-' && !o.l.empty() && o.l.front() == 'M')
        o.l.front() = '-';
    const string lv = sub(o.l);
    const string rv = sub(o.r);
    if (isError(lv) || isError(rv))
        return false;
    o.a = number(lv);
    o.b = number(rv);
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
        const Val x = number(r);
        if ((f.function == Operation::Log || f.function == Operation::Ln) && holds(Condition::NotPositive, x))
            return false;
        ProtectExponentSigns(a);
        ReplaceFirst(m_text, string(f.token) + a + ')', '(' + result(f.function, x, x) + ')');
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
        Operands o;
        if (!operation(op, 0, o))
            return false;
        string text;
        if (op == '^') {
            if (holds(Condition::Zero, o.a))
                text = "0";  // for every exponent
            else if (holds(Condition::Positive, o.a))
                text = result(Operation::Power, o.a, o.b);
            else if (!holds(Condition::Whole, o.b))
                return false;
            else
                text = result(Operation::NegativeBasePower, o.a, o.b);
        } else if (op == '/') {
            if (holds(Condition::Zero, o.b))
                return false;
            text = result(Operation::Divide, o.a, o.b);
        } else {
            text = result(Operation::Multiply, o.a, o.b);
        }
        ReplaceFirst(m_text, o.l + op + o.r, '(' + text + ')');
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
        Operands o;
        if (!operation(op, from, o))
            return false;
        if (minus)
            unmarkSign();
        ReplaceFirst(m_text, o.l + op + o.r, result(minus ? Operation::Subtract : Operation::Add, o.a, o.b));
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
    if (m_recorder)
        return m_recorder->Text(m_recorder->Number(m_text));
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
    return Evaluation(0, nullptr).run(text);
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

namespace formula {

namespace {

// 10^0 .. 10^27, each exact in 80 bits (5^27 < 2^64).
constexpr Extended kPowersOfTen[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};
constexpr int kExactPower = 27;

// a * b exactly as hi + lo (Dekker's product, halves of 32 bits).
void exactProduct(Extended a, Extended b, Extended& hi, Extended& lo)
{
    const auto split = [](Extended x, Extended& high, Extended& low) {
        const Extended c = 4294967297.0L * x;
        high = c - (c - x);
        low = x - high;
    };
    Extended ah = 0, al = 0, bh = 0, bl = 0;
    split(a, ah, al);
    split(b, bh, bl);
    hi = a * b;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// The sign of m * 10^k - h, exactly, for m * 10^k (k >= 0) or m / 10^-k
// (k < 0) close to h. The differences of close values are exact, and the
// sum of two reals has the sign of its exact value.
int exactSign(Extended m, int k, Extended h)
{
    Extended hi = 0, lo = 0;
    Extended d = 0;
    if (k >= 0) {
        exactProduct(m, kPowersOfTen[k], hi, lo);
        d = (hi - h) + lo;
    } else {
        exactProduct(h, kPowersOfTen[-k], hi, lo);
        d = (m - hi) - lo;
    }
    return (d > 0) - (d < 0);
}

Extended textRoundedByText(Extended value)
{
    char text[kNumberTextLength];
    return NumberValue(string_view(text, WriteNumberText(value, text)));
}

} // namespace

Extended TextRounded(Extended value)
{
    const Extended m = std::fabs(value);
    if (m == 0)
        return 0;  // written " 0.00000000000000E+0000"
    if (!std::isfinite(m))
        return textRoundedByText(value);
    // The decimal exponent e of m: m * 10^(14 - e) has 15 digits before the
    // point. log10(2) times the binary exponent (read from the bits: the
    // library's ilogb and floor are dear) is at most one below it.
    std::uint16_t bits = 0;
    std::memcpy(&bits, reinterpret_cast<const char*>(&m) + 8, sizeof bits);
    const int binaryExponent = int(bits & 0x7fff) - 16383;
    if (binaryExponent < -200 || binaryExponent > 200)
        return textRoundedByText(value);
    // floor(x * log10(2)) for |x| <= 200.
    int e = (binaryExponent * 78913) >> 18;
    Extended scaled = 0;
    for (int tries = 0;; ++tries) {
        const int k = 14 - e;
        if (k < -kExactPower || k > kExactPower || tries > 2)
            return textRoundedByText(value);
        // One rounding: an error below 2^-13 at this size.
        scaled = k >= 0 ? m * kPowersOfTen[k] : m / kPowersOfTen[-k];
        if (scaled >= 1e15L)
            ++e;
        else if (scaled < 1e14L)
            --e;
        else
            break;
    }
    // floor(scaled) without changing the rounding mode: scaled + 2^63
    // rounds to a whole number.
    constexpr Extended kWhole = 9223372036854775808.0L;
    Extended whole = (scaled + kWhole) - kWhole;
    if (whole > scaled)
        whole -= 1;
    const Extended fraction = scaled - whole;
    Extended digits = fraction > 0.5L ? whole + 1 : whole;
    int q = e - 14;
    // Near the middle of a step the exact value decides; exactly in the
    // middle, the text.
    if (std::fabs(fraction - 0.5L) < 1.0L / 256) {
        const int side = exactSign(m, -q, whole + 0.5L);
        if (side == 0)
            return textRoundedByText(value);
        digits = side > 0 ? whole + 1 : whole;
    }
    if (digits >= 1e15L) {
        digits = 1e14L;
        ++q;
    }
    if (q < -kExactPower || q > kExactPower)
        return textRoundedByText(value);
    // Exact operands: one correct rounding, as the text is read.
    const Extended rounded = q >= 0 ? digits * kPowersOfTen[q] : digits / kPowersOfTen[-q];
    return value < 0 ? -rounded : rounded;
}

namespace {

using Instruction = PreparedFormula::Instruction;

constexpr std::size_t kMaxTraces = 32;
constexpr std::size_t kExtendedBytes = 10;  // the rest is padding

// The text value of an input: the read-back of its number text, which
// gives the same text again; the value itself where it is not finite or
// its text reads back as 0 (below the 80-bit range), so it is written as
// before.
Extended textKey(Extended x)
{
    if (!std::isfinite(x))
        return x;
    const Extended r = TextRounded(x);
    return r == 0 && x != 0 ? x : r;
}

// Below this the text values are left to the text.
constexpr Extended kSmallest = 1e-4900L;

bool sameKey(Extended a, Extended b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, kExtendedBytes) == 0;
}

// Replays a trace; false when one of its signs or checks does not hold.
bool replay(PreparedFormula::Trace& trace, const Extended* values, int inputs, Extended& result)
{
    Extended* s = trace.values.data();
    for (int i = 0; i < inputs; ++i)
        s[i] = std::fabs(values[i]);
    for (const Instruction& in : trace.code) {
        switch (in.code) {
        case Instruction::Number: {
            const Extended v = in.kind ? TextRounded(s[in.a]) : s[in.a];
            s[in.dst] = in.flag ? -v : v;
            break;
        }
        case Instruction::Text:
            if ((s[in.a] < 0) != in.flag)
                return false;
            s[in.dst] = std::fabs(s[in.a]);
            break;
        case Instruction::Apply:
            s[in.dst] = Apply(Operation(in.kind), s[in.a], s[in.b]);
            break;
        case Instruction::Check:
            if (Holds(Condition(in.kind), s[in.a]) != in.flag)
                return false;
            break;
        case Instruction::Error:
            result = 0;
            return true;
        case Instruction::Result:
            result = s[in.a];
            return true;
        }
    }
    return false;
}

} // namespace

PreparedFormula::PreparedFormula() = default;
PreparedFormula::~PreparedFormula() = default;

void PreparedFormula::Prepare(std::string_view formula, int inputs)
{
    if (formula == m_formula && std::clamp(inputs, 0, kMaxInputs) == m_inputs)
        return;
    m_formula.assign(formula);
    m_inputs = std::clamp(inputs, 0, kMaxInputs);
    m_used = 0;
    m_traces.clear();
    m_textKnown = false;
    // A formula holding the marker character cannot be recorded.
    m_textOnly = m_formula.find(FormulaRecorder::kMarker) != string::npos;
    std::string names = m_formula;
    SubstituteInputs(names, m_inputs, [this](int i) {
        m_used |= 1u << i;
        return string_view();
    });
}

bool PreparedFormula::TextChanged(const Extended* values)
{
    bool changed = !m_textKnown;
    for (int i = 0; i < m_inputs; ++i) {
        if (!(m_used >> i & 1u))
            continue;
        const Extended key = textKey(values[i]);
        changed = changed || !sameKey(key, m_keys[i]);
        m_keys[i] = key;
    }
    m_textKnown = true;
    return changed;
}

Extended PreparedFormula::valueAsText(const Extended* values)
{
    ++m_textEvaluations;
    m_text = m_formula;
    char number[kNumberTextLength + 2];
    SubstituteInputs(m_text, m_inputs, [&](int i) {
        // A negative value goes in brackets, so a power or a sign before the
        // name takes the whole value.
        const bool negative = values[i] < 0;
        std::size_t length = WriteNumberText(values[i], number + (negative ? 1 : 0));
        if (negative) {
            number[0] = '(';
            number[length + 1] = ')';
            length += 2;
        }
        return string_view(number, length);
    });
    return FormulaValue(m_text);
}

bool PreparedFormula::record(const Extended* values, Extended& result)
{
    Trace trace;
    FormulaRecorder recorder(trace);
    for (int i = 0; i < kMaxInputs; ++i) {
        const bool used = i < m_inputs && (m_used >> i & 1u);
        recorder.Add(used ? std::fabs(values[i]) : 0, {!used, true, true});
        if (used && values[i] < 0)
            trace.negative |= 1u << i;
    }
    string text = m_formula;
    string marked;
    SubstituteInputs(text, m_inputs, [&](int i) {
        const string marker = FormulaRecorder::Marker(i);
        marked = values[i] < 0 ? "(-" + marker + ")" : " " + marker;
        return string_view(marked);
    });
    CompactSigns(text);
    try {
        recorder.End(Evaluation(0, &recorder).run(text));
    } catch (const RecordingFailed&) {
        m_textOnly = true;
        return false;
    }
    result = recorder.Result();
    m_traces.push_back(std::move(trace));
    return true;
}

Extended PreparedFormula::Value(const Extended* values)
{
    Extended keys[kMaxInputs] = {};
    for (int i = 0; i < m_inputs; ++i) {
        if (m_used >> i & 1u)
            keys[i] = textKey(values[i]);
    }
    return evaluate(keys);
}

Extended PreparedFormula::LastTextValue()
{
    return evaluate(m_keys);
}

// The values are the text values of the inputs (textKey): they give the same
// number texts as the inputs.
Extended PreparedFormula::evaluate(const Extended* values)
{
    if (m_textOnly)
        return valueAsText(values);
    std::uint32_t negative = 0;
    for (int i = 0; i < m_inputs; ++i) {
        if (!(m_used >> i & 1u))
            continue;
        if (!std::isfinite(values[i]) || (values[i] != 0 && std::fabs(values[i]) < kSmallest))
            return valueAsText(values);
        if (values[i] < 0)
            negative |= 1u << i;
    }
    Extended result = 0;
    for (std::size_t t = 0; t < m_traces.size(); ++t) {
        if (m_traces[t].negative == negative && replay(m_traces[t], values, m_inputs, result)) {
            // The course of the last step is tried first.
            if (t > 0)
                std::swap(m_traces[0], m_traces[t]);
            return result;
        }
    }
    if (m_traces.size() < kMaxTraces && record(values, result))
        return result;
    return valueAsText(values);
}

} // namespace formula

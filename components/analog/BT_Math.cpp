/*
 * Applies one selectable function to up to two inputs and writes one or two outputs. The function
 * number ties everything together: it selects the name, the pins, the branch in Calculate and the
 * value in the stream. applyFunction is where the number and the pins change together, so
 * Calculate can rely on the pins it addresses. Results pass through a FaultScope before they are
 * written, except in the comparison, and a faulty one leaves its output as it was.
 */
#include "components/analog/BT_Math.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr Extended kPi = std::numbers::pi_v<Extended>;

// Indexed by the function number, so the order must match Fn. An empty name would also end the
// list in the dialog early, because that loop stops at the first one.
const char* const kNames[TBTMath::kFunctions] = {
    "sin",   "cos",     "tan",     "cotan",   "pi",  "2*pi", "pi/2", "deg",  "rad", "arcsin", "arccos", "arctan",
    "sinh",  "cosh",    "tanh",    "arcsinh", "arccosh", "arctanh", "ln", "lg10", "lg2", "exp", "exp10", "exp2",
    "x^y",   "e",       "1/x",     "rt2",     "rt",  "abs",  "int",  "frac", "pol", "cart", "comp", "signum"};

// These values are written to files; inserting or reordering entries would give stored blocks
// another function.
enum Fn {
    Sin, Cos, Tan, Cotan, Pi, TwoPi, HalfPi, Deg, Rad, ArcSin, ArcCos, ArcTan,
    Sinh, Cosh, Tanh, ArcSinh, ArcCosh, ArcTanh, Ln, Lg10, Lg2, Exp, Exp10, Exp2,
    XPowY, E, Reciprocal, Sqrt, Root, Abs, Int, Frac, Pol, Cart, Comp, Signum
};

int inputsOf(int f)
{
    switch (f) {
    case Pi: case TwoPi: case HalfPi: case E:
        return 0;
    case XPowY: case Root: case Pol: case Cart: case Comp:
        return 2;
    default:
        return 1;
    }
}

QStringList inputNames(int f)
{
    const QStringList names = f == Cart ? QStringList{QStringLiteral("r"), QStringLiteral("w")}
                                        : QStringList{QStringLiteral("x"), QStringLiteral("y")};
    // Cutting the pair to the input count gives no pins for pi, "x" for sin and both for pol.
    return names.mid(0, inputsOf(f));
}

// The position is the output index that Calculate writes: for pol the angle is output 0 and the
// radius output 1.
QStringList outputNames(int f)
{
    switch (f) {
    case Pol:
        return {QStringLiteral("w"), QStringLiteral("r")};
    case Cart:
        return {QStringLiteral("y"), QStringLiteral("x")};
    case Comp:
        return {QStringLiteral("L"), QStringLiteral("H")};
    default:
        return {QStringLiteral("y")};
    }
}

// The result of the one-output functions of x and y.
Extended single(int f, Extended x, Extended y)
{
    // The two-output functions are handled in Calculate and must not get here, since the default
    // branch would treat them as signum.
    switch (f) {
    case Sin: return std::sin(x);
    case Cos: return std::cos(x);
    case Tan: return std::tan(x);
    case Cotan: return 1.0L / std::tan(x);
    case Pi: return kPi;
    case TwoPi: return 2.0L * kPi;
    case HalfPi: return kPi / 2.0L;
    case Deg: return x * 180.0L / kPi;
    case Rad: return x * kPi / 180.0L;
    case ArcSin: return std::asin(x);
    case ArcCos: return std::acos(x);
    case ArcTan: return std::atan(x);
    case Sinh: return std::sinh(x);
    case Cosh: return std::cosh(x);
    case Tanh: return std::tanh(x);
    case ArcSinh: return std::asinh(x);
    case ArcCosh: return std::acosh(x);
    case ArcTanh: return std::atanh(x);
    case Ln: return std::log(x);
    case Lg10: return std::log10(x);
    case Lg2: return std::log2(x);
    case Exp: return std::exp(x);
    case Exp10: return analog::Power(10.0L, x);
    case Exp2: return analog::Power(2.0L, x);
    case XPowY: return analog::Power(x, y);
    case E: return std::exp(1.0L);
    case Reciprocal: return 1.0L / x;
    case Sqrt: return std::sqrt(x);
    // The y-th root as a power: x = 8, y = 3 gives exp(ln 8 / 3) = 2. A negative x with y = 3 ends
    // in the logarithm and faults, as 1/3 is not whole.
    case Root: return analog::Power(x, 1.0L / y);
    case Abs: return std::fabs(x);
    case Int: return std::floor(x);
    case Frac: return x - std::trunc(x);
    default:  // Signum
        return x > 0 ? 1.0L : (x < 0 ? -1.0L : 0.0L);
    }
}

// The polar angle of (x, y) in 0 up to (not including) 2 pi.
Extended angle(Extended x, Extended y)
{
    // Handled apart because y / x would divide by zero; the origin gets angle 0.
    if (x == 0)
        return y > 0 ? kPi / 2.0L : (y < 0 ? 3.0L * kPi / 2.0L : 0.0L);
    // atan covers only the right half plane, so the quadrant is restored below: (-1, -1) gives
    // pi/4 + pi = 5 pi/4, and (1, -1) gives -pi/4 + 2 pi = 7 pi/4.
    const Extended a = std::atan(y / x);
    if (x > 0)
        return y < 0 ? a + 2.0L * kPi : a;
    return a + kPi;
}

} // namespace

namespace analog {

Extended Power(Extended base, Extended exponent)
{
    // Tested before the zero base, so 0^0 is 1. A zero base with a negative exponent passes both
    // tests and ends in a division by zero.
    if (exponent == 0)
        return 1.0L;
    if (base == 0 && exponent > 0)
        return 0.0L;
    constexpr Extended kIntLimit = Extended(std::numeric_limits<std::int32_t>::max());
    // Whole exponents avoid the logarithm, which lets negative bases work: (-2)^3 = -8.
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= kIntLimit) {
        const auto n = static_cast<std::int64_t>(exponent);
        std::uint64_t rest = std::uint64_t(n < 0 ? -n : n);
        Extended factor = base;
        Extended result = 1.0L;
        // Even counts square the factor, odd ones multiply it in. For 3^5, rest runs 5, 4, 2, 1, 0
        // while the factor goes 3, 9, 81 and the result 3, 243. The outer test keeps the inner
        // loop from spinning forever at 0.
        while (rest > 0) {
            while ((rest & 1) == 0) {
                rest >>= 1;
                factor *= factor;
            }
            --rest;
            result *= factor;
        }
        return n < 0 ? 1.0L / result : result;
    }
    return std::exp(exponent * std::log(base));
}

} // namespace analog

TBTMath::TBTMath()
{
    applyFunction(Sin, false);
    SetTypePrefix(QStringLiteral("MATH"));
    HasDialog = true;
    HelpContext = 18495;
}

QString TBTMath::FunctionName(int number)
{
    return number >= 0 && number < kFunctions ? QString::fromLatin1(kNames[number]) : QString();
}

void TBTMath::applyFunction(int number, bool keepFlags)
{
    // Set before the layout, which is built from the held number.
    m_function = std::uint8_t(kit::ClampCount(number, 0, kFunctions - 1));
    SetLayout(inputNames(m_function), outputNames(m_function), keepFlags);
}

void TBTMath::Calculate()
{
    const int f = m_function;
    const int inputs = inputsOf(f);
    // Pins the function lacks are not read; they count as 0.
    Extended x = inputs > 0 ? GetInputValue(0) : 0.0L;
    Extended y = inputs > 1 ? GetInputValue(1) : 0.0L;
    FaultScope guard;
    // The work may not move before the flags are cleared.
    asm volatile("" : "+m"(x), "+m"(y));
    switch (f) {
    case Pol: {
        const Extended r = x == 0 && y == 0 ? 0.0L : std::sqrt(x * x + y * y);
        if (!guard.Clean(r))
            return;
        // Written before the angle is checked, so a fault in the angle still leaves a new radius.
        SetOutputValue(1, r);
        const Extended w = angle(x, y);
        if (guard.Clean(w))
            SetOutputValue(0, w);
        return;
    }
    case Cart: {
        // Both coordinates are computed and checked before either is written, so the outputs stay
        // a matching pair.
        const Extended out0 = x * std::sin(y);
        if (!guard.Clean(out0))
            return;
        const Extended out1 = x * std::cos(y);
        if (!guard.Clean(out1))
            return;
        SetOutputValue(1, out1);
        SetOutputValue(0, out0);
        return;
    }
    case Comp:
        // Comparing cannot fault; a flag raised by a NaN input is cleared.
        SetOutputValue(1, x < y ? y : x);
        // Inputs 3 and 5 give "L" 3 and "H" 5. With a NaN the comparison is false, so "H" takes x
        // and "L" takes y.
        SetOutputValue(0, x < y ? x : y);
        guard.Clean(x);
        return;
    default: {
        const Extended result = single(f, x, y);
        if (guard.Clean(result))
            SetOutputValue(0, result);
    }
    }
}

void TBTMath::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCentredText(painter, FunctionName(m_function), 30, CentreY() - 30);
}

QString TBTMath::GetHint() const
{
    return AnalogComponent::GetHint() + QLatin1Char('\r') + FunctionName(m_function);
}

void TBTMath::WriteToStream(StreamWriter& writer)
{
    AnalogComponent::WriteToStream(writer);
    writer.writeInteger(m_function);
}

void TBTMath::ReadFromStream(StreamReader& reader, int fileVersion)
{
    // The stored pin counts give way to the function's.
    TGrundBT::ReadFromStream(reader, fileVersion);
    // Checked here because applyFunction would silently turn 40 into 35.
    const std::int32_t number = reader.readInteger();
    if (number < 0 || number >= kFunctions)
        reader.fail(StreamError::Kind::BadValue, Lang3("Funktion %1", "function %1", "fonction %1").arg(number));
    // True keeps the pin flags that the base part has just read.
    applyFunction(number, true);
}

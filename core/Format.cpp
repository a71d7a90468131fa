/*
 * Turns a number into display text and keeps the settings that say how. FormatNumber limits the
 * digit counts, picks one kind from the flag bits and hands the value to that kind's formatter.
 * The decimal formatters take their digits from roundedText, which prints in the "C" locale, and
 * then lay out sign, padding and separator themselves. Fixed, float and expo text keeps its first
 * column for the sign; TFormat relies on that blank to put in a plus without changing the width,
 * before it adds prefix and suffix.
 */
#include "core/Format.h"

#include "core/Globals.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>

namespace {

// FormatNumber clamps to this bound and ReadFromStream rejects counts beyond it. binaryText needs
// it no higher than 64, since it collects its bits in an unsigned long long.
constexpr int kMaxDigits = 64;

// Formats through the C library in the "C" locale of this thread only, so
// neither the user's locale nor other threads are touched.
class CLocaleScope {
public:
    CLocaleScope()
    {
        // Made once and kept for the life of the program, as creating a locale for each number
        // would be wasteful. If that fails, m_old stays null, the thread keeps its locale and the
        // destructor has nothing to restore.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        m_old = c ? uselocale(c) : locale_t(nullptr);
    }
    ~CLocaleScope()
    {
        if (m_old)
            uselocale(m_old);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

// Prints under the given rounding mode, which the C library's conversion follows, and puts the
// caller's mode back afterwards so that the calculations around it round as before.
std::string printIn(int roundingMode, char conversion, int precision, Extended value)
{
    const int savedMode = std::fegetround();
    std::fesetround(roundingMode);
    const char format[] = {'%', '.', '*', 'L', conversion, '\0'};
    std::string out(64, '\0');
    int n = std::snprintf(out.data(), out.size(), format, precision, value);
    // snprintf returns the length without the terminator, so a result of 64 characters already
    // misses the buffer. Large values in 'f' notation get there easily, and the second pass has
    // room for the whole text.
    if (n >= 0 && std::size_t(n) >= out.size()) {
        out.resize(std::size_t(n) + 1);
        n = std::snprintf(out.data(), out.size(), format, precision, value);
    }
    std::fesetround(savedMode);
    // Cuts off the terminator and the unused rest; a failed conversion gives an empty text.
    out.resize(n > 0 ? std::size_t(n) : 0);
    return out;
}

// The decimal text of a finite magnitude (>= 0) with `precision` digits
// after the point ('f') or after the first significant digit ('e'),
// rounded from the exact binary value with halves away from zero - as a
// reader of a display expects 2.5 to show as 3 - where the C library would
// round halves to even.
std::string roundedText(Extended magnitude, char conversion, int precision)
{
    const CLocaleScope cLocale;
    // A half lies exactly between two results: one more digit then is exact
    // (rounding down and up agree) and ends in 5.
    const std::string down = printIn(FE_TOWARDZERO, conversion, precision + 1, magnitude);
    // With precision 0, 2.5 prints as "2.5" both ways and is a half, so it goes up to "3". With
    // precision 1, 0.25 is a half too and becomes "0.3". A value such as 2.51 at precision 0
    // differs between the two and is left to normal rounding.
    const std::string up = printIn(FE_UPWARD, conversion, precision + 1, magnitude);
    // In 'e' notation the last digit stands before the exponent, not at the end. If the text is
    // empty the index wraps to a huge number, which the size test in the next line turns away.
    const std::size_t last = conversion == 'e' ? down.find('e') - 1 : down.size() - 1;
    const bool half = down == up && last < down.size() && down[last] == '5';
    // The magnitude is never negative, so rounding upward is rounding away from zero.
    return printIn(half ? FE_UPWARD : FE_TONEAREST, conversion, precision, magnitude);
}

QString latin(const std::string& s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// A count of zero or less gives an empty text; unformattedText relies on this for exponent -1,
// where no zeros follow the separator.
QString fill(int count, QChar c)
{
    return count > 0 ? QString(count, c) : QString();
}

// "NAN" right-aligned in a field, with at least one blank before it.
QString notANumber(int width)
{
    return QStringLiteral("NAN").rightJustified(std::max(width, 4), QLatin1Char(' '));
}

QString fixedText(bool noZero, int digits, int decimals, Extended value)
{
    // One column for the sign, then the digits, and with decimals one more for the comma: 3 digits
    // and 2 decimals make 7 columns.
    const int width = decimals > 0 ? digits + decimals + 2 : digits + 1;
    if (std::isnan(value))
        return notANumber(width);
    const bool negative = value < 0;
    const QString overflow = QLatin1Char(negative ? '-' : ' ') + fill(width - 1, QLatin1Char('>'));
    if (std::isinf(value))
        return overflow;

    QString s = latin(roundedText(std::fabs(value), 'f', decimals));
    if (negative)
        s.prepend(QLatin1Char('-'));
    // Tested after rounding, since rounding can add a digit: with 3 digits and 2 decimals 999.996
    // becomes "1000.00" and no longer fits. A negative text already holds its sign and may fill
    // the width, while a positive one must leave a column for the blank.
    if (negative ? s.size() > width : s.size() >= width)
        return overflow;
    s = s.rightJustified(width, QLatin1Char(' '));

    // Moves the minus to the first column so that zeros can fill the gap behind it: -3.5 in 7
    // columns goes from "  -3.50" over "-  3.50" to "-003,50".
    if (negative && s[0] != QLatin1Char('-')) {
        const qsizetype sign = s.indexOf(QLatin1Char('-'));
        s[sign] = QLatin1Char(' ');
        s[0] = QLatin1Char('-');
    }
    if (!noZero) {
        // Starts behind the sign column, so a positive number keeps its leading blank, which
        // FormatValue may replace by a plus.
        for (qsizetype i = 1; i < s.size() && s[i] == QLatin1Char(' '); ++i)
            s[i] = QLatin1Char('0');
    } else if (negative) {
        // The sign stands just before the first digit, blanks before it.
        s[0] = QLatin1Char(' ');
        qsizetype first = 1;
        while (first < s.size() && s[first] == QLatin1Char(' '))
            ++first;
        // For -3.5 in 7 columns this gives "  -3,50". Without any blanks first is 1 and the minus
        // returns to column 0.
        s[first - 1] = QLatin1Char('-');
    }
    // Done last, as the text carries the C library's point until here. Fixed and float text use a
    // comma regardless of the desktop's separator, unlike expoText and unformattedText.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Here digits counts the places before and after the comma together, so the comma moves with the
// size of the value while the width stays at digits + 2.
QString floatText(int digits, Extended value)
{
    if (std::isnan(value))
        return notANumber(digits + 2);
    const QChar sign = QLatin1Char(value < 0 ? '-' : ' ');
    const QString overflow = sign + fill(digits + 1, QLatin1Char('>'));
    // Also catches both infinities, so roundedText only gets finite values.
    if (value > 1e12L || value < -1e12L)
        return overflow;

    const std::string s = roundedText(std::fabs(value), 'f', digits);
    const std::size_t point = s.find('.');
    const int intLength = int(point == std::string::npos ? s.size() : point);
    // The places left for the fraction; what goes beyond them is cut off. With 4 digits 12.3456
    // has 2 integer digits, keeps 2 more and shows as " 12,34"; 12345 needs 5 and overflows.
    const int keep = digits - intLength;
    if (keep < 0)
        return overflow;
    QString text = sign + latin(s.substr(0, std::size_t(intLength)));
    if (keep > 0)
        text += QLatin1Char(',') + latin(s.substr(std::size_t(intLength) + 1, std::size_t(keep)));
    else
        text += QLatin1Char(' ');  // the integer-only text keeps the comma's width
    return text;
}

QString decimalSeparator()
{
    return DesktopDecimalSeparator();
}

QString expoText(int digits, Extended value)
{
    if (std::isnan(value))
        return QStringLiteral(" NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral(" INF");
    // digits counts all mantissa digits, one of them before the separator, hence the minus one:
    // 1234 with 3 digits has the mantissa 1.23 and the exponent E+03. Zero digits are treated as
    // one.
    QString s = latin(roundedText(std::fabs(value), 'e', std::max(digits, 1) - 1)).toUpper();
    s.replace(QLatin1Char('.'), decimalSeparator());
    return QLatin1Char(value < 0 ? '-' : ' ') + s;
}

// The general format with up to 15 significant digits: fixed notation
// without trailing zeros from 0.00001 up to 15 integer digits, otherwise
// scientific with the shortest exponent ("1E20", "1,5E-7").
QString unformattedText(Extended value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    const std::string s = roundedText(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const std::size_t e = s.find('e');
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            mantissa += s[i];
    // The last remaining digit stays, so 1000 leaves the mantissa "1".
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    // Read from the rounded text, so a carry is included: 999999999999999.9 rounds to
    // 1.00000000000000e+15 and is written as "1E15".
    const int exponent = std::stoi(s.substr(e + 1));

    const QString sep = decimalSeparator();
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const QString m = latin(mantissa);
    if (exponent >= -5 && exponent <= 14) {
        // 0.00125 has the mantissa "125" and exponent -3, so two zeros go between separator and
        // mantissa.
        if (exponent < 0)
            return out + QLatin1Char('0') + sep + fill(-exponent - 1, QLatin1Char('0')) + m;
        const int intDigits = exponent + 1;
        // Puts back zeros that were stripped above: 1200 has the mantissa "12" and 4 integer
        // digits. 12.5, with "125" and 2 integer digits, is split below instead.
        if (m.size() <= intDigits)
            return out + m + fill(intDigits - int(m.size()), QLatin1Char('0'));
        return out + m.left(intDigits) + sep + m.mid(intDigits);
    }
    out += m.left(1);
    if (m.size() > 1)
        out += sep + m.mid(1);
    return out + QLatin1Char('E') + QString::number(exponent);
}

QString hexText(int digits, Extended value)
{
    // The range test comes before the cast, which is undefined for values that do not fit, and NaN
    // fails it as well. The cast drops the fraction, so 255.9 in four digits is "00FF".
    if (value >= 0 && value <= 4294967295.0L) {
        const auto v = static_cast<std::uint32_t>(value);
        const QString s = QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
        // rightJustified pads but does not shorten, so a number that needs more digits is still
        // too long here: 256 in two digits gives ">>".
        if (s.size() <= digits)
            return s;
    }
    return fill(digits, QLatin1Char('>'));
}

QString binaryText(int digits, Extended value)
{
    // Only the integer part is written, so only it can overflow (15.99 in
    // four digits is "1111"). 2^digits - 1 is exact in the 64-bit mantissa
    // for every digits up to 64.
    const Extended max = std::ldexp(1.0L, digits) - 1;
    const Extended whole = std::floor(value);
    // Written as a negation so that NaN, for which each comparison is false, ends up here too.
    // Past this test the value fits into 64 bits.
    if (!(value >= 0 && whole <= max))
        return fill(digits, QLatin1Char('>'));
    auto v = static_cast<unsigned long long>(whole);
    QString s(digits, QLatin1Char('0'));
    // Fills from the right, lowest bit first, and stops once no bits are left; 5 in eight digits
    // is "00000101".
    for (int i = digits - 1; i >= 0 && v; --i, v >>= 1)
        if (v & 1)
            s[i] = QLatin1Char('1');
    return s;
}

// The kinds whose formatters begin with a sign column, a blank for positive values. The others
// have no column a plus could take.
bool takesPlus(std::uint8_t flags)
{
    const std::uint8_t kind = FormatKind(flags);
    return kind == TFormatOptions::Fixed || kind == TFormatOptions::Float || kind == TFormatOptions::Expo;
}

} // namespace

// The list order decides when several kind bits are set: the first match wins. NoZero is no kind
// but a modifier and is not looked for; without a kind bit the result is 0 and FormatNumber
// returns an empty text.
std::uint8_t FormatKind(std::uint8_t flags)
{
    for (const std::uint8_t kind : {TFormatOptions::Unformatted, TFormatOptions::Expo, TFormatOptions::Fixed,
                                    TFormatOptions::Float, TFormatOptions::Hexadecimal, TFormatOptions::Binary})
        if (flags & kind)
            return kind;
    return 0;
}

QString FormatNumber(std::uint8_t flags, int digits, int decimals, Extended value)
{
    digits = std::clamp(digits, 0, kMaxDigits);
    decimals = std::clamp(decimals, 0, kMaxDigits);
    switch (FormatKind(flags)) {
    case TFormatOptions::Unformatted: return unformattedText(value);
    case TFormatOptions::Expo: return expoText(digits, value);
    case TFormatOptions::Fixed: return fixedText(flags & TFormatOptions::NoZero, digits, decimals, value);
    case TFormatOptions::Float: return floatText(digits, value);
    case TFormatOptions::Hexadecimal: return hexText(digits, value);
    case TFormatOptions::Binary: return binaryText(digits, value);
    default: return QString();
    }
}

QString FormatKindName(std::uint8_t flags)
{
    switch (FormatKind(flags)) {
    case TFormatOptions::Float: return Translate(QStringLiteral("Fliesskomma"));
    case TFormatOptions::Fixed: return Translate(QStringLiteral("Fest"));
    case TFormatOptions::Hexadecimal: return Translate(QStringLiteral("Hexadezimal"));
    case TFormatOptions::Binary: return Translate(QStringLiteral("Binär"));
    case TFormatOptions::Expo: return Translate(QStringLiteral("Exponentiell"));
    // The appended part stays the same in every language; only the word before it is translated.
    case TFormatOptions::Unformatted: return Translate(QStringLiteral("Unformatiert")) + QStringLiteral("/$String");
    default: return QString();
    }
}

QString TFormat::FormatValue(Extended value) const
{
    QString number = FormatNumber(Flags, Digits, Decimals, value);
    if (Plus && takesPlus(Flags)) {
        if (Flags & TFormatOptions::NoZero) {
            qsizetype first = 0;
            while (first < number.size() && number[first] == QLatin1Char(' '))
                ++first;
            // Takes the last blank before the number, so "   3,50" becomes "  +3,50" at the same
            // width. A minus found there stays, and a text that is empty or all blanks is left
            // alone.
            if (first > 0 && first < number.size() && number[first] != QLatin1Char('-'))
                number[first - 1] = QLatin1Char('+');
        } else if (number.startsWith(QLatin1Char(' '))) {
            number[0] = QLatin1Char('+');
        }
    }
    return Prefix + number + Suffix;
}

// For text that is already formatted: only a blank in the first column gives way to the plus, with
// no search for the first digit as in FormatValue.
QString TFormat::FormatText(const QString& text) const
{
    if (Plus && takesPlus(Flags) && text.startsWith(QLatin1Char(' ')))
        return Prefix + QLatin1Char('+') + text.mid(1) + Suffix;
    return Prefix + text + Suffix;
}

// The order and number of these writes are the format ReadFromStream expects; a change to one
// needs the same change in the other.
void TFormat::WriteToStream(StreamWriter& w) const
{
    w.writeInteger(1);
    w.writeInteger(Digits);
    w.writeInteger(Decimals);
    // Each flag is a boolean of its own, lowest bit first. The eighth bit is not stored.
    for (int bit = 0; bit < 7; ++bit)
        w.writeBoolean(Flags & (1u << bit));
    w.writeBoolean(Plus);
    w.writeString(Prefix);
    w.writeString(Suffix);
}

void TFormat::ReadFromStream(StreamReader& r)
{
    r.readInteger();  // version
    const std::int32_t digits = r.readInteger();
    const std::int32_t decimals = r.readInteger();
    // Counts out of range are reported as a bad value here, not clamped as in FormatNumber.
    if (digits < 0 || digits > kMaxDigits || decimals < 0 || decimals > kMaxDigits)
        r.fail(StreamError::Kind::BadValue,
               Lang3("Stellen des Formats %1/%2", "format digits %1/%2", "chiffres du format %1/%2")
                   .arg(digits)
                   .arg(decimals));
    std::uint8_t flags = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (r.readBoolean())
            flags |= std::uint8_t(1u << bit);
    const bool plus = r.readBoolean();
    QString prefix = r.readString();
    QString suffix = r.readString();

    // The members are set only after the last read, so an exception thrown while reading leaves
    // the format as it was.
    Flags = flags;
    Digits = digits;
    Decimals = decimals;
    Plus = plus;
    Prefix = std::move(prefix);
    Suffix = std::move(suffix);
}

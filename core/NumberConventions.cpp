/*
 * Converts Extended values to text and back without regard to a locale, and separately holds the
 * locale for numbers shown as on the desktop. Both file formats are written by toChars. All
 * reading ends in the string_view form of ParseFileNumber: the QString form and DialogDecimal call
 * it, and FileNumberText uses it to test its own output.
 */
#include "core/NumberConventions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

// std::to_chars and std::from_chars never look at a locale.

namespace {

std::string toChars(Extended value, std::chars_format format, int precision)
{
    // A NaN gets a fixed spelling, as the library may otherwise append details in parentheses.
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    // The result's error code is not looked at, so the buffer must hold the longest text the
    // callers' clamps allow: sign, digit, point, 60 decimals and an exponent such as e+4932 make
    // 69 characters.
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return std::string(buf, res.ptr);
}

} // namespace

std::string FileGeneralText(Extended value, int significant)
{
    return toChars(value, std::chars_format::general, std::clamp(significant, 1, 21));
}

QString FileNumberText(Extended value)
{
    std::string text;
    // 0.5 is done at 15 digits; 1/3 is not, since 0.333333333333333 reads back as another number.
    // A NaN never equals itself and is tested apart. If no try matches, the text with 21 digits
    // stands.
    for (int digits = 15; digits <= 21; ++digits) {
        text = FileGeneralText(value, digits);
        const std::optional<Extended> back = ParseFileNumber(std::string_view(text));
        if (back && (*back == value || (std::isnan(*back) && std::isnan(value))))
            break;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string FileScientificText(Extended value, int decimals)
{
    return toChars(value, std::chars_format::scientific, std::clamp(decimals, 0, 60));
}

std::optional<Extended> ParseFileNumber(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // The sign is taken off here because from_chars refuses a plus but accepts a minus: without
    // the check below, "--5" would read as 5.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here and no comma.
    if (text.empty() || text.front() == '+' || text.front() == '-' || text.size() > 400)
        return std::nullopt;
    char buf[400];
    std::copy(text.begin(), text.end(), buf);
    const std::size_t n = text.size();
    // "2,5" becomes "2.5". "1,234.5" becomes "1.234.5", where reading stops at the second point,
    // and the check for a full read refuses it.
    std::replace(buf, buf + n, ',', '.');
    Extended value = 0;
    const auto res = std::from_chars(buf, buf + n, value, std::chars_format::general);
    // Comes before the range check, so "1e9999x" is refused as text rather than read as an
    // infinity.
    if (res.ptr != buf + n)
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // The exponent decides between an infinity and 0.
        const char* e = std::find_if(buf, buf + n, [](char c) { return c == 'e' || c == 'E'; });
        // from_chars leaves `value` unset when out of range. "1e-9999" has a minus after the e and
        // gives 0; "1e9999", "1e+9999" and a number without an exponent give infinity.
        const bool large = e == buf + n || e + 1 == buf + n || e[1] != '-';
        value = large ? std::numeric_limits<Extended>::infinity() : 0;
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<Extended> ParseFileNumber(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return ParseFileNumber(std::string_view(latin.constData(), std::size_t(latin.size())));
}

std::optional<Extended> DialogDecimal(const QString& text, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    const std::optional<Extended> value = ParseFileNumber(text);
    // "nan" parses as a value but would pass the bound below, as comparisons with it are false. It
    // is refused here with the flag left false.
    if (!value || std::isnan(*value))
        return std::nullopt;
    if (std::fabs(*value) > Extended(std::numeric_limits<double>::max())) {
        if (outOfRange)
            *outOfRange = true;
        return std::nullopt;
    }
    return value;
}

namespace {

std::optional<QLocale>& desktopOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

} // namespace

QLocale DesktopLocale()
{
    // Until a locale is set, the system is asked on each call rather than once.
    const std::optional<QLocale>& set = desktopOverride();
    return set ? *set : QLocale::system();
}

QString DesktopDecimalSeparator()
{
    return DesktopLocale().decimalPoint();
}

void SetDesktopLocale(const QLocale& locale)
{
    desktopOverride() = locale;
}

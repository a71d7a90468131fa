/*
 * Converts between text and the values that dialogs, components and files use: decimal and
 * hexadecimal numbers, times, dates and durations, and finds the places of data files. Number
 * reading comes in strict forms that refuse bad input and lenient ones that make a number of
 * whatever they get; the dialog functions try the strict form first. The lenient decimal path
 * cleans the text, cuts out its numeric part and leaves the conversion to the standard library,
 * which does not depend on the locale. The time functions bound their input before converting it
 * to integers.
 */
#include "core/Helpers.h"

#include "core/DateTime.h"
#include "core/FileNames.h"
#include "core/FilePlaces.h"
#include "core/Globals.h"
#include "core/HelpSeam.h"
#include "core/Messages.h"
#include "core/NumberConventions.h"
#include "core/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isAsciiDigit(char16_t c)
{
    // Only ASCII digits count. QChar's own test also accepts digits of other scripts, which the
    // narrowing to char in ExtractNumber would garble.
    return c >= u'0' && c <= u'9';
}

// 0..15 for a hexadecimal digit in either case, -1 for anything else.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// "$" followed by hex digits, read as a 32-bit two's-complement integer
// (eight digits at most, "$FFFFFFFF" is -1).
bool readDollarHex(const QString& text, Extended* value)
{
    // A lone "$" is no number.
    if (text.size() < 2)
        return false;
    std::uint64_t v = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int d = hexValue(text[i].unicode());
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is.
        if (v > 0xFFFFFFFFu)
            return false;
    }
    *value = static_cast<Extended>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    return true;
}

// The longest leading part of `s` that is a decimal number: digits, an
// optional point with digits, an optional exponent letter, sign and digits.
// `s` starts with a digit. Returns the length; *magnitude gets the decimal
// exponent of the first significant digit (for ranges beyond the type).
std::size_t decimalPrefix(const std::string& s, long long* magnitude)
{
    std::size_t k = 0;
    // The smallest value marks that no digit other than zero has been seen yet.
    long long firstSignificant = std::numeric_limits<long long>::min();
    long long intDigits = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
        if (s[k] != '0' && firstSignificant == std::numeric_limits<long long>::min())
            firstSignificant = intDigits;  // index among the integer digits
        ++intDigits;
        ++k;
    }
    // Counts places left of the point: "1234" gives 3, and "007" gives 0 because its leading zeros
    // do not count.
    long long position = firstSignificant == std::numeric_limits<long long>::min() ? 0 : intDigits - 1 - firstSignificant;
    bool significant = firstSignificant != std::numeric_limits<long long>::min();
    if (k < s.size() && s[k] == '.') {
        ++k;
        long long fracIndex = 0;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
            ++fracIndex;
            if (!significant && s[k] != '0') {
                significant = true;
                // Places after the point count downward from -1, so "0.05" gives -2.
                position = -fracIndex;
            }
            ++k;
        }
    }
    std::size_t end = k;
    long long exponent = 0;
    // The exponent belongs to the number only when at least one digit follows the letter and its
    // sign. In "12E+" the number ends after "12".
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        std::size_t e = k + 1;
        bool negative = false;
        if (e < s.size() && (s[e] == '+' || s[e] == '-'))
            negative = s[e++] == '-';
        const std::size_t digitsFrom = e;
        while (e < s.size() && s[e] >= '0' && s[e] <= '9') {
            // The value stops growing here, but the remaining digits are still consumed, so an
            // absurdly long exponent neither overflows nor shortens the number.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (s[e] - '0');
            ++e;
        }
        if (e > digitsFrom) {
            end = e;
            if (negative)
                exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    *magnitude = significant ? position + exponent : std::numeric_limits<long long>::min();
    return end;
}

} // namespace

// Takes the rounded digits and the exponent from scientific notation and lays them out anew. With
// a precision of 8, 1234.5 becomes "1.2345000e+03", then the digits "12345" with exponent 3, then
// "1234,5" when the separator is a comma.
QString FormatGeneral(Extended value, int precision, int minExponentDigits, const QString& decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");
    // At least one digit must remain, and with 18 at most the text fits the buffer with room to
    // spare.
    precision = std::clamp(precision, 1, 18);

    // to_chars rounds correctly and ignores the C locale, which Qt sets
    // from the environment.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const std::string s(buf, res.ptr);  // "-d.ddde+XX"
    const std::size_t ePos = s.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (s[i] >= '0' && s[i] <= '9')
            digits += s[i];
    const int exponent = std::stoi(s.substr(ePos + 1));
    // Trailing zeros carry nothing once the exponent is known; the first digit always stays.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Returns a view into the digits without copying, so the digits must not change from here on.
    const auto part = [&digits](std::size_t from, std::size_t n) {
        return QLatin1String(digits.data() + from, qsizetype(n));
    };

    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    // With a precision of 8 and four exponent digits, 0.00001 is still written out, while 0.000001
    // becomes "1E-0006". At the upper end 12345678 is written out and 100000000 becomes "1E0008".
    if (exponent >= -5 && exponent < precision) {
        if (exponent >= 0) {
            const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
            // The stripped zeros before the point are put back: 1200 has the digits "12" and four
            // places, so two zeros follow.
            if (digits.size() <= intDigits) {
                out += part(0, digits.size());
                out += QString(qsizetype(intDigits - digits.size()), QLatin1Char('0'));
            } else {
                out += part(0, intDigits);
                out += decimalSeparator;
                out += part(intDigits, digits.size() - intDigits);
            }
        } else {
            out += QLatin1Char('0');
            out += decimalSeparator;
            // One zero fewer than the exponent's size, since the first stands before the
            // separator: 0.05 has exponent -2 and gets one.
            out += QString(-exponent - 1, QLatin1Char('0'));
            out += part(0, digits.size());
        }
    } else {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += part(1, digits.size() - 1);
        }
        out += QLatin1Char('E');
        if (exponent < 0)
            out += QLatin1Char('-');
        out += QStringLiteral("%1").arg(std::abs(exponent), std::max(minExponentDigits, 1), 10, QLatin1Char('0'));
    }
    return out;
}

QString NumberToText(Extended value)
{
    return FormatGeneral(value, 8, 4, QStringLiteral(","));
}

// Finds the first number anywhere in a text. "U = -1 234,5 V" loses its spaces and gets a point
// for the comma; the number starts at the first digit and ends at the "V", and the minus directly
// before that digit makes it -1234.5. A text without a digit gives 0.
Extended ExtractNumber(const QString& text)
{
    Extended hex = 0;
    // A "$" text that is not valid hexadecimal falls through to the decimal reading, so "$12G"
    // gives 12.
    if (text.startsWith(QLatin1Char('$')) && readDollarHex(text, &hex))
        return hex;

    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        s += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    qsizetype first = 0;
    while (first < s.size() && !isAsciiDigit(s[first].unicode()))
        ++first;
    if (first == s.size())
        return 0;
    // A point just before the first digit belongs to the number (".5" is
    // 0.5); the sign test below still looks at the character before the digit.
    std::string part;
    if (first > 0 && s[first - 1] == QLatin1Char('.'))
        part = "0.";
    // Collects each character that can occur in a number, in any order; decimalPrefix then cuts
    // this down to a well-formed one. "5-3" is collected whole and read as 5.
    for (qsizetype i = first; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (!isAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.' && c != u'E' && c != u'e')
            break;
        part += static_cast<char>(c);
    }

    long long magnitude = 0;
    const std::size_t length = decimalPrefix(part, &magnitude);
    Extended value = 0;
    const auto res = std::from_chars(part.data(), part.data() + length, value, std::chars_format::general);
    // from_chars reports too large and too small alike and leaves the value untouched, so the
    // decimal magnitude decides: "1E9999" becomes infinity and "1E-9999" becomes 0.
    if (res.ec == std::errc::result_out_of_range)
        value = magnitude > 0 ? std::numeric_limits<Extended>::infinity() : 0;
    else if (res.ec != std::errc())
        value = 0;  // cannot happen: the part starts with a digit
    if (first > 0 && s[first - 1] == QLatin1Char('-'))
        value = -value;
    return value;
}

Extended TextToNumber(const QString& text)
{
    // Looks for the word anywhere in the text and in either case, before any digits are
    // considered.
    if (text.contains(QLatin1String("TRUE"), Qt::CaseInsensitive))
        return kHigh;
    return ExtractNumber(text);
}

Extended DialogNumber(const QString& text)
{
    // From strict to lenient: the first two readers may refuse the text, while the last returns a
    // number for any text, so the order decides how an ambiguous entry is read.
    if (const std::optional<Extended> value = DialogDecimal(text))
        return *value;
    if (const std::optional<Extended> value = ParseFileNumber(text))
        return *value;
    return TextToNumber(text);
}

bool ShowHelpContext(int context)
{
    return ShowHelpPage(context);
}

bool ShowHelpContents()
{
    return ShowHelpPage(kHelpContents);
}

QString ResolveDataFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A folder of the sought name does not count as a match.
    const auto isFile = [](const QString& path) { return QFileInfo(path).isFile(); };
    const QString part = storedFilePart(name);

    QString result = resolveFileName(name);
    // Only the file part is looked up, so a stored path whose own folder is gone can still match a
    // file lying beside the project.
    if (!ProjectFolder.isEmpty() && !part.isEmpty()) {
        const QString inProject = resolveFileName(part, ProjectFolder);
        if (isFile(inProject))
            result = inProject;
    }
    // The Data folder stands in only for a name that is nowhere: what is at
    // the name (a folder, a file that cannot be read) is what the user chose,
    // and opening it tells why it cannot be read.
    // The user's copy of it, when the program's recordings went there.
    const QString inData = ReadPlace(resolveFileName(QStringLiteral("Data/") + part, ExeFolder));
    if (isFile(inData) || !QFileInfo::exists(result))
        result = inData;
    return result;
}

QString DataWritePlace(const QString& name)
{
    const QString named = ExeFolder + QStringLiteral("Data/") + name;
    const QString place = WritePlace(named);
    // The same path back means that the file goes beside the program. The name may contain
    // subfolders, so the whole folder path is made first.
    if (place == named) {
        QDir().mkpath(QFileInfo(place).absolutePath());
        return place;
    }
    // The user's copy: its missing folders are made for the user alone, in
    // a place nobody else can steer, and a link the user made there is
    // followed as for every other copy.
    const QString safe = SafeWritePlace(place);
    return safe.isEmpty() ? place : safe;
}

// Works out which places refused the file, and names one cause or both. The three texts go into a
// single arg call, which fills them in one pass, so a "%1" inside a path is left as it stands.
QString DataWriteFailure(const QString& place, const QString& reason)
{
    const QString named = ExeFolder + QStringLiteral("Data/") + QFileInfo(place).fileName();
    // A copy the user had already stands for the file wherever the folder
    // beside the program could be written: the copy's cause is the cause.
    if (QFileInfo(place).absoluteFilePath() == QFileInfo(named).absoluteFilePath() || CanWriteFile(named))
        return reason;
    const QString besideProgram = WriteBlockText(named);
    // Written neither beside the program nor in the user's copy: both
    // places are named, each with its cause.
    return Lang3("Die Datei kann weder beim Programm noch in Ihrem Datenordner geschrieben werden.\n"
                 "Beim Programm: %1\nIn Ihrem Datenordner (\"%2\"): %3",
                 "The file can be written neither beside the program nor in your data folder.\n"
                 "Beside the program: %1\nIn your data folder (\"%2\"): %3",
                 "Le fichier ne peut être écrit ni près du programme ni dans votre dossier de données.\n"
                 "Près du programme : %1\nDans votre dossier de données (\"%2\") : %3")
        .arg(besideProgram, QDir::toNativeSeparators(place), reason);
}

QString TextOnOneLine(const QString& text)
{
    // The pair comes first in the pattern, so a carriage return with its line feed counts as one
    // break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    // A text without breaks is returned unchanged, outer spaces included.
    if (lines.size() == 1)
        return text;
    QString joined;
    for (QStringView line : lines) {
        while (line.startsWith(u' '))
            line = line.mid(1);
        while (line.endsWith(u' '))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line ending in a hyphen is joined directly: "Ein-" and "aus" give "Ein-aus", while
        // "Start" and "Stop" give "Start Stop". Blank lines were skipped before this and add no
        // second space.
        if (!joined.isEmpty() && !joined.endsWith(u'-'))
            joined += u' ';
        joined += line;
    }
    return joined;
}

QString ReplaceInvalidChars(const QString& text)
{
    QString out = text;
    // Each character is replaced by one other, so the length stays: "a/b:c" becomes "a_b_c".
    for (QChar& c : out) {
        switch (c.unicode()) {
        case u'"':
        case u'*':
        case u'/':
        case u':':
        case u'<':
        case u'>':
        case u'?':
        case u'\\':
        case u'|': c = QLatin1Char('_'); break;
        default: break;
        }
    }
    return out;
}

QString TimeWithMs(bool trim, Extended seconds, const QDateTime& base)
{
    // Negative, infinite and undefined times count as 0.
    const Extended value = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const Extended whole = std::floor(value);
    // Whole days only move the date, which the text does not show.
    long long secondOfDay = static_cast<long long>(std::fmod(whole, 86400.0L));
    int hour = int(secondOfDay / 3600 % 24);
    int minute = int(secondOfDay % 3600 / 60);
    int second = int(secondOfDay % 60);
    // Rounding can reach a full second: 59.9996 gives 1000 ms, which the carry below turns into
    // one minute and 0 ms. Without it the text would show four digits after the comma.
    long long ms = std::llrint((value - whole) * 1000);
    if (ms >= 1000) {
        ms = 0;
        if (++second == 60) {
            second = 0;
            if (++minute == 60) {
                minute = 0;
                if (++hour == 24)
                    hour = 0;
            }
        }
    }

    // An invalid base time counts as midnight. The sum wraps at the end of the day, so 23:30 plus
    // one hour shows 00:30.
    const QTime baseTime = base.time().isValid() ? base.time() : QTime(0, 0);
    const int msOfDay = (baseTime.msecsSinceStartOfDay() + ((hour * 60 + minute) * 60 + second) * 1000) % 86'400'000;
    QString text = QTime::fromMSecsSinceStartOfDay(msOfDay).toString(QStringLiteral("hh:mm:ss"));

    QString msText = QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
    // Trimming turns 500 ms into "5". At 0 ms nothing is left, and the comma is dropped as well.
    if (trim)
        while (msText.endsWith(QLatin1Char('0')))
            msText.chop(1);
    if (!msText.isEmpty())
        text += QLatin1Char(',') + msText;
    return text;
}

// Moves the base date by whole seconds, counting the base's time of day. An invalid base stands
// for midnight of 30 December 1899, and a time that is not finite adds nothing.
QString DateOfSeconds(Extended seconds, const QDateTime& base)
{
    const QDate baseDate = base.isValid() ? base.date() : QDate(1899, 12, 30);
    const QTime baseTime = base.isValid() ? base.time() : QTime(0, 0);
    // A million years either way is more than any caller means.
    constexpr Extended kLimit = 3.2e13L;
    Extended whole = std::isfinite(seconds) ? std::trunc(seconds) : 0;
    // Must come before the conversion, since converting a floating value beyond the integer's
    // range is undefined.
    whole = std::clamp(whole, -kLimit, kLimit);
    const long long total = static_cast<long long>(whole);
    long long days = total / 86400;
    // The remainder has the sign of the total, so the sum can fall below 0 or pass the day's end,
    // but by less than one day; a single correction is enough. One second before midnight gives
    // -1000 ms, hence the previous day. Past the end only the day count is moved, because the time
    // is not used afterwards.
    long long ms = baseTime.msecsSinceStartOfDay() + (total % 86400) * 1000;
    if (ms < 0) {
        ms += 86'400'000;
        --days;
    } else if (ms >= 86'400'000) {
        ++days;
    }
    return DesktopDateText(baseDate.addDays(days));
}

// Writes days, hours, minutes and seconds from the largest part down, padding minutes and seconds
// to two digits once something stands before them. 90061.5 seconds become "1d 1h 01:01.500".
QString DurationText(Extended seconds)
{
    constexpr Extended kLimit = 1e15L;
    // The limit keeps the count of milliseconds at 10^18, within a 64-bit integer.
    const Extended magnitude = std::isnan(seconds) ? 0 : std::min(std::fabs(seconds), kLimit);
    // Rounded once and then split, so a fraction that rounds up carries by itself: 59.9996 becomes
    // 60000 ms and reads "1:00".
    const long long totalMs = std::llround(magnitude * 1000);
    long long t = totalMs / 1000;
    const long long fraction = totalMs % 1000;

    QString text;
    if (t >= 86400) {
        text += QString::number(t / 86400) + QStringLiteral("d ");
        t %= 86400;
    }
    if (t >= 3600) {
        text += QString::number(t / 3600) + QStringLiteral("h ");
        t %= 3600;
    }
    if (t >= 60) {
        const long long minutes = t / 60;
        if (!text.isEmpty() && minutes < 10)
            text += QLatin1Char('0');
        text += QString::number(minutes) + QLatin1Char(':');
        t %= 60;
    }
    if (!text.isEmpty() && t < 10)
        text += QLatin1Char('0');
    text += QString::number(t);
    // A negative time that rounds to 0 ms gets no sign.
    if (seconds < 0 && totalMs != 0)
        text.prepend(QLatin1Char('-'));
    if (fraction != 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
    return text;
}

// Reads the last four characters from the right and ignores what stands before them. A character
// that is no hexadecimal digit counts as 0 but keeps its place: "1G3" gives 256 + 0 + 3 = 259. An
// empty text gives 0.
std::uint16_t HexToWord(const QString& text)
{
    unsigned value = 0;
    unsigned weight = 1;
    for (qsizetype i = text.size() - 1; i >= 0 && i >= text.size() - 4; --i) {
        const int d = hexValue(text[i].unicode());
        value += static_cast<unsigned>(d < 0 ? 0 : d) * weight;
        weight *= 16;
    }
    return static_cast<std::uint16_t>(value);
}

// The strict counterpart of HexToWord: "$FF" and "0xFF" both give 255, and a wrong character
// refuses the whole text.
std::optional<std::uint16_t> ReadHexWord(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    if (t.startsWith(QLatin1Char('$')))
        t = t.mid(1);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    // Checked after the prefix is removed. Four digits at most keep the value within 16 bits, so
    // the final cast loses nothing.
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    unsigned value = 0;
    for (const QChar c : t) {
        const int d = hexValue(c.unicode());
        if (d < 0)
            return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return std::uint16_t(value);
}

std::uint16_t DialogHexWord(const QString& text)
{
    // The strict reading matters even for plain entries: "12" with a space behind it is trimmed
    // and gives 18, while HexToWord would count the space as a digit and give 288.
    return ReadHexWord(text).value_or(HexToWord(text));
}

std::optional<std::int32_t> WholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // A sign is accepted only as the first character and with something after it, so "+" alone
        // and "1-2" are refused.
        const bool sign = i == 0 && (c == u'+' || c == u'-') && t.size() > 1;
        if (!sign && !isAsciiDigit(c.unicode()))
            return std::nullopt;
    }
    bool ok = false;
    // The characters are valid by now, so a failure here means a number beyond 32 bits, such as
    // "3000000000".
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int32_t(value);
}

/*
 * Cuts fields out of a telegram's text, reads the number at the start of a text and scales it to a
 * channel value. The result of one step suits the next: TelegramChars, then MeterNumber, then
 * ChannelValue. A field that lies outside the telegram comes out empty and so reads as 0.
 */
#include "hardware/serial_port_meters/meters/TelegramText.h"

#include "core/NumberConventions.h"

#include <limits>
#include <string>

QStringView TelegramChars(QStringView telegram, qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(from, 1);
    to = std::min(to, telegram.size());
    if (to < from)
        return {};
    return telegram.sliced(from - 1, to - from + 1);
}

Extended MeterNumber(QStringView text)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        // j looks ahead so that an E without digits behind it stays out of the run: "12E+" gives
        // 12.
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // Only ASCII characters remain in the run.
    const std::string run = text.sliced(start, i - start).toLatin1().toStdString();
    return ParseFileNumber(std::string_view(run)).value_or(0);
}

double ChannelValue(Extended number, Extended factor)
{
    const Extended value = number * factor;
    // The limits are tested before the cast because C++ leaves the conversion of an out-of-range
    // floating value undefined.
    constexpr Extended largest = std::numeric_limits<double>::max();
    if (value > largest)
        return std::numeric_limits<double>::infinity();
    if (value < -largest)
        return -std::numeric_limits<double>::infinity();
    return double(value);
}

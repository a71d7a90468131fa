/*
 * Reads telegrams that arrive as characters, mostly by fixed character positions. A parser makes
 * text of the bytes, cuts number and unit out with field or TelegramChars, and lets valueOf turn
 * them into a channel value. Several parsers give a state such as overrange a channel of its own,
 * 5.0 for on and 0 for off. A parser that returns part way leaves the channels it has not reached
 * with their earlier values. TakeGDM70xTelegram works one step earlier and cuts a telegram out of
 * the collected bytes.
 */
#include "hardware/serial_port_meters/meters/TextTelegrams.h"

#include "hardware/serial_port_meters/meters/Multimeter.h"
#include "hardware/serial_port_meters/meters/TelegramText.h"

namespace {

// The telegram's bytes as characters 0..255.
QString textOf(QByteArrayView telegram)
{
    // Latin-1 gives one character per byte, so character positions equal byte positions and codes
    // such as 0xEA can be compared directly.
    return QString::fromLatin1(telegram);
}

// Character `pos` (from 1), or 0 outside the text.
QChar charAt(QStringView text, qsizetype pos)
{
    return pos >= 1 && pos <= text.size() ? text[pos - 1] : QChar();
}

// Matches anywhere in the text, so the caller decides by what it passes which part of a telegram
// can signal an overload.
bool showsOverload(QStringView text)
{
    return text.contains(u"OL") || text.contains(u"O.L");
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The trimmed characters from..to (from 1) of the text.
QString field(QStringView text, qsizetype from, qsizetype to)
{
    return MeterTrimBlanks(TelegramChars(text, from, to));
}

// The number text times the factor of the unit text (1 for no unit).
double valueOf(QStringView number, QStringView unit = {})
{
    return ChannelValue(MeterNumber(number), MeterUnitFactor(unit));
}

// Position (from 1) of the first `c` in the text, 0 when there is none.
qsizetype positionOf(QStringView text, char16_t c)
{
    // Adding 1 makes the position count from 1 and also turns indexOf's -1 into 0.
    return text.indexOf(QChar(c)) + 1;
}

} // namespace

void ParseMetexLines(QByteArrayView telegram, std::span<double> values)
{
    // The last channel is the overrange state and the others take one 14-character line each, so
    // five channels need 4 * 14 = 56 bytes.
    const qsizetype lines = qsizetype(values.size()) - 1;
    if (lines < 1 || telegram.size() != lines * 14)
        return;
    const QString text = textOf(telegram);
    double& overrange = values.back();
    // Only the first line is searched; on overload the values of all lines stay as they were.
    if (showsOverload(QStringView(text).first(14))) {
        overrange = 5.0;
        return;
    }
    overrange = 0;
    // Declared outside the loop so that a line with a blank unit field takes over the factor of
    // the line before it.
    Extended factor = 1;
    for (qsizetype i = 0; i < lines; ++i) {
        const QStringView line = QStringView(text).sliced(14 * i, 14);
        const QString unit = field(line, 10, 13);
        if (!unit.isEmpty())
            factor = MeterUnitFactor(unit);
        values[size_t(i)] = ChannelValue(MeterNumber(field(line, 3, 9)), factor);
    }
}

void ParseVC6x0(QByteArrayView telegram, std::span<double> values)
{
    if (values.empty() || telegram.size() != qsizetype(values.size()) * 14)
        return;
    const QString text = textOf(telegram);
    QString unit = field(text, 10, 13);
    // Hz counts as kHz unless the telegram starts with "FG", so this has to happen before the
    // factor is looked up.
    if (unit == u"Hz" && field(text, 1, 2) != u"FG")
        unit = QStringLiteral("kHz");
    values[0] = valueOf(field(text, 3, 9), unit);
}

void ParsePR506(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 2 || telegram.size() <= 5)
        return;
    const QString text = textOf(telegram);
    // Without a blank indexOf gives -1, so the slice starts at 0 and the whole text is kept.
    QStringView rest = QStringView(text).sliced(text.indexOf(u' ') + 1);
    const qsizetype blank = rest.indexOf(u' ');
    const QStringView number = rest.first(std::min<qsizetype>(blank < 0 ? rest.size() : blank, 8));
    rest = blank < 0 ? QStringView() : rest.sliced(blank + 1);

    // The unit: back from the end over blanks, then on to the nearest blank;
    // from that blank up to the character before the last.
    qsizetype i = rest.size();
    while (i >= 1 && rest[i - 1] == u' ')
        --i;
    while (i >= 1 && rest[i - 1] != u' ')
        --i;
    // For "DC mV" followed by one end character, i stops at 3, just behind the blank, and the
    // slice gives " mV". With i at 0 or 1 there is nothing in front to cut off, and the rest is
    // taken whole, its last character included.
    const QStringView unit = i > 1 ? rest.sliced(i - 1, rest.size() - i) : rest;

    if (showsOverload(number) || showsOverload(unit)) {
        values[1] = 5.0;
        return;
    }
    values[1] = 0;
    values[0] = valueOf(number, unit);
}

void ParseVC350(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 2)
        return;
    const QString text = textOf(telegram);
    // Looked for before the length and character tests, so a telegram those would refuse still
    // sets or clears the overrange channel.
    if (showsOverload(text)) {
        values[1] = 5.0;
        return;
    }
    values[1] = 0;
    const QChar mark = charAt(text, 11);
    if (text.size() <= 11 || (mark != u' ' && mark != u'z'))
        return;
    const QString number = field(text, 1, 8);
    const QString unit = field(text, 9, 11);
    // MeterNumber would accept the leading part of a garbled number, so a foreign character has to
    // be caught here for the old value to stay.
    for (QChar c : number)
        if (c != u'-' && c != u'.' && !isDigit(c))
            return;
    // Blanks, ASCII letters and the meter's ohm (0xEA) and degree (0xF8) signs.
    for (QChar c : unit) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (u != ' ' && !letter && u != 0xEA && u != 0xF8)
            return;
    }
    values[0] = valueOf(number, unit);
}

void ParseVC6x5(QByteArrayView telegram, std::span<double> values)
{
    if (values.empty())
        return;
    const QString text = textOf(telegram);
    const qsizetype p = positionOf(text, u'\r');
    const qsizetype n = p - 1;
    // Refuses a text without a carriage return (p = 0), an empty line (p = 1) and a line of more
    // than 14 characters.
    if (p <= 1 || n > 14)
        return;
    const QStringView line = QStringView(text).first(n);
    // The last digit of the line parts number from unit. In "DC+ 1.234 mV" d is 9, so the number
    // field is "+ 1.234" and the unit "mV".
    qsizetype d = n;
    while (d >= 1 && !isDigit(line[d - 1]))
        --d;
    QString number = field(line, 3, d);
    // Blanks between sign and digits must go, as MeterNumber would find no digit behind the sign
    // and give 0.
    number.remove(u' ');
    if (const qsizetype plus = number.indexOf(u'+'); plus >= 0)
        number[plus] = u' ';
    values[0] = valueOf(number, field(line, d + 1, n));
}

void ParseGDM70x(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 2)
        return;
    const QString text = textOf(telegram);
    values[0] = valueOf(field(text, 3, 8), field(text, 9, 12));
    // The second value has the same layout as the first, 12 characters further on.
    values[1] = valueOf(field(text, 15, 20), field(text, 21, 24));
}

std::optional<QByteArray> TakeGDM70xTelegram(QByteArray& collected)
{
    const qsizetype last = collected.lastIndexOf('\x02');
    // The test last > 0 is needed because a start position of -1 makes lastIndexOf search from the
    // end again and find the same marker.
    const qsizetype before = last > 0 ? collected.lastIndexOf('\x02', last - 1) : -1;
    if (before < 0) {
        if (collected.size() > kGDM70xBufferLimit)
            collected.remove(0, collected.size() - kGDM70xBufferLimit);
        return std::nullopt;
    }
    // The newest telegram enclosed by two markers is taken and anything older is dropped. The
    // closing marker stays in collected, because it opens the next telegram.
    QByteArray telegram = collected.sliced(before + 1, last - before - 1);
    collected = collected.sliced(last, std::min(collected.size() - last, kGDM70xBufferLimit));
    return telegram;
}

void ParseSartorius(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 2)
        return;
    const QString line = textOf(telegram.first(std::min<qsizetype>(telegram.size(), 13)));
    const Extended number = MeterNumber(field(line, 3, 10));
    // The sign stands apart from the digits in character 1, so MeterNumber does not see it and it
    // is applied here.
    values[0] = ChannelValue(charAt(line, 1) == u'-' ? -number : number, 1);
    values[1] = field(line, 12, 13).isEmpty() ? 0 : 5.0;
}

void ParseHygrometer8711(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 2)
        return;
    const QString text = textOf(telegram);
    const QStringView humidity = TelegramChars(text, 8, 15);
    const qsizetype percent = positionOf(humidity, u'%');
    // Without a percent sign neither channel changes, whereas a missing C or F further down leaves
    // the new humidity in place.
    if (percent == 0)
        return;
    // Positions count within the cut-out part: for " 45.6%" percent is 6 and characters 2 to 5
    // give "45.6".
    values[0] = valueOf(field(humidity, 2, percent - 1));

    const QStringView temperature = TelegramChars(text, 1, 9);
    qsizetype p = positionOf(temperature, u'C');
    if (p == 0)
        p = positionOf(temperature, u'F');
    if (p == 0)
        return;
    values[1] = valueOf(field(temperature, 2, p - 1));
}

void ParseAnemometer8903(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 2)
        return;
    const QString text = textOf(telegram);
    values[0] = valueOf(MeterExtractNumber(TelegramChars(text, 9, 16)));
    const QStringView second = TelegramChars(text, 1, 7);
    values[1] = valueOf(MeterExtractNumber(second), field(second, 7, 7));
}

void ParseThermometer8851(QByteArrayView telegram, std::span<double> values)
{
    static constexpr qsizetype fields[2][2] = {{1, 9}, {10, 27}};
    const QString text = textOf(telegram);
    for (size_t k = 0; k < std::min<size_t>(values.size(), 2); ++k) {
        const QStringView f = TelegramChars(text, fields[k][0], fields[k][1]);
        // The first part without a C or F ends the reading, so a bad first part also keeps the
        // second channel from changing.
        if (!f.contains(u'C') && !f.contains(u'F'))
            return;
        values[k] = valueOf(MeterExtractNumber(f).left(8));
    }
}

void ParseManometer82xxx(QByteArrayView telegram, std::span<double> values)
{
    if (values.empty())
        return;
    // The temporary text lives until the end of this statement, so the view stays valid only
    // within it.
    values[0] = valueOf(MeterExtractNumber(QStringView(textOf(telegram))).left(8));
}

void ParseLX1108(QByteArrayView telegram, std::span<double> values)
{
    if (values.size() < 4 || telegram.size() != 16)
        return;
    const QString text = textOf(telegram);
    QString digits = TelegramChars(text, 12, 15).toString();
    // The underrange mark is tested first; its field reads "0000", so an
    // overrange mark beside it no longer counts.
    const bool under = digits.contains(QChar(0x19));
    // Four zeros replace the mark so that toInt succeeds; otherwise the telegram would be dropped
    // and the mark never reach its channel.
    if (under)
        digits = QStringLiteral("0000");
    const bool over = digits.contains(QChar(0x18));
    if (over)
        digits = QStringLiteral("0000");

    Extended scale = 0;
    switch (charAt(text, 7).unicode()) {
    case '0': scale = 1; break;
    case '1': scale = 0.1L; break;
    case '2': scale = 0.01L; break;
    case '3': scale = 0.001L; break;
    case '7': scale = 10; break;
    case '8': scale = 100; break;
    default: return;  // a scale the meter does not send: the telegram is dropped
    }
    bool isInteger = false;
    const int n = digits.toInt(&isInteger, 10);
    if (!isInteger)
        return;

    // Nothing is written until both scale and digits are accepted, so the four channels change
    // together. The digits "1234" with the scale character '2' give 12.34.
    values[0] = ChannelValue(n, scale);
    values[1] = over ? 5.0 : 0;
    values[2] = under ? 5.0 : 0;
    values[3] = charAt(text, 5) == u'5' ? 5.0 : 0;
}

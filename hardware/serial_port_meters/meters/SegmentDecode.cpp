/*
 * Turns the display telegrams of several meters into channel values. Telegrams of segment bits
 * pass through segmentPattern and a digit table into a value text, while nibble and packed-decimal
 * telegrams build that text with nibbleChar; reading then makes a number of the text and its unit.
 * ParseDT4000ZC goes without a text and works out number and factor itself. An overload travels as
 * the text O.L, which MeterNumber reads as 0. The Parse functions test the length before they
 * decode, so a refused telegram leaves the channels alone. What must last between calls lives in
 * the caller's THC608Frames or byte array.
 */
#include "hardware/serial_port_meters/meters/SegmentDecode.h"

#include "hardware/serial_port_meters/meters/Multimeter.h"
#include "hardware/serial_port_meters/meters/TelegramText.h"

#include <array>
#include <optional>

namespace {

// Byte i of the telegram, 0 beyond its end.
quint8 byteAt(QByteArrayView telegram, qsizetype i)
{
    return i >= 0 && i < telegram.size() ? quint8(telegram[i]) : 0;
}

using TSegmentBits = std::array<int, 7>;  // bits of segments a..g

// Segment a lands in bit 0 and g in bit 6 wherever they sit in the telegram, so one digit table
// fits different layouts: b and c alone give 0x02 | 0x04 = 0x06, the pattern of 1.
int segmentPattern(QByteArrayView telegram, const TSegmentBits& bits)
{
    int pattern = 0;
    for (int s = 0; s < 7; ++s)
        if (SegmentBit(telegram, bits[size_t(s)]))
            pattern |= 1 << s;
    return pattern;
}

// The digit of a pattern, or 0 when it is none.
QChar standardDigit(int pattern)
{
    switch (pattern) {
    case 0x3F: return u'0';
    case 0x06: return u'1';
    case 0x5B: return u'2';
    case 0x4F: return u'3';
    case 0x66: return u'4';
    case 0x6D: return u'5';
    case 0x7D: return u'6';
    case 0x07: return u'7';
    case 0x7F: return u'8';
    case 0x6F: return u'9';
    default: return QChar();
    }
}

// The VC 608 lights 0 also with no segment and 7 with segments b, c, d, f.
QChar hc608Digit(int pattern)
{
    switch (pattern) {
    case 0x00: return u'0';
    case 0x2E: return u'7';
    // Refused here because the default branch would hand 0x07 to standardDigit and get a 7.
    case 0x07: return QChar();
    default: return standardDigit(pattern);
    }
}

struct TSegmentDigit {
    int PointBit;  // the decimal point before the digit; 0: none
    TSegmentBits Segments;
};

// The value text of a segment display: the sign, then each digit with the
// point before it; none when a digit is no digit.
template <typename DigitOf>
std::optional<QString> segmentText(QByteArrayView telegram, int signBit, std::span<const TSegmentDigit> digits, DigitOf digitOf)
{
    QString text = SegmentBit(telegram, signBit) ? QStringLiteral("-") : QString();
    for (const TSegmentDigit& digit : digits) {
        // The point goes in front of its own digit: 1, 2, 3, 4 with only the second digit's point
        // bit set give "1.234".
        if (digit.PointBit != 0 && SegmentBit(telegram, digit.PointBit))
            text += u'.';
        const QChar c = digitOf(segmentPattern(telegram, digit.Segments));
        if (c.isNull())
            return std::nullopt;
        text += c;
    }
    return text;
}

struct TFlagText {
    int Bit;
    const char16_t* Text;
};

// The prefix of the last set bit of the list.
QString lastPrefix(QByteArrayView telegram, std::span<const TFlagText> prefixes)
{
    // Prefixes replace each other instead of adding up, so the order of the table is its priority:
    // with the bits of both u and m set, the VC 8x0 table gives m.
    QString prefix;
    for (const TFlagText& p : prefixes)
        if (SegmentBit(telegram, p.Bit))
            prefix = QString::fromUtf16(p.Text);
    return prefix;
}

// The units of every set bit of the list, in its order.
QString allUnits(QByteArrayView telegram, std::span<const TFlagText> units)
{
    QString unit;
    for (const TFlagText& u : units)
        if (SegmentBit(telegram, u.Bit))
            unit += QString::fromUtf16(u.Text);
    return unit;
}

TMeterReading reading(QString valueText, QString unitText)
{
    // Must be worked out before the texts are moved into the result, since a moved-from QString
    // has no dependable content.
    const double value = ChannelValue(MeterNumber(valueText), MeterUnitFactor(unitText));
    return {std::move(valueText), std::move(unitText), value};
}

// The mask lets callers pass a whole byte to get its low nibble. Nibbles above 9 give the
// characters ':' to '?', at which MeterNumber stops reading.
QChar nibbleChar(int nibble) { return QChar(u'0' + (nibble & 0x0F)); }

} // namespace

bool SegmentBit(QByteArrayView telegram, int n)
{
    // Without this test n = 0 would lead to a shift by -1, which C++ leaves undefined.
    if (n < 1)
        return false;
    // Bit 13, for example, is in byte 12 / 8 = 1 under the mask 0x80 >> 4 = 0x08.
    return (byteAt(telegram, (n - 1) / 8) & (0x80 >> ((n - 1) % 8))) != 0;
}

TMeterReading DecodeVC8x0(QByteArrayView telegram)
{
    static constexpr TSegmentDigit digits[] = {
        {0, {16, 24, 22, 21, 14, 15, 23}},
        {29, {32, 40, 38, 37, 30, 31, 39}},
        {45, {48, 56, 54, 53, 46, 47, 55}},
        {61, {64, 72, 70, 69, 62, 63, 71}},
    };
    static constexpr TFlagText prefixes[] = {{77, u"u"}, {85, u"m"}, {79, u"K"}, {87, u"M"}, {78, u"n"}};
    static constexpr TFlagText units[] = {{101, u"A"}, {102, u"V"}, {103, u"Hz"}, {94, u"Ohm"}, {93, u"F"}};

    const std::optional<QString> digitText = segmentText(telegram, 13, digits, standardDigit);
    // A value without a minus sign gets a blank in its place, so the digits keep their column;
    // MeterNumber skips that blank.
    QString text = !digitText ? QStringLiteral(" O.L") : digitText->startsWith(u'-') ? *digitText : u' ' + *digitText;
    QString unit = lastPrefix(telegram, prefixes) + allUnits(telegram, units);
    if (SegmentBit(telegram, 86))
        unit = QStringLiteral("%");
    // Tested last, so °C replaces whatever the unit bits gave, a "%" or a prefix included.
    if (byteAt(telegram, 13) == 0xE1)
        unit = QStringLiteral("°C");
    return reading(std::move(text), std::move(unit));
}

TMeterReading DecodeVC9x0(QByteArrayView telegram)
{
    const int f = byteAt(telegram, 6) & 0x0F;
    const int r = byteAt(telegram, 5) & 0x0F;

    QString text;
    for (int i = 0; i < 4; ++i)
        text += nibbleChar(byteAt(telegram, i));
    if (f != 4 && f != 10)
        text += nibbleChar(byteAt(telegram, 4));

    // The number of digits in front of the decimal point, r itself unless the function says
    // otherwise. In the tables of functions 4 and 5 entry 0 holds r, so a range beyond the table
    // falls back to it. With f = 4, r = 2 and the digits 1234, point is 1 and the text "1.234";
    // the prefix chosen below is then k.
    int point = r;
    switch (f) {
    case 3: point = r + 3; break;
    case 4: point = std::array{r, 3, 1, 2, 3, 1, 2}[size_t(r <= 6 ? r : 0)]; break;
    case 5: point = std::array{r, 2, 3, 1, 2, 3, 1, 2}[size_t(r <= 7 ? r : 0)]; break;
    case 6:
    case 13:
    case 14: point = 4; break;
    case 7: point = r == 0 ? 3 : r == 1 ? 4 : r; break;
    case 8: point = r == 0 ? 2 : r == 1 ? 3 : r; break;
    case 9: point = 2; break;
    case 10: point = 3; break;
    case 11: point = 1; break;
    case 12: point = r <= 7 ? std::array{2, 3, 1, 2, 3, 1, 2, 3}[size_t(r)] : r; break;
    default: break;
    }
    // point can exceed the text because r goes up to 15, and QString::insert would pad the gap
    // with blanks. The point has to go in before the sign character, as it counts digits only.
    text.insert(std::min<qsizetype>(point, text.size()), u'.');
    text.prepend((byteAt(telegram, 8) & 0x04) != 0 ? u'-' : u' ');
    // Comes after the digits, point and sign, so it replaces all three; the unit is still set
    // below.
    if ((byteAt(telegram, 1) & 0x0F) == 0x0A)
        text = QStringLiteral(" O.L");

    QString unit;
    switch (f) {
    case 1: case 2: case 3: case 11: unit = QStringLiteral("V"); break;
    case 4: case 10: unit = QStringLiteral("Ohm"); break;
    case 5: unit = QStringLiteral("F"); break;
    case 6: unit = QStringLiteral("°C"); break;
    case 7: case 8: case 9: unit = QStringLiteral("A"); break;
    case 12: unit = QStringLiteral("Hz"); break;
    case 13: unit = QStringLiteral("°F"); break;
    case 14: unit = QStringLiteral("W"); break;
    case 15: unit = QStringLiteral("%"); break;
    default: break;
    }
    // The prefix depends on f and r just as the point does, so the two belong together: changing
    // one without the other shifts the value by powers of ten.
    QString prefix;
    if (f == 3 || f == 8)
        prefix = QStringLiteral("m");
    else if (f == 4)
        prefix = r >= 2 && r <= 4 ? QStringLiteral("k") : r == 5 || r == 6 ? QStringLiteral("M") : QString();
    else if (f == 5)
        prefix = r == 1 || r == 2 ? QStringLiteral("n") : r >= 3 && r <= 5 ? QStringLiteral("u") : r == 6 || r == 7 ? QStringLiteral("m") : QString();
    else if (f == 7)
        prefix = QStringLiteral("u");
    else if (f == 12)
        prefix = r >= 2 && r <= 4 ? QStringLiteral("k") : r >= 5 && r <= 7 ? QStringLiteral("M") : QString();
    return reading(std::move(text), prefix + unit);
}

void ParseVC8x0(QByteArrayView telegram, std::span<double> values)
{
    const quint8 marker = byteAt(telegram, 13);
    // A telegram refused here keeps the channel's earlier value, whereas an accepted one that
    // shows no number sets it to 0 by way of " O.L".
    if (values.empty() || telegram.size() <= 13 || (marker != 0xE8 && marker != 0xE1))
        return;
    values[0] = DecodeVC8x0(telegram).Value;
}

void ParseVC9x0(QByteArrayView telegram, std::span<double> values)
{
    if (values.empty() || telegram.size() <= 8)
        return;
    values[0] = DecodeVC9x0(telegram).Value;
}

void ResyncDT4000ZC(QByteArray& collected)
{
    qsizetype drop = 0;
    // Stops with one byte left, which stays unchecked until a later call finds more behind it:
    // high nibbles 5, 6, 1, 2 drop two bytes, but 5, 6 alone drop one.
    while (collected.size() - drop >= 2 && (quint8(collected[drop]) >> 4) != 1)
        ++drop;
    collected.remove(0, drop);
}

void ParseDT4000ZC(QByteArrayView telegram, std::span<double> values)
{
    if (values.empty() || telegram.size() < 14)
        return;
    // Bytes B1..B14.
    const auto b = [&](int n) { return byteAt(telegram, n - 1); };
    int number = 0;
    for (int k = 1; k <= 4; ++k) {
        // Four bits of the odd byte and three of the even byte before it form the code; the mask
        // cuts off the odd byte's high nibble. A low nibble of 5 in B3 and low bits 0 in B2 give 5
        // * 8 = 0x28, the digit 1. Bit 0x08 of the even byte stays out because it carries the sign
        // or a decimal point.
        const int code = ((b(2 * k + 1) * 8) & 0x7F) | (b(2 * k) & 7);
        int digit = 0;
        switch (code) {
        case 0x28: digit = 1; break;
        case 0x29: digit = 7; break;
        case 0x3A: digit = 4; break;
        case 0x5D: digit = 2; break;
        case 0x73: digit = 5; break;
        case 0x77: digit = 6; break;
        case 0x79: digit = 3; break;
        case 0x7B: digit = 9; break;
        case 0x7F: digit = 8; break;
        // A code not listed counts as the digit 0 and does not reject the telegram.
        default: break;
        }
        number = number * 10 + digit;
    }
    // The first point bit found decides, B4 before B6 before B8, so the digits 1234 become 1.234,
    // 12.34 or 123.4.
    Extended value = number;
    if (b(4) & 0x08)
        value /= 1000;
    else if (b(6) & 0x08)
        value /= 100;
    else if (b(8) & 0x08)
        value /= 10;
    if (b(2) & 0x08)
        value = -value;

    // These tests are independent, so with several bits set the last in this order wins: 0x08 and
    // 0x04 together in B10 end as 1e-9.
    Extended factor = 1;
    if (b(11) & 0x02)
        factor = 1e6L;
    if (b(10) & 0x02)
        factor = 1e3L;
    if (b(11) & 0x08)
        factor = 1e-3L;
    if (b(10) & 0x08)
        factor = 1e-6L;
    if (b(10) & 0x04)
        factor = 1e-9L;
    values[0] = ChannelValue(value, factor);
}

void ParseHC608(QByteArrayView telegram, std::span<double> values)
{
    static constexpr TSegmentDigit digits[] = {
        {0, {117, 128, 126, 120, 118, 119, 127}},
        {125, {133, 144, 142, 136, 134, 135, 143}},
        {141, {157, 168, 166, 160, 158, 159, 167}},
        {165, {213, 232, 230, 216, 214, 215, 231}},
        {229, {237, 248, 246, 240, 238, 239, 247}},
    };
    static constexpr TFlagText prefixes[] = {{279, u"u"}, {278, u"m"}, {272, u"K"}, {280, u"M"}, {277, u"n"}};
    static constexpr TFlagText units[] = {{262, u"A"}, {271, u"V"}, {255, u"Hz"}, {263, u"Ohm"},
                                          {261, u"F"}, {270, u"S"}, {269, u"°C"}, {254, u"°F"}};
    // The bit numbers above include the zero byte that FeedHC608 puts in front. A bare 48-byte
    // telegram is refused because each segment would be read eight bits off.
    if (values.empty() || telegram.size() != 49)
        return;
    values[0] = reading(segmentText(telegram, 110, digits, hc608Digit).value_or(QStringLiteral(" O.L")),
                        lastPrefix(telegram, prefixes) + allUnits(telegram, units)).Value;
}

QList<QByteArray> FeedHC608(THC608Frames& frames, QByteArrayView chunk)
{
    constexpr int n = THC608Frames::kSent;
    QByteArray& pending = frames.Pending;
    pending += chunk;
    const bool readEnds = chunk.endsWith(']');
    // Counts the telegrams back from the end of this read, so the bytes in
    // front of the first whole one are dropped.
    bool fromReadEnd = false;
    const auto countFromReadEnd = [&] {
        // Pending ends at a telegram end here, so the remainder is the partial telegram in front:
        // 58 bytes lose 10 and leave one telegram, while 40 bytes are all dropped and the next
        // read starts a new one.
        pending.remove(0, pending.size() % n);
        frames.Counted = fromReadEnd = true;
    };
    if (!frames.Counted) {
        if (!readEnds) {
            // A telegram whose end is still to come has at most 47 bytes so far, so older bytes
            // are of no use.
            pending = pending.right(n - 1);
            return {};
        }
        countFromReadEnd();
    }
    QList<QByteArray> ended;
    // Each pass takes 48 bytes off the front, returns, or recounts. A recount sets fromReadEnd and
    // so happens at most once in a call, which is why the loop ends.
    while (pending.size() >= n) {
        if (pending.at(n - 1) == ']') {
            ended << QByteArray(1, '\0') + pending.first(n);
        } else if (!fromReadEnd) {
            // The count is lost: a byte came or went.
            if (!readEnds) {
                // The telegrams taken before the count was lost are still returned, and the kept
                // tail lets a later read that ends in "]" complete the one under way.
                frames.Counted = false;
                pending = pending.right(n - 1);
                return ended;
            }
            countFromReadEnd();
            continue;
        }
        // A whole telegram, or bytes without a telegram end in front of the
        // telegrams counted from the read's end.
        pending.remove(0, n);
    }
    return ended;
}

namespace {

// A packed-decimal value of the MS-1280: digits D3..D0 from two bytes, the
// sign flag 0x10 and the point position in the low nibble of the flag byte.
QString ms1280Digits(quint8 flags, quint8 high, quint8 low)
{
    QString text = (flags & 0x10) ? QStringLiteral("-") : QString();
    // Codes 8, 4 and 2 put the point after the first, second and third digit; with another code
    // there is none. Flags 0x14 with the bytes 0x12 and 0x34 give "-12.34".
    const int point = flags & 0x0F;
    text += nibbleChar(high >> 4);
    if (point == 8)
        text += u'.';
    text += nibbleChar(high);
    if (point == 4)
        text += u'.';
    text += nibbleChar(low >> 4);
    if (point == 2)
        text += u'.';
    text += nibbleChar(low);
    return text;
}

// The fixed values of the 0xB0 mode by B4; empty for a code not listed.
QString ms1280Fixed(quint8 code)
{
    static constexpr const char* texts[] = {"1", "5", "10", "50", "60", "100", "400",
                                            "500", "1000", "2000", "4000", "5000", "10000"};
    // A listed code has two equal nibbles that count from 1: 0x33 gives index 2 and "10", 0xDD
    // index 12 and "10000". 0x00 gives index -1 and is refused.
    const int index = (code >> 4) - 1;
    if ((code >> 4) != (code & 0x0F) || index < 0 || index >= int(std::size(texts)))
        return {};
    return QString::fromLatin1(texts[index]);
}

// The units of channel 1 (table A) and channel 2 (table B) by B1.
std::pair<QString, QString> ms1280Units(quint8 code)
{
    const auto both = [](const char16_t* a, const char16_t* b) {
        return std::pair{QString::fromUtf16(a), QString::fromUtf16(b)};
    };
    switch (code) {
    case 0x00: return both(u"mV", u"mV");
    case 0x01: return both(u"V", u"V");
    case 0x11: return both(u"V", u"KHz");
    case 0x20: return both(u"Ohm", u"Ohm");
    case 0x21: return both(u"KOhm", u"KOhm");
    case 0x22: return both(u"MOhm", u"MOhm");
    case 0x30: return both(u"uA", u"uA");
    case 0x41: return both(u"mA", u"mA");
    case 0x60: return both(u"uA", u"KHz");
    case 0x71: return both(u"mA", u"KHz");
    case 0x90:
    case 0x91: return both(u"MHz", u"V");
    case 0x92:
    case 0x93:
    case 0x94: return both(u"KHz", u"V");
    case 0xA0: return both(u"nF", u"nF");
    case 0xB0: return both(u"Hz", u"V");
    case 0xE1: return both(u"mV", u"");
    case 0xE3: return both(u"°C", u"°F");
    default: return {};
    }
}

} // namespace

TMS1280Telegram ParseMS1280(QByteArrayView telegram, std::span<double> values)
{
    // Tested before the number of channels, so an overlong telegram is answered with TooLong even
    // when values is too small.
    if (telegram.size() > 9)
        return TMS1280Telegram::TooLong;
    if (telegram.size() != 9 || values.size() < 3)
        return TMS1280Telegram::Ignored;
    const auto b = [&](int i) { return byteAt(telegram, i); };
    const auto [unit1, unit2] = ms1280Units(b(1));

    // The overload flag is tested before the mode and so wins in the fixed-value mode too. The
    // mask for that mode checks three bits, so codes such as 0xB1 or 0xF0 select it as well.
    QString text1;
    if (b(2) & 0x20)
        text1 = QStringLiteral("O.L");
    else if ((b(1) & 0xB0) == 0xB0)
        text1 = ms1280Fixed(b(4));
    else
        text1 = ms1280Digits(b(2), b(3), b(4));
    // A fixed-value code that is not listed leaves channel 1 as it was.
    if (!text1.isEmpty()) {
        // On overload values[2] goes to 5.0 and channel 1 keeps its last value; the limit 2.5 lies
        // midway between the two states.
        values[2] = text1.contains(QLatin1String("O.L")) ? 5.0 : 0;
        if (values[2] < 2.5)
            values[0] = reading(text1, unit1).Value;
    }

    const QString text2 = (b(5) & 0x20) ? QStringLiteral("O.L") : ms1280Digits(b(5), b(6), b(7));
    // An overload of channel 2 leaves values[1] as it was and does not show in values[2], which
    // follows channel 1 alone.
    if (!text2.contains(QLatin1String("O.L")))
        values[1] = reading(text2, unit2).Value;
    return TMS1280Telegram::Decoded;
}

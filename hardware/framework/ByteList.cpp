#include "hardware/framework/ByteList.h"

#include "core/IntelHexReader.h"

namespace {

constexpr int kMaxBytes = 255;

int hexDigit(QChar c)
{
    return c.unicode() < 0x80 ? HexDigitValue(char(c.unicode())) : -1;
}

// The end of the item that begins at from: the next blank or the end.
qsizetype itemEnd(const QString& text, qsizetype from)
{
    const qsizetype blank = text.indexOf(u' ', from);
    return blank < 0 ? text.size() : blank;
}

// One character of a quoted part as a byte: its Latin-1 code, '?' beyond.
std::uint8_t charByte(QChar c)
{
    return c.unicode() < 256 ? std::uint8_t(c.unicode()) : std::uint8_t('?');
}

} // namespace

std::uint8_t HexItemToByte(const QString& item)
{
    int value = 0;
    int digits = 0;
    for (const QChar c : item) {
        const int d = hexDigit(c);
        if (d < 0)
            continue;
        value = value * 16 + d;
        if (++digits == 2)
            break;
    }
    return std::uint8_t(value);
}

std::uint8_t DecItemToByte(const QString& item)
{
    // Only the digits count; past three of them the value is above 255
    // whatever follows, unless they are leading zeros.
    int value = 0;
    bool any = false;
    for (const QChar c : item) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            continue;
        any = true;
        value = value * 10 + (u - '0');
        if (value > 255)
            return 0;
    }
    return any ? std::uint8_t(value) : 0;
}

int ParseByteList(const QString& text, TByteListBuffer& buffer)
{
    int n = 0;
    const auto append = [&](std::uint8_t b) {
        if (n < kMaxBytes)
            buffer[std::size_t(n++)] = b;
    };
    qsizetype pos = 0;
    while (pos < text.size() && n < kMaxBytes) {
        const QChar c = text.at(pos);
        if (c == u' ') {
            ++pos;
        } else if (c == u'"') {
            ++pos;
            while (pos < text.size() && text.at(pos) != u'"')
                append(charByte(text.at(pos++)));
            ++pos; // the closing quote, or past the end
        } else if (c == u'$') {
            const qsizetype end = itemEnd(text, pos + 1);
            append(HexItemToByte(text.mid(pos + 1, end - pos - 1)));
            pos = end;
        } else {
            const qsizetype end = itemEnd(text, pos);
            append(DecItemToByte(text.mid(pos, end - pos)));
            pos = end;
        }
    }
    buffer[std::size_t(n)] = 0;
    return n;
}

QString ByteListPreview(const QString& text)
{
    TByteListBuffer bytes{};
    const int count = ParseByteList(text, bytes);
    QString line;
    line.reserve(count * 3);
    for (int i = 0; i < count && line.size() + 3 <= kMaxBytePreview; ++i)
        line += QStringLiteral(" %1").arg(bytes[std::size_t(i)], 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

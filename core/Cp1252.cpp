/*
 * Converts between code page 1252 and UTF-16 one unit at a time, using a table for 0x80..0x9F and
 * plain casts elsewhere.
 */
#include "core/Cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // The table index is the offset from 0x80: the euro sign 0x20AC stands at index 0 and gives
    // byte 0x80.
    for (int i = 0; i < 32; ++i)
        if (kHigh80[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QChar cp1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kHigh80[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = cp1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    // Works on UTF-16 units, so a character stored as a surrogate pair becomes two question marks.
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = encodeChar(text[i].unicode());
    return out;
}

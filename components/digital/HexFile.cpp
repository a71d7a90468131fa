#include "components/digital/HexFile.h"

#include "core/ComponentServices.h"
#include "core/Helpers.h"

#include <QFile>

#include <cstring>

namespace hexfile {

namespace {

// The value of an upper-case hexadecimal digit, -1 for any other character.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool HexReader::Feed(QByteArrayView text)
{
    for (const char c : text) {
        if (m_count >= m_size)
            return false;
        const int d = digitValue(c);
        if (d < 0) {
            m_pending = -1;
        } else if (m_pending < 0) {
            m_pending = d;
        } else {
            m_buffer[m_count++] = std::uint8_t(m_pending * 16 + d);
            m_pending = -1;
        }
    }
    return m_count < m_size;
}

int ParseHex(QByteArrayView text, std::uint8_t* buffer, int size)
{
    HexReader reader(buffer, size);
    reader.Feed(text);
    return reader.Count();
}

QByteArray FormatHex(const std::uint8_t* buffer, int size)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray text(qsizetype(size) * 4, Qt::Uninitialized);
    char* out = text.data();
    for (int i = 0; i < size; ++i) {
        *out++ = kDigits[buffer[i] >> 4];
        *out++ = kDigits[buffer[i] & 15];
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

std::optional<int> LoadHexFile(const QString& name, std::uint8_t* buffer, int size)
{
    if (name.isEmpty())
        return std::nullopt;
    QFile file(ResolveDataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::memset(buffer, 0, std::size_t(size));
    HexReader reader(buffer, size);
    // In pieces, so that a huge file is never held whole.
    while (!file.atEnd()) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty() || !reader.Feed(piece))
            break;
    }
    return reader.Count();
}

bool SaveHexFile(const QString& path, const std::uint8_t* buffer, int size)
{
    return FileSystem().WriteFile(path, FormatHex(buffer, size));
}

} // namespace hexfile

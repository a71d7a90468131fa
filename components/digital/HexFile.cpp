#include "components/digital/HexFile.h"

#include "core/ComponentServices.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/SystemErrors.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace hexfile {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The longest line an Intel HEX record takes: ":", 255 data bytes and five
// bytes of count, address, type and checksum, then white space and the
// line end.
constexpr qint64 kMaxRecordLine = 1 + 2 * (255 + 5) + 64;

// Reads Intel HEX lines, taken from nextLine until it gives none, into
// buffer[0 .. size), starting from its contents or from zeros; the buffer
// is changed only when the text is read.
template <class NextLine>
HexRead readIntelHex(NextLine nextLine, std::uint8_t* buffer, int size, bool fromZeros)
{
    std::vector<std::uint8_t> read = fromZeros ? std::vector<std::uint8_t>(std::size_t(size), 0)
                                               : std::vector<std::uint8_t>(buffer, buffer + size);
    IntelHexReader reader(read.data(), size);
    for (std::optional<QByteArrayView> line; (line = nextLine()) && reader.Line(*line);) {
    }
    reader.Finish();
    if (reader.Refusal().isEmpty())
        std::copy(read.begin(), read.end(), buffer);
    return {reader.Count(), reader.Refusal(), reader.LeftOut() > 0};
}

} // namespace

bool HexReader::Feed(QByteArrayView text)
{
    for (const char c : text) {
        if (m_leftOut)
            return false;
        const int d = HexDigitValue(c);
        if (d < 0) {
            m_pending = -1;
        } else if (m_pending < 0) {
            m_pending = d;
        } else if (m_count >= m_size) {
            // A pair beyond the buffer: the rest of the text is left out.
            m_leftOut = true;
        } else {
            m_buffer[m_count++] = std::uint8_t(m_pending * 16 + d);
            m_pending = -1;
        }
    }
    return !m_leftOut;
}

bool IsIntelHex(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    for (const char c : text) {
        if (!isBlank(c))
            return c == ':';
    }
    return false;
}

HexRead ParseHex(QByteArrayView text, std::uint8_t* buffer, int size)
{
    if (!IsIntelHex(text)) {
        HexReader reader(buffer, size);
        reader.Feed(text);
        return {reader.Count(), {}, reader.LeftOut()};
    }
    qsizetype start = 0;
    const auto nextLine = [&]() -> std::optional<QByteArrayView> {
        if (start >= text.size())
            return std::nullopt;
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        return line;
    };
    return readIntelHex(nextLine, buffer, size, false);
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

std::optional<int> LoadHexFile(const QString& name, std::uint8_t* buffer, int size, QString* refusal,
                               QString* unreadable, bool* leftOut)
{
    if (leftOut)
        *leftOut = false;
    if (refusal)
        refusal->clear();
    if (unreadable)
        unreadable->clear();
    if (name.isEmpty())
        return std::nullopt;
    const QString path = ResolveDataFile(name);
    QFile file(path);
    const auto cannotRead = [&]() -> std::optional<int> {
        if (unreadable)
            *unreadable = FileErrorText(errno, path, QIODevice::ReadOnly);
        return std::nullopt;
    };
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead();
    // Read into a copy, which replaces the buffer only when the whole file
    // was read: a file that fails half way leaves the buffer as it was.
    std::vector<std::uint8_t> read(std::size_t(size), 0);
    int count = 0;
    // In pieces or lines, so that a huge file is never held whole.
    const QByteArray first = file.read(64 * 1024);
    if (IsIntelHex(first)) {
        file.seek(0);
        QByteArray line;
        const auto nextLine = [&]() -> std::optional<QByteArrayView> {
            if (file.atEnd())
                return std::nullopt;
            line = file.readLine(kMaxRecordLine);
            if (!line.endsWith('\n') && !file.atEnd())
                line = ":";  // longer than any record: refused as none
            return QByteArrayView(line);
        };
        const HexRead hex = readIntelHex(nextLine, read.data(), size, true);
        if (file.error() != QFileDevice::NoError)
            return cannotRead();
        if (!hex.Refusal.isEmpty()) {
            if (refusal)
                *refusal = hex.Refusal;
            return std::nullopt;
        }
        count = hex.Count;
        if (leftOut)
            *leftOut = hex.LeftOut;
    } else {
        HexReader reader(read.data(), size);
        for (QByteArray piece = first; !piece.isEmpty() && reader.Feed(piece);)
            piece = file.read(64 * 1024);
        if (file.error() != QFileDevice::NoError)
            return cannotRead();
        count = reader.Count();
        if (leftOut)
            *leftOut = reader.LeftOut();
    }
    std::copy(read.begin(), read.end(), buffer);
    return count;
}

bool SaveHexFile(const QString& path, const std::uint8_t* buffer, int size, QString* reason)
{
    return FileSystem().WriteFile(path, FormatHex(buffer, size), reason);
}

} // namespace hexfile

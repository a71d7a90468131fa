#include "components/digital/HexFile.h"

#include "core/ComponentServices.h"
#include "core/Globals.h"
#include "core/Helpers.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace hexfile {

namespace {

// The value of a hexadecimal digit of either case, -1 for any other
// character.
int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The longest line an Intel HEX record takes: ":", 255 data bytes and five
// bytes of count, address, type and checksum, then white space and the
// line end.
constexpr qint64 kMaxRecordLine = 1 + 2 * (255 + 5) + 64;

enum RecordType { Data = 0, EndOfFile = 1, SegmentAddress = 2, StartSegment = 3, LinearAddress = 4, StartLinear = 5 };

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
    return {reader.Count(), reader.Refusal()};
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

bool IntelHexReader::refuse(const QString& why)
{
    m_refusal = why;
    return false;
}

bool IntelHexReader::Line(QByteArrayView line)
{
    if (m_ended || !m_refusal.isEmpty())
        return false;
    ++m_line;
    line = line.trimmed();
    if (line.isEmpty())
        return true;
    const auto noRecord = [this] {
        return refuse(Lang3("Zeile %1 ist kein Intel-HEX-Datensatz", "line %1 is no Intel HEX record",
                            "la ligne %1 n'est pas un enregistrement Intel HEX")
                          .arg(m_line));
    };
    if (line.front() != ':' || line.size() % 2 != 1 || line.size() < 11)
        return noRecord();
    std::vector<std::uint8_t> record;
    record.reserve(std::size_t(line.size() / 2));
    int sum = 0;
    for (qsizetype i = 1; i < line.size(); i += 2) {
        const int high = digitValue(line[i]), low = digitValue(line[i + 1]);
        if (high < 0 || low < 0)
            return noRecord();
        record.push_back(std::uint8_t(high * 16 + low));
        sum += record.back();
    }
    const int count = record[0];
    if (record.size() != std::size_t(count) + 5)
        return noRecord();
    if (sum % 256 != 0)
        return refuse(Lang3("Prüfsumme in Zeile %1 falsch", "wrong checksum in line %1",
                            "somme de contrôle incorrecte à la ligne %1")
                          .arg(m_line));
    const std::uint32_t address = std::uint32_t(record[1]) << 8 | record[2];
    const std::uint8_t* data = record.data() + 4;
    const int type = record[3];
    const auto upper = [&] { return std::uint32_t(data[0]) << 8 | data[1]; };
    switch (type) {
    case Data:
        for (int i = 0; i < count; ++i) {
            const std::uint64_t at = std::uint64_t(m_base) + address + std::uint32_t(i);
            if (at < std::uint64_t(m_size)) {
                m_buffer[at] = data[i];
                ++m_count;
            }
        }
        return true;
    case EndOfFile: m_ended = true; return false;
    case SegmentAddress:
    case LinearAddress:
        if (count != 2)
            return noRecord();
        m_base = type == SegmentAddress ? upper() << 4 : upper() << 16;
        return true;
    case StartSegment:
    case StartLinear: return true;
    default:
        return refuse(Lang3("unbekannter Datensatztyp %2 in Zeile %1", "unknown record type %2 in line %1",
                            "type d'enregistrement %2 inconnu à la ligne %1")
                          .arg(m_line)
                          .arg(type, 2, 16, QLatin1Char('0')));
    }
}

void IntelHexReader::Finish()
{
    if (!m_ended && m_refusal.isEmpty())
        refuse(Lang3("der Endedatensatz fehlt", "the end record is missing", "l'enregistrement de fin manque"));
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
        return {reader.Count(), {}};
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

std::optional<int> LoadHexFile(const QString& name, std::uint8_t* buffer, int size, QString* refusal)
{
    if (refusal)
        refusal->clear();
    if (name.isEmpty())
        return std::nullopt;
    QFile file(ResolveDataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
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
        const HexRead read = readIntelHex(nextLine, buffer, size, true);
        if (read.Refusal.isEmpty())
            return read.Count;
        if (refusal)
            *refusal = read.Refusal;
        return std::nullopt;
    }
    std::memset(buffer, 0, std::size_t(size));
    HexReader reader(buffer, size);
    for (QByteArray piece = first; !piece.isEmpty() && reader.Feed(piece);)
        piece = file.read(64 * 1024);
    return reader.Count();
}

bool SaveHexFile(const QString& path, const std::uint8_t* buffer, int size)
{
    return FileSystem().WriteFile(path, FormatHex(buffer, size));
}

} // namespace hexfile

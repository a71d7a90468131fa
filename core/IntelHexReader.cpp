/*
 * Decodes Intel HEX text line by line into a byte buffer the caller provides. Line checks a
 * record's form and checksum before acting on it; an address record sets m_base, which the data
 * records after it add to their own addresses. The end record or a refusal closes the reader, and
 * later lines are turned away. Finish comes after the last line, because a missing end record
 * shows only then.
 */
#include "core/IntelHexReader.h"

#include "core/Globals.h"

#include <algorithm>
#include <vector>

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

namespace hexfile {

namespace {

enum RecordType { Data = 0, EndOfFile = 1, SegmentAddress = 2, StartSegment = 3, LinearAddress = 4, StartLinear = 5 };

}  // namespace

// Returns false so that a failing step can set the reason and leave Line in one statement.
bool IntelHexReader::refuse(const QString& why)
{
    m_refusal = why;
    return false;
}

bool IntelHexReader::Line(QByteArrayView line)
{
    if (m_ended || !m_refusal.isEmpty())
        return false;
    // Blank lines are counted too, so the number in a message matches the text.
    ++m_line;
    line = line.trimmed();
    if (line.isEmpty())
        return true;
    const auto noRecord = [this] {
        return refuse(Lang3("Zeile %1 ist kein Intel-HEX-Datensatz", "line %1 is no Intel HEX record",
                            "la ligne %1 n'est pas un enregistrement Intel HEX")
                          .arg(m_line));
    };
    // A colon and byte pairs give an odd length; the shortest record has five bytes, so 1 + 2 * 5
    // = 11 characters.
    if (line.front() != ':' || line.size() % 2 != 1 || line.size() < 11)
        return noRecord();
    std::vector<std::uint8_t> record;
    record.reserve(std::size_t(line.size() / 2));
    int sum = 0;
    for (qsizetype i = 1; i < line.size(); i += 2) {
        const int high = HexDigitValue(line[i]), low = HexDigitValue(line[i + 1]);
        if (high < 0 || low < 0)
            return noRecord();
        record.push_back(std::uint8_t(high * 16 + low));
        sum += record.back();
    }
    const int count = record[0];
    // The five are count, two address bytes, type and checksum: a count of 16 needs 21 bytes. This
    // also keeps data[i] inside the record below.
    if (record.size() != std::size_t(count) + 5)
        return noRecord();
    // ":00000001FF" sums to 1 + 255 = 256 and passes.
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
            // In 32 bits, base FFFF0000 plus FFFF plus 1 would wrap to 0 and land in the buffer.
            const std::uint64_t at = std::uint64_t(m_base) + address + std::uint32_t(i);
            if (at < std::uint64_t(m_size)) {
                m_buffer[at] = data[i];
                ++m_count;
                m_end = std::max(m_end, int(at) + 1);
            } else if (m_outside == Outside::Refused) {
                return refuse(Lang3("Adresse außerhalb des Speichers in Zeile %1", "address outside the memory in line %1",
                                    "adresse hors de la mémoire à la ligne %1")
                                  .arg(m_line));
            } else {
                ++m_leftOut;
            }
        }
        return true;
    case EndOfFile: m_ended = true; return false;
    case SegmentAddress:
    case LinearAddress:
        if (count != 2)
            return noRecord();
        // Data bytes 12 34 give the base 12340 as a segment and 12340000 as a linear address
        // (hexadecimal).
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

}  // namespace hexfile

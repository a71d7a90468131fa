#pragma once
// The hex text files of the memories: one byte per line as two upper-case
// hexadecimal digits and CR LF, address 0 first, no header. Plain functions,
// so the editor, the automatic load at the start of a run and compiled
// programs share them without any widget.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace hexfile {

// Reads bytes from hex text into buffer[0 .. size): every two adjacent
// characters that are both "0".."9" or upper-case "A".."F" give one byte, in
// text order, and the scan goes on behind the pair; every other character
// (lower-case letters, blanks, line ends) is skipped, so a pair never spans
// two lines. Stops at the end of the text or when size bytes are read.
// Bytes behind the last one read are left as they are. Returns the count.
class HexReader {
public:
    HexReader(std::uint8_t* buffer, int size) : m_buffer(buffer), m_size(size) {}
    // Feeds the next piece of text (a file may come in several pieces; a
    // digit at the end of one piece pairs with a digit at the start of the
    // next). False once the buffer is full.
    bool Feed(QByteArrayView text);
    int Count() const { return m_count; }

private:
    std::uint8_t* m_buffer;
    int m_size;
    int m_count = 0;
    int m_pending = -1;  // value of an unpaired digit, -1 for none
};

int ParseHex(QByteArrayView text, std::uint8_t* buffer, int size);

// The text of buffer[0 .. size): one line "XX\r\n" per byte.
QByteArray FormatHex(const std::uint8_t* buffer, int size);

// Resolves name as every data file of a project (ResolveDataFile), sets
// buffer[0 .. size) to 0 and reads the file into it. nullopt when the file
// cannot be opened: the buffer is then left untouched.
std::optional<int> LoadHexFile(const QString& name, std::uint8_t* buffer, int size);

// Writes buffer[0 .. size) as hex text to path, whole or not at all
// (through the file service). False on failure.
bool SaveHexFile(const QString& path, const std::uint8_t* buffer, int size);

} // namespace hexfile

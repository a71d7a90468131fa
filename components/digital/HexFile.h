#pragma once
// The hex text files of the memories. Plain functions, so the editor, the
// automatic load at the start of a run and compiled programs share them
// without any widget.
//
// Written: one byte per line as two upper-case hexadecimal digits and
// CR LF, address 0 first, no header (a plain hex dump, as `xxd -r -p`
// reads it).
//
// Read: two kinds of text.
// - Intel HEX, known by ":" as its first character other than white space
//   (what `objcopy -O ihex` and most programmer tools write): each record
//   ":" count address type data checksum, with data records (00) at their
//   addresses, the end record (01), extended segment (02) and linear (04)
//   addresses, start addresses (03, 05) ignored. Bytes at addresses beyond
//   the memory are left out. A text that breaks the format (a line that is
//   no record, a wrong checksum, an unknown record type, no end record) is
//   refused as a whole: never half read or read as other bytes.
// - Any other text is a plain dump: every two adjacent hexadecimal digits
//   (either case: "0".."9", "A".."F", "a".."f") give one byte, in text
//   order, and the scan goes on behind the pair; every other character
//   (blanks, line ends, other letters) is skipped, so a pair never spans two
//   lines. `xxd -p`, `od -An -tx1` and `hexdump -ve '1/1 "%.2x"'` write such
//   dumps.

#include "core/IntelHexReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace hexfile {

// Reads a plain dump into buffer[0 .. size): pairs as above; stops at the
// end of the text or when size bytes are read. Bytes behind the last one
// read are left as they are.
class HexReader {
public:
    HexReader(std::uint8_t* buffer, int size) : m_buffer(buffer), m_size(size) {}
    // Feeds the next piece of text (a file may come in several pieces; a
    // digit at the end of one piece pairs with a digit at the start of the
    // next). False once the buffer is full and the text goes on with
    // another pair, which is left out.
    bool Feed(QByteArrayView text);
    int Count() const { return m_count; }
    // Whether the text holds more pairs than the buffer takes.
    bool LeftOut() const { return m_leftOut; }

private:
    std::uint8_t* m_buffer;
    int m_size;
    int m_count = 0;
    int m_pending = -1;  // value of an unpaired digit, -1 for none
    bool m_leftOut = false;
};

// Whether text (the start of a file is enough) is Intel HEX.
bool IsIntelHex(QByteArrayView text);

// What reading hex text gave.
struct HexRead {
    int Count = 0;         // bytes read
    QString Refusal;       // why an Intel HEX text was refused; empty when read
    bool LeftOut = false;  // the text holds bytes beyond the buffer, left out
};

// Reads hex text of either kind into buffer[0 .. size), which is left
// untouched when the text is refused.
HexRead ParseHex(QByteArrayView text, std::uint8_t* buffer, int size);

// The text of buffer[0 .. size): one line "XX\r\n" per byte.
QByteArray FormatHex(const std::uint8_t* buffer, int size);

// Resolves name as every data file of a project (ResolveDataFile), sets
// buffer[0 .. size) to 0 and reads the file into it; returns the bytes
// read. nullopt, with the buffer left untouched, when the file cannot be
// opened or read (`unreadable` says why, in the interface language) or is
// refused Intel HEX (`refusal` says why); null pointers are allowed.
// `leftOut` tells whether the file holds bytes beyond the buffer, which
// were left out.
std::optional<int> LoadHexFile(const QString& name, std::uint8_t* buffer, int size, QString* refusal = nullptr,
                               QString* unreadable = nullptr, bool* leftOut = nullptr);

// Writes buffer[0 .. size) as hex text to path, whole or not at all
// (through the file service). False on failure, with the cause in `reason`.
bool SaveHexFile(const QString& path, const std::uint8_t* buffer, int size, QString* reason = nullptr);

} // namespace hexfile

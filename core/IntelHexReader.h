#pragma once
// Intel HEX records read one line at a time: ":" count address type data
// checksum, with data records (00) at their addresses, the end record (01),
// extended segment (02) and linear (04) addresses, start addresses (03, 05)
// ignored. A line that is no record, a wrong checksum, an unknown record
// type or a missing end record refuses the whole text, with the reason and
// the line in the current language.

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// The value of a hexadecimal digit of either case, -1 for any other
// character.
int HexDigitValue(char c);

namespace hexfile {

class IntelHexReader {
public:
    // What becomes of data bytes at addresses beyond the buffer.
    enum class Outside { LeftOut, Refused };

    IntelHexReader(std::uint8_t* buffer, int size, Outside outside = Outside::LeftOut)
        : m_buffer(buffer), m_size(size), m_outside(outside)
    {
    }
    // Takes the next line (with or without its line end). False once the
    // text is refused or the end record was read.
    bool Line(QByteArrayView line);
    // After the last line: the text is refused unless its end record came.
    void Finish();
    // Why the text is refused, in the current language; empty while not.
    const QString& Refusal() const { return m_refusal; }
    // The data bytes stored into the buffer.
    int Count() const { return m_count; }
    // One past the highest address a byte was stored at (0: none).
    int End() const { return m_end; }
    // The data bytes left out because their addresses lie beyond the buffer.
    int LeftOut() const { return m_leftOut; }

private:
    bool refuse(const QString& why);

    std::uint8_t* m_buffer;
    int m_size;
    Outside m_outside;
    int m_count = 0;
    int m_end = 0;
    int m_leftOut = 0;
    int m_line = 0;
    std::uint32_t m_base = 0;  // from the extended address records
    bool m_ended = false;
    QString m_refusal;
};

}  // namespace hexfile

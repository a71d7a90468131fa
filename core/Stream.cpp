/*
 * Reads and writes tagged little-endian values over a byte buffer that carries its own position,
 * and turns stream failures into messages for the user. Writer and reader hold references to a
 * buffer, so whatever works on the same buffer shares its one position. Tagged reads take the type
 * byte first and fetch any payload through the raw reads, which end in ByteStream::read and its
 * bounds check. Many failed checks move the position back to the offending tag or length before
 * calling fail(), because fail() reports the position it finds.
 */
#include "core/Stream.h"

#include "core/Cp1252.h"
#include "core/Globals.h"
#include "core/Messages.h"
#include "core/RealCodec.h"

#include <cstring>
#include <limits>

// ---------------------------------------------------------------- StreamError

namespace {

std::string whatText(StreamError::Kind kind, qint64 offset, const QString& detail)
{
    // Indexed by the numeric value of Kind, so the order here must match the enumerators:
    // Truncated is 0, UnavailableClass is 5.
    static const char* const names[] = {"truncated", "wrong type", "bad length", "bad value", "unknown class",
                                         "class not available"};
    std::string s = "stream error (";
    s += names[static_cast<int>(kind)];
    s += ") at offset " + std::to_string(offset);
    if (!detail.isEmpty())
        s += ": " + detail.toStdString();
    return s;
}

} // namespace

// The base class is initialised first, so whatText still sees the detail before it is moved into
// m_detail.
StreamError::StreamError(Kind kind, qint64 offset, QString detail)
    : std::runtime_error(whatText(kind, offset, detail)), m_kind(kind), m_offset(offset), m_detail(std::move(detail))
{
}

QString StreamError::message() const
{
    QString text;
    // The two class kinds return from inside the switch: their %1 is the quoted class name, not an
    // offset. The other kinds leave a text whose %1 is filled in afterwards.
    switch (m_kind) {
    case Kind::Truncated:
        text = Lang3("Die Datei ist unvollständig: sie endet bei Byte %1 mitten in einem Wert.",
                     "The file is incomplete: it ends inside a value at byte %1.",
                     "Le fichier est incomplet: il se termine au milieu d´une valeur (octet %1).");
        break;
    case Kind::WrongType:
        text = Lang3("Die Datei ist beschädigt: unerwarteter Datentyp bei Byte %1.",
                     "The file is damaged: unexpected value type at byte %1.",
                     "Le fichier est endommagé: type de valeur inattendu à l´octet %1.");
        break;
    case Kind::BadLength:
        text = Lang3("Die Datei ist beschädigt: ungültige Länge bei Byte %1.",
                     "The file is damaged: invalid length at byte %1.",
                     "Le fichier est endommagé: longueur invalide à l´octet %1.");
        break;
    case Kind::BadValue:
        text = Lang3("Die Datei ist beschädigt: ungültiger Wert bei Byte %1.",
                     "The file is damaged: invalid value at byte %1.",
                     "Le fichier est endommagé: valeur invalide à l´octet %1.");
        break;
    case Kind::UnknownClass:
        return Lang3("Unbekannte Klasse \"%1\" in der Datei.",
                     "Unknown class \"%1\" in the file.",
                     "Classe inconnue \"%1\" dans le fichier.").arg(QuotedFileText(m_detail));
    case Kind::UnavailableClass:
        return Lang3("\"%1\" ist in dieser Version nicht verfügbar.",
                     "\"%1\" is not available in this version.",
                     "\"%1\" n´est pas disponible dans cette version.").arg(QuotedFileText(m_detail));
    }
    text = text.arg(m_offset);
    // Appended after arg() has run, so a "%1" inside the detail is not taken for a placeholder.
    if (!m_detail.isEmpty())
        text += QStringLiteral("\n(") + m_detail + QStringLiteral(")");
    return text;
}

// ----------------------------------------------------------------- ByteStream

void ByteStream::setPosition(qint64 pos)
{
    // Clamping keeps the position within 0 and size, so bytesLeft() cannot go negative. A target
    // past the end is cut silently; callers that must notice a short stream compare with
    // bytesLeft() first.
    m_pos = std::clamp<qint64>(pos, 0, m_data.size());
}

void ByteStream::clear()
{
    m_data.clear();
    m_pos = 0;
}

void ByteStream::read(void* dst, qint64 n)
{
    // Checked before anything is copied or moved, so a failed read leaves both the destination and
    // the position as they were.
    if (n < 0 || n > bytesLeft())
        throw StreamError(StreamError::Kind::Truncated, m_pos);
    if (n > 0)
        std::memcpy(dst, m_data.constData() + m_pos, static_cast<size_t>(n));
    m_pos += n;
}

std::uint8_t ByteStream::peekByte() const
{
    if (atEnd())
        throw StreamError(StreamError::Kind::Truncated, m_pos);
    return static_cast<std::uint8_t>(m_data[m_pos]);
}

void ByteStream::write(const void* src, qint64 n)
{
    if (n <= 0)
        return;
    // Overwrites what is there and grows only by the part that sticks out: at position 8 of 10
    // bytes, writing 4 resizes to 12. As the position never exceeds the size, growing leaves no
    // unwritten gap. The source must not lie in this buffer, since resizing may move it.
    const qint64 end = m_pos + n;
    if (end > m_data.size())
        m_data.resize(end);
    std::memcpy(m_data.data() + m_pos, src, static_cast<size_t>(n));
    m_pos = end;
}

// --------------------------------------------------------------- StreamWriter

void StreamWriter::writeInteger(std::int32_t v)
{
    // Picks the narrowest tag by range: 127 takes 2 bytes with its tag, 128 takes 3 as Int16, and
    // 32768 takes 5 as Int32.
    if (v >= -128 && v <= 127) {
        writeType(ValueType::Int8);
        writeRawByte(static_cast<std::uint8_t>(static_cast<std::int8_t>(v)));
    } else if (v >= -32768 && v <= 32767) {
        writeType(ValueType::Int16);
        writeRawInt16(static_cast<std::int16_t>(v));
    } else {
        writeType(ValueType::Int32);
        writeRawInt32(v);
    }
}

void StreamWriter::writeInt64(std::int64_t v)
{
    // Values in the 32-bit range go through writeInteger, so they get the same compact form
    // whichever method wrote them.
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        writeInteger(static_cast<std::int32_t>(v));
        return;
    }
    writeType(ValueType::Int64);
    std::uint8_t b[8];
    // Lowest byte first. The shift is done on the unsigned value, so the sign bit plays no part in
    // it.
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
    writeRaw(b, 8);
}

void StreamWriter::writeBoolean(bool v)
{
    // The tag is the whole value; no payload follows.
    writeType(v ? ValueType::True : ValueType::False);
}

void StreamWriter::writeString(const QString& text)
{
    // The length that selects the tag is that of the converted bytes, not of the QString: 255
    // bytes still fit the one-byte length, 256 need the four-byte one.
    const QByteArray bytes = toCp1252(text);
    if (bytes.size() <= 255) {
        writeType(ValueType::String);
        writeRawByte(static_cast<std::uint8_t>(bytes.size()));
    } else {
        writeType(ValueType::LString);
        writeRawInt32(static_cast<std::int32_t>(bytes.size()));
    }
    writeRaw(bytes.constData(), bytes.size());
}

void StreamWriter::writeFloat(Extended v)
{
    writeType(ValueType::Extended);
    writeRawExtended(v);
}

void StreamWriter::writeListBegin()
{
    writeType(ValueType::List);
}

void StreamWriter::writeListEnd()
{
    // A list carries no count. It ends at this Null tag, which is what endOfList() looks for.
    writeType(ValueType::Null);
}

void StreamWriter::writeRawInt16(std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    writeRaw(b, 2);
}

void StreamWriter::writeRawInt32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    writeRaw(b, 4);
}

void StreamWriter::writeRawExtended(Extended v)
{
    const ExtendedBytes b = encodeExtended(v);
    writeRaw(b.data(), b.size());
}

void StreamWriter::writeRawReal48(Extended v)
{
    const Real48Bytes b = encodeReal48(v);
    writeRaw(b.data(), b.size());
}

void StreamWriter::writeShortString(const QString& text, int capacity)
{
    // The length has to fit in one byte, hence at most 255.
    capacity = std::clamp(capacity, 0, 255);
    QByteArray bytes = toCp1252(text.left(capacity));
    // Written before the padding is added, so it counts the text alone: "abc" with capacity 5
    // gives 3, a, b, c, 0, 0. The field always takes capacity + 1 bytes.
    writeRawByte(static_cast<std::uint8_t>(bytes.size()));
    bytes.resize(capacity, '\0');
    writeRaw(bytes.constData(), capacity);
}

// --------------------------------------------------------------- StreamReader

void StreamReader::fail(StreamError::Kind kind, QString detail) const
{
    throw StreamError(kind, m_s.position(), std::move(detail));
}

ValueType StreamReader::nextValue() const
{
    // A byte that matches no enumerator is still a valid value of the enum, whose underlying type
    // is fixed; the switches on it catch it in their default branch.
    return static_cast<ValueType>(m_s.peekByte());
}

ValueType StreamReader::readType()
{
    return static_cast<ValueType>(readRawByte());
}

void StreamReader::expect(ValueType want)
{
    // Remembered so that a mismatch puts the tag back: the error names its offset, and the stream
    // stands at the value again.
    const qint64 at = m_s.position();
    if (readType() != want) {
        m_s.setPosition(at);
        fail(StreamError::Kind::WrongType);
    }
}

qint64 StreamReader::readLength32()
{
    const qint64 at = m_s.position();
    const std::int32_t n = readRawInt32();
    // Comparing with the bytes left before returning means a caller can allocate n bytes without a
    // damaged length asking for more than the stream holds.
    if (n < 0 || n > m_s.bytesLeft()) {
        m_s.setPosition(at);
        fail(StreamError::Kind::BadLength);
    }
    return n;
}

std::int64_t StreamReader::readInt64()
{
    // Accepts every integer width, so readers need not know which one the writer chose.
    const qint64 at = m_s.position();
    switch (readType()) {
    // The cast to a signed byte extends the sign: 0xFF reads as -1, not 255.
    case ValueType::Int8: return static_cast<std::int8_t>(readRawByte());
    case ValueType::Int16: return readRawInt16();
    case ValueType::Int32: return readRawInt32();
    case ValueType::Int64: {
        std::uint8_t b[8];
        readRaw(b, 8);
        std::uint64_t u = 0;
        // Starts with the last byte, the most significant, and shifts the others in below it.
        for (int i = 7; i >= 0; --i)
            u = (u << 8) | b[i];
        return static_cast<std::int64_t>(u);
    }
    default:
        m_s.setPosition(at);
        fail(StreamError::Kind::WrongType);
    }
}

std::int32_t StreamReader::readInteger()
{
    const qint64 at = m_s.position();
    const std::int64_t v = readInt64();
    // An Int64 tag is accepted as long as its value fits. Otherwise the position returns to the
    // tag, as if nothing had been read.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        m_s.setPosition(at);
        fail(StreamError::Kind::BadValue);
    }
    return static_cast<std::int32_t>(v);
}

bool StreamReader::readBoolean()
{
    const qint64 at = m_s.position();
    switch (readType()) {
    case ValueType::True: return true;
    case ValueType::False: return false;
    default:
        m_s.setPosition(at);
        fail(StreamError::Kind::WrongType);
    }
}

QString StreamReader::readString()
{
    const qint64 at = m_s.position();
    switch (readType()) {
    case ValueType::String: {
        const qint64 n = readRawByte();
        // readRaw would notice this too, but checking here lets the error point at the start of
        // the value instead of its payload.
        if (n > m_s.bytesLeft()) {
            m_s.setPosition(at);
            fail(StreamError::Kind::Truncated);
        }
        // May stay uninitialised, because readRaw either fills all n bytes or throws.
        QByteArray b(n, Qt::Uninitialized);
        readRaw(b.data(), n);
        return fromCp1252(b);
    }
    case ValueType::LString: {
        const qint64 n = readLength32();
        QByteArray b(n, Qt::Uninitialized);
        readRaw(b.data(), n);
        return fromCp1252(b);
    }
    case ValueType::UTF8String: {
        const qint64 n = readLength32();
        QByteArray b(n, Qt::Uninitialized);
        readRaw(b.data(), n);
        return QString::fromUtf8(b);
    }
    case ValueType::WString: {
        const qint64 lenAt = m_s.position();
        const std::int32_t n = readRawInt32();
        // The length counts UTF-16 units of two bytes. The product is formed in 64 bits, as
        // doubling a large 32-bit length would overflow.
        if (n < 0 || qint64(n) * 2 > m_s.bytesLeft()) {
            m_s.setPosition(lenAt);
            fail(StreamError::Kind::BadLength);
        }
        QString s(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            s[i] = QChar(static_cast<char16_t>(static_cast<std::uint16_t>(readRawInt16())));
        return s;
    }
    default:
        m_s.setPosition(at);
        fail(StreamError::Kind::WrongType);
    }
}

Extended StreamReader::readFloat()
{
    const qint64 at = m_s.position();
    switch (readType()) {
    case ValueType::Extended: return readRawExtended();
    case ValueType::Double: {
        double d;
        // The bytes are copied as they lie into the double, which relies on a little-endian host;
        // the float below does the same.
        readRaw(&d, 8);
        return d;
    }
    case ValueType::Single: {
        float f;
        readRaw(&f, 4);
        return f;
    }
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
        // readInt64 reads the tag itself, so the position goes back to it first.
        m_s.setPosition(at);
        return static_cast<Extended>(readInt64());
    default:
        m_s.setPosition(at);
        fail(StreamError::Kind::WrongType);
    }
}

void StreamReader::readListBegin()
{
    expect(ValueType::List);
}

void StreamReader::readListEnd()
{
    expect(ValueType::Null);
}

void StreamReader::skipValue()
{
    // Explicit depth bound: a hostile file of nested lists cannot exhaust the stack.
    int depth = 0;
    // Walks nested lists with a counter instead of calling itself. A plain value leaves depth at 0
    // and ends after one pass; a list holding one Int8 runs 1, 1, 0 and ends on its Null.
    do {
        const qint64 at = m_s.position();
        const ValueType t = readType();
        switch (t) {
        case ValueType::Null:
            // At depth 0 a Null is the end of the enclosing list, not a value to skip, so it is
            // put back for readListEnd.
            if (depth == 0) {
                m_s.setPosition(at);
                fail(StreamError::Kind::WrongType);
            }
            --depth;
            break;
        case ValueType::List:
        case ValueType::Collection:
            // 1000 open levels are accepted; opening the next one fails.
            if (++depth > 1000)
                fail(StreamError::Kind::BadLength,
                     Lang3("zu tief verschachtelt", "nesting too deep", "imbrication trop profonde"));
            break;
        case ValueType::Int8: readRawByte(); break;
        case ValueType::Int16: readRawInt16(); break;
        case ValueType::Int32:
        case ValueType::Single: readRawInt32(); break;
        case ValueType::Int64:
        case ValueType::Currency:
        case ValueType::Date:
        case ValueType::Double: {
            std::uint8_t b[8];
            readRaw(b, 8);
            break;
        }
        case ValueType::Extended: readRawExtended(); break;
        case ValueType::String:
        case ValueType::Ident: {
            const qint64 n = readRawByte();
            // Needed before moving on, because setPosition would clamp a jump past the end and
            // hide the truncation.
            if (n > m_s.bytesLeft())
                fail(StreamError::Kind::Truncated);
            m_s.setPosition(m_s.position() + n);
            break;
        }
        case ValueType::Binary:
        case ValueType::LString:
        case ValueType::UTF8String: {
            // readLength32 has already compared the length with the bytes left, so the jump stays
            // inside the data.
            const qint64 n = readLength32();
            m_s.setPosition(m_s.position() + n);
            break;
        }
        case ValueType::WString: {
            const std::int32_t n = readRawInt32();
            if (n < 0 || qint64(n) * 2 > m_s.bytesLeft())
                fail(StreamError::Kind::BadLength);
            m_s.setPosition(m_s.position() + qint64(n) * 2);
            break;
        }
        case ValueType::Set:
            // Names until an empty one.
            for (;;) {
                const qint64 n = readRawByte();
                if (n == 0)
                    break;
                if (n > m_s.bytesLeft())
                    fail(StreamError::Kind::Truncated);
                m_s.setPosition(m_s.position() + n);
            }
            break;
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        default:
            m_s.setPosition(at);
            fail(StreamError::Kind::WrongType);
        }
    } while (depth > 0);
}

std::uint8_t StreamReader::readRawByte()
{
    std::uint8_t v;
    readRaw(&v, 1);
    return v;
}

std::int16_t StreamReader::readRawInt16()
{
    std::uint8_t b[2];
    readRaw(b, 2);
    return static_cast<std::int16_t>(b[0] | (b[1] << 8));
}

std::int32_t StreamReader::readRawInt32()
{
    std::uint8_t b[4];
    readRaw(b, 4);
    // Each byte is widened to unsigned before the shift, so a top byte of 128 or more does not
    // shift into the sign of an int.
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                                     (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

Extended StreamReader::readRawExtended()
{
    std::uint8_t b[10];
    readRaw(b, 10);
    return decodeExtended(b);
}

Extended StreamReader::readRawReal48()
{
    std::uint8_t b[6];
    readRaw(b, 6);
    return decodeReal48(b);
}

QString StreamReader::readShortString(int capacity)
{
    capacity = std::clamp(capacity, 0, 255);
    // The length byte and the whole field are read in one go, so the stream ends up behind the
    // field however short the text is.
    QByteArray b(capacity + 1, Qt::Uninitialized);
    readRaw(b.data(), capacity + 1);
    // A stored length above the capacity would reach past the buffer, so it is cut: 9 in a field
    // of 5 yields 5 characters.
    const int n = std::min<int>(static_cast<std::uint8_t>(b[0]), capacity);
    return fromCp1252(QByteArrayView(b.constData() + 1, n));
}

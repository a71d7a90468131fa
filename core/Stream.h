#pragma once
// The project stream: tagged values (a type byte and a little-endian payload)
// with untagged raw blocks between them, byte-compatible with the files the
// system has always written.
//
// A whole file is read into a ByteStream before parsing, so every read is
// checked against the bytes that are really there. Nothing read from a stream
// (a length, a count, a type code) is trusted: a short or malformed stream
// raises StreamError, never undefined behaviour or an unbounded allocation.

#include "core/Extended.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

class TReadContext;

enum class ValueType : std::uint8_t {
    Null = 0,  // end of a list
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,  // 1-byte length
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,  // 4-byte length
    Set = 11,
    LString = 12,  // 4-byte length
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,  // 4-byte length in UTF-16 units
    Int64 = 19,
    UTF8String = 20,  // 4-byte length
    Double = 21,
};

class StreamError : public std::runtime_error {
public:
    enum class Kind {
        Truncated,   // the stream ends inside a value
        WrongType,   // a type code other than the one expected
        BadLength,   // a length or count beyond what is there or allowed
        BadValue,    // a value outside what its field can hold
        UnknownClass,    // a stored class name nobody registered
        UnavailableClass // a known class that this build cannot create
    };

    StreamError(Kind kind, qint64 offset, QString detail = {});

    Kind kind() const { return m_kind; }
    qint64 offset() const { return m_offset; }
    const QString& detail() const { return m_detail; }
    // The error as the user sees it, in the current language.
    QString message() const;

private:
    Kind m_kind;
    qint64 m_offset;
    QString m_detail;
};

// A growable byte buffer with a position. isFileStream() tells readers and
// writers whether the data is (or will be) a file: some trailers are only
// written to files, never to clipboard or library copies.
class ByteStream {
public:
    explicit ByteStream(bool fileStream = false) : m_file(fileStream) {}
    ByteStream(QByteArray data, bool fileStream) : m_data(std::move(data)), m_file(fileStream) {}

    bool isFileStream() const { return m_file; }
    void setFileStream(bool file) { m_file = file; }

    qint64 size() const { return m_data.size(); }
    qint64 position() const { return m_pos; }
    void setPosition(qint64 pos);
    qint64 bytesLeft() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    const QByteArray& data() const { return m_data; }
    void clear();

    // Reads exactly n bytes or throws StreamError(Truncated) leaving the
    // position unchanged.
    void read(void* dst, qint64 n);
    std::uint8_t peekByte() const;
    // Writes at the position, overwriting or growing.
    void write(const void* src, qint64 n);

private:
    QByteArray m_data;
    qint64 m_pos = 0;
    bool m_file = false;
};

class StreamWriter {
public:
    explicit StreamWriter(ByteStream& stream) : m_s(stream) {}
    ByteStream& stream() { return m_s; }

    // Smallest of Int8, Int16, Int32 that holds the value.
    void writeInteger(std::int32_t value);
    void writeInt64(std::int64_t value);  // Int64 only when Int32 does not hold it
    void writeBoolean(bool value);
    // cp1252; String up to 255 bytes, LString beyond.
    void writeString(const QString& text);
    void writeFloat(Extended value);  // Extended, 10 bytes
    void writeListBegin();
    void writeListEnd();

    // Untagged raw blocks.
    void writeRaw(const void* src, qint64 n) { m_s.write(src, n); }
    void writeRawByte(std::uint8_t v) { writeRaw(&v, 1); }
    void writeRawInt16(std::int16_t v);
    void writeRawInt32(std::int32_t v);
    void writeRawExtended(Extended v);
    void writeRawReal48(Extended v);
    // A fixed-capacity short string: a length byte and `capacity` bytes
    // (text beyond the capacity is cut, unused bytes are zero).
    void writeShortString(const QString& text, int capacity);

private:
    void writeType(ValueType t) { writeRawByte(static_cast<std::uint8_t>(t)); }
    ByteStream& m_s;
};

class StreamReader {
public:
    explicit StreamReader(ByteStream& stream) : m_s(stream) {}
    ByteStream& stream() { return m_s; }
    // The read context of the object list being read (core/ReadContext.h);
    // none outside one.
    TReadContext* context() const { return m_context; }
    void setContext(TReadContext* context) { m_context = context; }

    // Type of the next value without consuming it.
    ValueType nextValue() const;
    bool endOfList() const { return nextValue() == ValueType::Null; }

    std::int32_t readInteger();  // Int8/16/32, and Int64 when it fits
    std::int64_t readInt64();
    bool readBoolean();
    QString readString();  // String, LString, WString, UTF8String
    Extended readFloat();  // Extended, Double, Single, or any integer
    void readListBegin();
    void readListEnd();
    // Skips one tagged value of any kind (lists recursively).
    void skipValue();

    void readRaw(void* dst, qint64 n) { m_s.read(dst, n); }
    std::uint8_t readRawByte();
    std::int16_t readRawInt16();
    std::int32_t readRawInt32();
    Extended readRawExtended();
    Extended readRawReal48();
    // The counterpart of writeShortString: the stored length is clamped to
    // the capacity; all capacity bytes are consumed.
    QString readShortString(int capacity);

    [[noreturn]] void fail(StreamError::Kind kind, QString detail = {}) const;

private:
    ValueType readType();
    void expect(ValueType want);
    qint64 readLength32();
    ByteStream& m_s;
    TReadContext* m_context = nullptr;
};

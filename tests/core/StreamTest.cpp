/*
 * Pins the tagged byte format that StreamWriter produces and StreamReader accepts, both working on
 * a ByteStream. Some tests compare written output with literal tag and payload bytes, others feed
 * hand-made bytes to a reader, so a change made alike on both sides still shows even though values
 * would round-trip. Writer and reader share the stream's position, which is why a test that reads
 * back from the stream it wrote first returns to position 0. Bad input has to end in a StreamError
 * of a definite kind.
 */
#include "core/Stream.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Takes ints so that values such as 0xFF need no cast at the call; only the low eight bits are
// kept, so 0xFF and -1 would give the same byte.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

template <class F>
QByteArray written(F&& f)
{
    ByteStream s;
    StreamWriter w(s);
    f(w);
    return s.data();
}

} // namespace

TEST(Stream, IntegerTakesTheSmallestTag)
{
    struct Case {
        std::int32_t value;
        QByteArray encoded;
    } cases[] = {
        {0, bytes({2, 0})},
        {-1, bytes({2, 0xFF})},
        {127, bytes({2, 0x7F})},
        {-128, bytes({2, 0x80})},
        {128, bytes({3, 0x80, 0x00})},
        {-129, bytes({3, 0x7F, 0xFF})},
        {32767, bytes({3, 0xFF, 0x7F})},
        {-32769, bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
        {65535, bytes({4, 0xFF, 0xFF, 0x00, 0x00})},
        {INT32_MIN, bytes({4, 0x00, 0x00, 0x00, 0x80})},
    };
    // The values sit on both sides of each signed width limit: 127 still fits tag 2, while 128
    // needs tag 3 and is stored low byte first as 80 00. 65535 is too large for a signed 16-bit
    // value and therefore takes four bytes under tag 4.
    for (const auto& c : cases) {
        const QByteArray b = written([&](StreamWriter& w) { w.writeInteger(c.value); });
        EXPECT_EQ(b, c.encoded) << c.value;
        ByteStream s(b, false);
        StreamReader r(s);
        EXPECT_EQ(r.readInteger(), c.value);
        EXPECT_TRUE(s.atEnd());
    }
}

TEST(Stream, EveryValueKindRoundTrips)
{
    // 300 characters are more than a one-byte length can count, which forces the long string tag
    // checked with nextValue further down.
    const QString longText(300, QChar(u'ä'));
    ByteStream s;
    StreamWriter w(s);
    w.writeListBegin();
    w.writeInteger(-70000);
    w.writeBoolean(true);
    w.writeBoolean(false);
    w.writeString(QStringLiteral("Hauptschaltung €"));
    w.writeString(longText);
    w.writeString({});
    // -0.1 has no exact binary form, so the exact comparison after reading fails if mantissa bits
    // are lost, for example on a way through double.
    w.writeFloat(-0.1L);
    w.writeInt64(INT64_C(1) << 40);
    w.writeListEnd();
    w.writeRawReal48(1.5L);
    w.writeShortString(QStringLiteral("Sound.wav"), 40);
    w.writeRawInt32(-2);

    EXPECT_EQ(s.data()[0], char(1));
    // Counted back from the end: 4 bytes of Int32, 41 of the short string (a length byte and 40 of
    // capacity), 6 of Real48, then the one-byte list end. The raw blocks carry no tag, so the
    // reader must ask for them in this order and with the same capacity.
    EXPECT_EQ(s.data().at(s.size() - 4 - 41 - 6 - 1), char(0));  // list end before the raw blocks

    s.setPosition(0);
    StreamReader r(s);
    r.readListBegin();
    EXPECT_EQ(r.readInteger(), -70000);
    EXPECT_TRUE(r.readBoolean());
    EXPECT_FALSE(r.readBoolean());
    EXPECT_EQ(r.readString(), QStringLiteral("Hauptschaltung €"));
    // Only peeks: the tag stays in the stream for the readString that follows.
    EXPECT_EQ(r.nextValue(), ValueType::LString);
    EXPECT_EQ(r.readString(), longText);
    EXPECT_EQ(r.readString(), QString());
    EXPECT_EQ(r.readFloat(), -0.1L);
    EXPECT_EQ(r.readInt64(), INT64_C(1) << 40);
    EXPECT_TRUE(r.endOfList());
    r.readListEnd();
    EXPECT_EQ(r.readRawReal48(), 1.5L);
    EXPECT_EQ(r.readShortString(40), QStringLiteral("Sound.wav"));
    EXPECT_EQ(r.readRawInt32(), -2);
    EXPECT_TRUE(s.atEnd());
}

TEST(Stream, StringTagAndLengthFollowTheByteCount)
{
    EXPECT_EQ(written([](StreamWriter& w) { w.writeString(QStringLiteral("Ab")); }), bytes({6, 2, 'A', 'b'}));
    // 255 is the largest length one byte holds. With 256 the tag changes to 12 and the length
    // becomes four bytes, low byte first: 00 01 00 00.
    const QByteArray at255 = written([](StreamWriter& w) { w.writeString(QString(255, QLatin1Char('x'))); });
    EXPECT_EQ(at255.left(2), bytes({6, 255}));
    const QByteArray at256 = written([](StreamWriter& w) { w.writeString(QString(256, QLatin1Char('x'))); });
    EXPECT_EQ(at256.left(5), bytes({12, 0, 1, 0, 0}));
    // Umlauts are single cp1252 bytes.
    EXPECT_EQ(written([](StreamWriter& w) { w.writeString(QStringLiteral("Ä")); }), bytes({6, 1, 0xC4}));
}

TEST(Stream, FloatIsTaggedExtendedAndReaderAcceptsOtherNumbers)
{
    const QByteArray b = written([](StreamWriter& w) { w.writeFloat(-1.0L); });
    // An 80-bit extended, low byte first: the mantissa has only its explicit top bit set (0x80),
    // then come sign and exponent 0xBFFF, the bias 0x3FFF with the sign bit.
    EXPECT_EQ(b, bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}));

    ByteStream s(bytes({2, 7, 21, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 15, 0, 0, 0x20, 0x40}), false);
    StreamReader r(s);
    EXPECT_EQ(r.readFloat(), 7.0L);   // integer
    EXPECT_EQ(r.readFloat(), 1.5L);   // double
    EXPECT_EQ(r.readFloat(), 2.5L);   // single
}

TEST(Stream, ReaderAcceptsOtherStringEncodings)
{
    // Under tag 20 the length counts UTF-8 bytes, so 3 covers the two characters of "éa". Under
    // tag 18 it counts 16-bit units, so 2 stands for four bytes.
    ByteStream s(bytes({20, 3, 0, 0, 0, 0xC3, 0xA9, 'a', 18, 2, 0, 0, 0, 'h', 0, 0xAC, 0x20}), false);
    StreamReader r(s);
    EXPECT_EQ(r.readString(), QStringLiteral("éa"));
    EXPECT_EQ(r.readString(), QStringLiteral("h€"));
}

TEST(Stream, DamagedInputRaisesTypedErrorWithoutMoving)
{
    // A length byte of 10 with one character left is Truncated, but an absurd or negative
    // four-byte length is BadLength. The Int64 case holds 2^32, well formed but too large for
    // readInteger, hence BadValue.
    struct Case {
        const char* name;
        QByteArray data;
        std::function<void(StreamReader&)> read;
        StreamError::Kind kind;
    } cases[] = {
        {"empty integer", {}, [](StreamReader& r) { r.readInteger(); }, StreamError::Kind::Truncated},
        {"cut Int16", bytes({3, 1}), [](StreamReader& r) { r.readInteger(); }, StreamError::Kind::Truncated},
        {"string as integer", bytes({6, 0}), [](StreamReader& r) { r.readInteger(); }, StreamError::Kind::WrongType},
        {"unknown tag", bytes({99}), [](StreamReader& r) { r.readBoolean(); }, StreamError::Kind::WrongType},
        {"short string past end", bytes({6, 10, 'a'}), [](StreamReader& r) { r.readString(); }, StreamError::Kind::Truncated},
        {"huge long string", bytes({12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), [](StreamReader& r) { r.readString(); }, StreamError::Kind::BadLength},
        {"negative long string", bytes({12, 0, 0, 0, 0x80}), [](StreamReader& r) { r.readString(); }, StreamError::Kind::BadLength},
        {"huge wide string", bytes({18, 0xFF, 0xFF, 0xFF, 0x3F}), [](StreamReader& r) { r.readString(); }, StreamError::Kind::BadLength},
        {"Int64 beyond Integer", bytes({19, 0, 0, 0, 0, 1, 0, 0, 0}), [](StreamReader& r) { r.readInteger(); }, StreamError::Kind::BadValue},
        {"cut extended", bytes({5, 0, 0, 0}), [](StreamReader& r) { r.readFloat(); }, StreamError::Kind::Truncated},
        {"list end missing", bytes({2, 1}), [](StreamReader& r) { r.readListEnd(); }, StreamError::Kind::WrongType},
        {"raw block past end", bytes({1, 2}), [](StreamReader& r) { r.readRawReal48(); }, StreamError::Kind::Truncated},
        {"unterminated list", bytes({1, 1, 1}), [](StreamReader& r) { r.skipValue(); }, StreamError::Kind::Truncated},
    };
    for (const auto& c : cases) {
        ByteStream s(c.data, true);
        StreamReader r(s);
        try {
            c.read(r);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_FALSE(e.message().isEmpty());
            // At most the tag may have been consumed when the error arrives. Truncated cases of
            // three or more bytes are exempt from this check.
            if (c.kind != StreamError::Kind::Truncated || c.data.size() < 3) {
                EXPECT_LE(s.position(), 1) << c.name;
            }
        }
    }
}

TEST(Stream, SkipValueSkipsNestedListsAndEveryScalar)
{
    ByteStream s;
    StreamWriter w(s);
    w.writeListBegin();
    w.writeListBegin();
    w.writeString(QStringLiteral("x"));
    w.writeFloat(3.0L);
    w.writeListEnd();
    w.writeInteger(100000);
    w.writeBoolean(true);
    w.writeListEnd();
    w.writeInteger(42);
    s.setPosition(0);
    StreamReader r(s);
    // One call has to pass the whole outer list. The inner list's end must not be taken for the
    // outer one, or the next read would meet 100000 instead of 42.
    r.skipValue();
    EXPECT_EQ(r.readInteger(), 42);
}

TEST(Stream, ShortStringLengthIsClampedToCapacity)
{
    // A stored length of 200 in a field of 10 reads 10 characters and still
    // consumes exactly the field.
    QByteArray b = bytes({200});
    b.append("0123456789");
    b.append(char(2));
    b.append(char(9));
    ByteStream s(b, false);
    StreamReader r(s);
    EXPECT_EQ(r.readShortString(10), QStringLiteral("0123456789"));
    EXPECT_EQ(r.readInteger(), 9);

    // The writer cuts as well: the length byte stores the shortened length 4, not the original 13.
    const QByteArray w = written([](StreamWriter& wr) { wr.writeShortString(QStringLiteral("too long text"), 4); });
    EXPECT_EQ(w, bytes({4, 't', 'o', 'o', ' '}));
}

TEST(Stream, MemoryAndFileStreamsAreTold)
{
    ByteStream memory;
    ByteStream file(true);
    EXPECT_FALSE(memory.isFileStream());
    EXPECT_TRUE(file.isFileStream());
}

// Byte lists: the parser over a table of texts, the bound of 255 bytes and
// the preview line.

#include "hardware/framework/ByteList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> parse(const QString& text)
{
    TByteListBuffer buffer;
    // The filling is not zero, so the zero byte checked after the last item can only come from the
    // parser.
    buffer.fill(0xEE);
    const int n = ParseByteList(text, buffer);
    EXPECT_EQ(buffer[std::size_t(n)], 0) << "no zero byte after " << n << " bytes of " << text.toStdString();
    return std::vector<int>(buffer.begin(), buffer.begin() + n);
}

struct Case {
    const char* text;
    std::vector<int> bytes;
};

TEST(ByteList, ParsesItems)
{
    // Hex items take two digits and drop the rest ($1FF gives $1F = 31). Decimal items skip other
    // characters (1a2 gives 12), and a value above 255 gives 0, as does an item without digits.
    const Case cases[] = {
        {"$0D $0A", {13, 10}},
        {"13 10", {13, 10}},
        {"\"AB\" 10", {65, 66, 10}},
        {"$1FF", {31}},
        {"$", {0}},
        {"$G5", {5}},
        {"$a", {10}},
        {"300", {0}},
        {"1a2", {12}},
        {"X", {0}},
        {"0000255", {255}},
        {"\"open", {'o', 'p', 'e', 'n'}},
        {"\"A\"7", {65, 7}},
        {"\"A\"B", {65, 0}},
        {"  1   2  ", {1, 2}},
        {"", {}},
        {"\"\"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(ByteList, YieldsAtMost255Bytes)
{
    // An open quote runs to the end of the text, so 300 characters would give 300 bytes.
    EXPECT_EQ(parse(QString(300, u'1').prepend(u'"')).size(), 255u);
    QString items;
    for (int i = 0; i < 400; ++i)
        items += QStringLiteral("$%1 ").arg(i % 256, 0, 16);
    const std::vector<int> bytes = parse(items);
    ASSERT_EQ(bytes.size(), 255u);
    // Item 254 has the value 254, so the first bytes are kept and the tail is cut.
    EXPECT_EQ(bytes[254], 254);
}

TEST(ByteList, Nibbles)
{
    EXPECT_EQ(HiNibble(0xA7), 0x0A);
    EXPECT_EQ(LoNibble(0xA7), 0x07);
}

TEST(ByteList, PreviewIsBlankAndTwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(ByteListPreview(QStringLiteral("13 10 $ff")), QStringLiteral(" 0D 0A FF"));
    EXPECT_EQ(ByteListPreview(QString()), QString());
    // The line stops at 255 characters, which is 85 bytes of three characters each, not 200.
    EXPECT_EQ(ByteListPreview(QString(200, u'1').prepend(u'"')).size(), 255);
}

} // namespace

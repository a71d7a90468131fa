// Meter telegrams byte for byte: the number conversion, every text parser
// and every segment and digit decoder over tables of telegrams, and garbled
// telegrams fed to all of them.

#include "hardware/serial_port_meters/meters/SegmentDecode.h"
#include "hardware/serial_port_meters/meters/TelegramText.h"
#include "hardware/serial_port_meters/meters/TextTelegrams.h"

#include "tests/hardware/serial_port_meters/meters/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

// A channel value no parser writes: a channel that holds it was left alone.
constexpr double kKept = 777.0;

using TParser = std::function<void(QByteArrayView, std::span<double>)>;

// Every channel starts at kKept, so a channel the parser skipped can be told from one it set to 0.
// The parser sees exactly as many channels as asked for.
std::vector<double> parsed(const TParser& parse, const QByteArray& telegram, size_t channels)
{
    std::vector<double> values(channels, kKept);
    parse(telegram, values);
    return values;
}

// The tolerance is relative, so an expected 0 must be met exactly. The ASSERT on the sizes leaves
// only this helper; the calling test goes on with its next case.
void expectValues(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], std::abs(expected[i]) * 1e-12) << what << ", channel " << i + 1;
}

// Takes int so that values above 0x7F can be listed without a narrowing error; the cast to char is
// made here.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b += char(v);
    return b;
}

TEST(MeterTelegrams, NumberConversion)
{
    // The conversion takes the longest valid number at the start and drops the rest: "1.2.3" gives
    // 1.2 and "3E+" gives 3. Leading blanks are skipped but a tab is not, and text without a
    // number gives 0. The comparison is exact, hence the L on fractions that binary cannot hold,
    // such as 0.002L.
    const struct {
        const char* text;
        Extended value;
    } cases[] = {
        {"12.5", 12.5L}, {"  -0.035", -0.035L}, {"+7", 7}, {"1.5E3", 1500}, {"2e-3", 0.002L},
        {"-.5", -0.5L}, {"5.", 5}, {"1.2.3", 1.2L}, {"12V", 12}, {"3E", 3}, {"3E+", 3},
        {"O.L", 0}, {" O.L", 0}, {"", 0}, {"-", 0}, {".", 0}, {"+-1", 0}, {"nan", 0}, {"inf", 0},
        {"\t5", 0}, {"1e999999", HUGE_VALL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeterNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(MeterTelegrams, ChannelValueOfNumberAndFactor)
{
    // 1e300 times 1e300 is 1e600, beyond the range of double, so the result becomes an infinity
    // that keeps the sign.
    EXPECT_EQ(ChannelValue(1.5L, 1e3L), 1500.0);
    EXPECT_EQ(ChannelValue(1e300L, 1e300L), HUGE_VAL);
    EXPECT_EQ(ChannelValue(-1e300L, 1e300L), -HUGE_VAL);
}

TEST(MeterTelegrams, FieldsByPosition)
{
    const struct {
        // Positions count from 1 and include both ends: 2..4 of "abcdef" is "bcd". Ends outside
        // the text are clipped, so 5..9 gives "ef" and -1..1 gives "a"; a field wholly outside, or
        // with its ends reversed, is empty.
        qsizetype from, to;
        const char16_t* field;
    } cases[] = {{2, 4, u"bcd"}, {5, 9, u"ef"}, {7, 9, u""}, {3, 2, u""}, {-1, 1, u"a"}};
    for (const auto& c : cases)
        EXPECT_EQ(TelegramChars(u"abcdef", c.from, c.to), QStringView(c.field)) << c.from << ".." << c.to;
}

// The length of expected is also the number of channels the parser gets, so a case must list each
// channel, including the overrange one where the parser has it.
struct TextCase {
    const char* what;
    TParser parse;
    QByteArray telegram;
    std::vector<double> expected;  // kKept: the channel keeps its value
};

void runCases(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
        expectValues(parsed(c.parse, c.telegram, c.expected.size()), c.expected, c.what);
}

TEST(MeterTelegrams, MetexLines)
{
    // The third line has no unit and takes over the factor of the line before it: 250 after a mA
    // line reads 0.25, while the later case with a V line in between reads 250.
    const QByteArray four = metexLine("DC", "-1.234", "V") + metexLine("AC", "0.500", "mA")
        + metexLine("AC", "250", "") + metexLine("FR", "2.5", "kHz");
    // Replaces the first 14-character line of four by an overload and keeps the other three.
    const QByteArray overload = metexLine("DC", "O.L", "V") + four.sliced(14);
    // The last channel of ParseMetexLines is the overrange mark, 5.0 or 0. An overload in the
    // first line sets it and leaves the readings alone; in a later line it only turns that line's
    // reading into 0. Whole telegrams of 14 or 56 characters are read, while 55 or 57 touch
    // nothing. ParseVC6x0 takes a single line and has no mark; its mode FR multiplies by 1000, so
    // 1.234 Hz reads 1234, whereas FG reads 1.234.
    runCases({
        {"type 0", ParseMetexLines, metexLine("DC", "-1.234", "mV"), {-0.001234, 0}},
        {"type 1", ParseMetexLines, four, {-1.234, 0.0005, 0.25, 2500, 0}},
        {"55 characters", ParseMetexLines, four.chopped(1), {kKept, kKept, kKept, kKept, kKept}},
        {"57 characters", ParseMetexLines, four + ' ', {kKept, kKept, kKept, kKept, kKept}},
        {"O.L keeps the values", ParseMetexLines, overload, {kKept, kKept, kKept, kKept, 5.0}},
        {"OL keeps the values", ParseMetexLines, metexLine("DC", "OL", "V"), {kKept, 5.0}},
        {"O.L in a later line", ParseMetexLines, four.first(14) + metexLine("DC", "O.L", "V") + four.sliced(28),
         {-1.234, 0, 250, 2500, 0}},
        {"VC 630 FR", ParseVC6x0, metexLine("FR", "1.234", "Hz"), {1234}},
        {"VC 630 FG", ParseVC6x0, metexLine("FG", "1.234", "Hz"), {1.234}},
        {"VC 630 mV", ParseVC6x0, metexLine("DC", "-12.5", "mV"), {-0.0125}},
        {"VC 630 two lines", ParseVC6x0, metexLine("FR", "1.234", "Hz") + '\r', {kKept}},
    });
}

// These formats differ in what a refused telegram leaves behind: ParseVC350 still sets its mark to
// 0 while keeping the reading, but ParsePR506 and ParseLX1108 keep every channel.
TEST(MeterTelegrams, BlankSeparatedAndFixedFields)
{
    // ParseLX1108 fills reading, overrange, underrange and the lux mark. Character 5 picks the
    // unit, character 7 the scale and 12 to 15 the digits: 1234 with scale 2 is 12.34, and 0012
    // with scale 8 is 1200. A byte 0x18 among the digits means overrange and 0x19 underrange,
    // which wins if both occur. The literals are split after \x19 and \x18 because the following 0
    // would otherwise join the hex escape. The hygrometer and the anemometer put the second field
    // of the text into the first channel.
    runCases({
        {"PR506", ParsePR506, "DC -1.234 mV\r", {-0.001234, 0}},
        {"PR506 O.L", ParsePR506, "DC O.L MOhm\r", {kKept, 5.0}},
        {"PR506 short", ParsePR506, "DC 12", {kKept, kKept}},
        {"VC350 blank", ParseVC350, "  -12.34mV \r", {-0.01234, 0}},
        {"VC350 z", ParseVC350, "  12.345kHz\r", {12345, 0}},
        {"VC350 ohm sign", ParseVC350, "   1.234k\xEA \r", {1234, 0}},
        {"VC350 V at 11", ParseVC350, "   1.234 mV\r", {kKept, 0}},
        {"VC350 letter in number", ParseVC350, "  1.2x34mV \r", {kKept, 0}},
        {"VC350 digit in unit", ParseVC350, "  12.345V5 \r", {kKept, 0}},
        {"VC350 OL", ParseVC350, "   O.L  M\xEA \r", {kKept, 5.0}},
        {"VC350 11 characters", ParseVC350, "  -12.34mV ", {kKept, 0}},
        {"VC6x5", ParseVC6x5, "DC + 1.234 mV\r\n", {0.001234}},
        {"VC6x5 minus", ParseVC6x5, "DC-12.5V\r\n", {-12.5}},
        {"VC6x5 long line", ParseVC6x5, "DC + 1.234 mV   \r\n", {kKept}},
        {"VC6x5 no CR", ParseVC6x5, "DC 1.234 V\n", {kKept}},
        {"VC6x5 CR first", ParseVC6x5, "\rDC 1.234 V\n", {kKept}},
        {"GDM70x", ParseGDM70x, "xx 1.234mV  yy-0.500kHz ", {0.001234, -500}},
        {"GDM70x short", ParseGDM70x, "xx 1.234", {1.234, 0}},
        {"Sartorius", ParseSartorius, "-    12.34 g \r\n", {-12.34, 5.0}},
        {"Sartorius no unit", ParseSartorius, "+    12.34   \r\n", {12.34, 0}},
        {"Hygrometer", ParseHygrometer8711, " 23.5C  45.6%  ", {45.6, 23.5}},
        {"Hygrometer F", ParseHygrometer8711, " 74.3F  45.6%  ", {45.6, 74.3}},
        {"Hygrometer no %", ParseHygrometer8711, " 23.5C  45.6   ", {kKept, kKept}},
        {"Hygrometer no C", ParseHygrometer8711, " 23.5   45.6%  ", {45.6, kKept}},
        {"Anemometer", ParseAnemometer8903, "  12.5k 3.40m/s", {3.4, 12500}},
        {"Thermometer 8851", ParseThermometer8851, " 23.4C   ", {23.4}},
        {"Thermometer 8856", ParseThermometer8851, " 23.4C      -12.5C", {23.4, -12.5}},
        {"Thermometer no C", ParseThermometer8851, " 23.4       -12.5C", {kKept, kKept}},
        {"Manometer", ParseManometer82xxx, "P= 1013.25 hPa", {1013.25}},
        {"Manometer 8 characters", ParseManometer82xxx, "123456789", {12345678}},
        {"LX1108 lux", ParseLX1108, "xxxx5x2xxxx1234x", {12.34, 0, 0, 5.0}},
        {"LX1108 fc", ParseLX1108, "xxxx0x8xxxx0012x", {1200, 0, 0, 0}},
        {"LX1108 overrange", ParseLX1108, "xxxx5x0xxxx\x18\x18\x18\x18x", {0, 5.0, 0, 5.0}},
        {"LX1108 underrange", ParseLX1108, "xxxx5x0xxxx0\x19" "00x", {0, 0, 5.0, 5.0}},
        {"LX1108 both marks: underrange", ParseLX1108, "xxxx5x0xxxx\x19\x18" "00x", {0, 0, 5.0, 5.0}},
        {"LX1108 no integer", ParseLX1108, "xxxx5x2xxxx12a4x", {kKept, kKept, kKept, kKept}},
        {"LX1108 unknown scale", ParseLX1108, "xxxx5x5xxxx1234x", {kKept, kKept, kKept, kKept}},
        {"LX1108 15 characters", ParseLX1108, "xxxx5x2xxxx1234", {kKept, kKept, kKept, kKept}},
    });
}

TEST(MeterTelegrams, GDM70xStreamTakesTheTextBetweenTheLastTwoSTX)
{
    // Only the newest complete text is returned, so "one" is dropped along with "junk". The last
    // STX stays in the buffer as the start of the next telegram; with a single STX left, the
    // second call returns nothing and changes nothing.
    QByteArray collected = "junk\x02one\x02two\x02th";
    EXPECT_EQ(TakeGDM70xTelegram(collected), QByteArray("two"));
    EXPECT_EQ(collected, QByteArray("\x02th"));
    EXPECT_EQ(TakeGDM70xTelegram(collected), std::nullopt);
    EXPECT_EQ(collected, QByteArray("\x02th"));

    // Without any STX the buffer would grow for as long as data arrives, so it is cut to the limit
    // even when no telegram is found.
    QByteArray flood(3 * kGDM70xBufferLimit, 'x');
    EXPECT_EQ(TakeGDM70xTelegram(flood), std::nullopt);
    EXPECT_EQ(flood.size(), kGDM70xBufferLimit);
    // The cut also applies to what remains after a telegram was taken. The literal is split
    // because the letter a is a hex digit and would extend \x02.
    QByteArray tail = "\x02" "a\x02" + QByteArray(3 * kGDM70xBufferLimit, 'y');
    EXPECT_EQ(TakeGDM70xTelegram(tail), QByteArray("a"));
    EXPECT_EQ(tail.size(), kGDM70xBufferLimit);
}

// Segment telegrams: the bits of the listed digits and flags set.
struct TDigitBits {
    // Each member holds the number of the bit that lights this segment, counted from 1 as in
    // setBit.
    int a, b, c, d, e, f, g;
};

// Bit 1 is the top bit of the first byte: n = 16 gives byte index 1 and mask 0x80 >> 7 = 0x01.
// Bits already set stay set. n must lie between 1 and eight times the telegram's size.
void setBit(QByteArray& telegram, int n)
{
    telegram[(n - 1) / 8] = char(quint8(telegram[(n - 1) / 8]) | (0x80 >> ((n - 1) % 8)));
}

// Bit 0 of the pattern stands for segment a and bit 6 for g, so the pattern 0x06 lights b and c.
void lightDigit(QByteArray& telegram, const TDigitBits& bits, int pattern)
{
    const int order[7] = {bits.a, bits.b, bits.c, bits.d, bits.e, bits.f, bits.g};
    for (int s = 0; s < 7; ++s)
        if (pattern & (1 << s))
            setBit(telegram, order[s]);
}

// Indexed by the digit shown: kPatterns[7] is 0x07, the segments a, b and c.
constexpr int kPatterns[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Builds a 14-byte telegram from up to four digit patterns, left to right, and a list of single
// bits. A pattern of 0 leaves the digit dark; a fifth pattern would run past the table.
QByteArray vc8x0(std::initializer_list<int> patterns, std::initializer_list<int> flags, int marker = 0xE8)
{
    static constexpr TDigitBits digits[4] = {
        {16, 24, 22, 21, 14, 15, 23}, {32, 40, 38, 37, 30, 31, 39},
        {48, 56, 54, 53, 46, 47, 55}, {64, 72, 70, 69, 62, 63, 71}};
    QByteArray telegram(14, '\0');
    int k = 0;
    for (int p : patterns)
        lightDigit(telegram, digits[k++], p);
    for (int bit : flags)
        setBit(telegram, bit);
    // Assigned, not merged, so a flag among the bits 105 to 112 would be lost here.
    telegram[13] = char(marker);
    return telegram;
}

TEST(MeterTelegrams, SegmentBitsCountFromTheMostSignificantBitOfB0)
{
    // These three bytes hold the bits 1 to 24. Bit 16 is the lowest bit of 0x01; 0 and 25 lie
    // outside and must read as unlit.
    const QByteArray t = bytes({0x80, 0x01, 0x00});
    EXPECT_TRUE(SegmentBit(t, 1));
    EXPECT_FALSE(SegmentBit(t, 2));
    EXPECT_TRUE(SegmentBit(t, 16));
    EXPECT_FALSE(SegmentBit(t, 0));
    EXPECT_FALSE(SegmentBit(t, 25));
}

// The text shows the display as it stands, with a blank or minus in front, while value is in the
// base unit: " 0.123" with "mV" is 0.000123.
struct DecodeCase {
    const char* what;
    QByteArray telegram;
    const char16_t* text;
    const char16_t* unit;
    double value;
};

void runDecodeCases(TMeterReading (*decode)(QByteArrayView), std::initializer_list<DecodeCase> cases)
{
    for (const DecodeCase& c : cases) {
        const TMeterReading r = decode(c.telegram);
        EXPECT_EQ(r.ValueText, QString::fromUtf16(c.text)) << c.what;
        EXPECT_EQ(r.UnitText, QString::fromUtf16(c.unit)) << c.what;
        EXPECT_NEAR(r.Value, c.value, std::abs(c.value) * 1e-12) << c.what;
    }
}

TEST(MeterTelegrams, DecodeVC8x0)
{
    // Bit 13 is the minus sign, and 29, 45 and 61 are the points before the second, third and
    // fourth digit. A dark digit turns the whole text into O.L with value 0. Bit 86 shows % with
    // the marker 0xE8 but °C with 0xE1, and the lit prefix bit 85 then no longer scales: 123.1
    // stays 123.1. Where several prefixes are lit, one alone counts.
    const int p0 = kPatterns[0], p1 = kPatterns[1], p2 = kPatterns[2], p3 = kPatterns[3];
    runDecodeCases(DecodeVC8x0, {
        {"sign and point", vc8x0({p0, p1, p2, p3}, {13, 45}), u"-01.23", u"", -1.23},
        {"positive mV", vc8x0({p0, p1, p2, p3}, {29, 85, 102}), u" 0.123", u"mV", 0.000123},
        {"unlit digit", vc8x0({p0, 0, p2, p3}, {13, 102}), u" O.L", u"V", 0},
        {"last prefix wins", vc8x0({p1, p2, p3, p1}, {77, 78, 93}), u" 1231", u"nF", 1231e-9},
        {"M before n", vc8x0({p1, p2, p3, p1}, {87, 94}), u" 1231", u"MOhm", 1231e6},
        {"units in order", vc8x0({p1, p2, p3, p1}, {101, 102, 103}), u" 1231", u"AVHz", 1231},
        {"percent", vc8x0({p1, p2, p3, p1}, {61, 85, 102, 86}), u" 123.1", u"%", 123.1},
        {"degrees", vc8x0({p1, p2, p3, p1}, {61, 86}, 0xE1), u" 123.1", u"°C", 123.1},
        {"short telegram", QByteArray(3, '\0'), u" O.L", u"", 0},
    });
}

// Layout: five digits, the range in byte 6, the function in byte 7, the sign as bit 0x04 of byte
// 9, then CR and LF. More than five nibbles would spill into the range byte.
QByteArray vc9x0(std::initializer_list<int> nibbles, int range, int function, bool negative = false)
{
    QByteArray telegram(11, '\0');
    int i = 0;
    // A nibble above 9 is let through on purpose by the cases below: 0x0A becomes 0x3A and 0x0C
    // becomes the character "<".
    for (int n : nibbles)
        telegram[i++] = char(0x30 | n);
    telegram[5] = char(0x30 | range);
    telegram[6] = char(0x30 | function);
    telegram[8] = char(negative ? 0x04 : 0);
    telegram[9] = '\r';
    telegram[10] = '\n';
    return telegram;
}

TEST(MeterTelegrams, DecodeVC9x0)
{
    // The position of the point follows from function and range together: range 0 gives ".12345"
    // for function 0 but "012.34" for function 3. Ohms show four digits only, so the fifth, 9, is
    // dropped. 0x0A in the second place means overload. Other nibbles above 9 stay in the text and
    // end the number: ".1<345" has the value 0.1. Bytes absent from a short telegram count as 0.
    runDecodeCases(DecodeVC9x0, {
        {"ohms, range 2", vc9x0({1, 2, 3, 4, 9}, 2, 4), u" 1.234", u"kOhm", 1234},
        {"ohms, range 5", vc9x0({1, 2, 3, 4, 9}, 5, 4), u" 1.234", u"MOhm", 1.234e6},
        {"volts", vc9x0({0, 1, 2, 3, 4}, 1, 1, true), u"-0.1234", u"V", -0.1234},
        {"millivolts", vc9x0({0, 1, 2, 3, 4}, 0, 3), u" 012.34", u"mV", 0.01234},
        {"point in front", vc9x0({1, 2, 3, 4, 5}, 0, 0, true), u"-.12345", u"", -0.12345},
        {"point after all", vc9x0({1, 2, 3, 4, 5}, 9, 0), u" 12345.", u"", 12345},
        {"capacitance", vc9x0({1, 2, 3, 4, 5}, 3, 5), u" 1.2345", u"uF", 1.2345e-6},
        {"frequency", vc9x0({1, 2, 3, 4, 5}, 6, 12), u" 12.345", u"MHz", 12.345e6},
        {"degrees", vc9x0({0, 2, 3, 4, 5}, 0, 6), u" 0234.5", u"°C", 234.5},
        {"overload", vc9x0({0, 0x0A, 0, 0, 0}, 2, 4), u" O.L", u"kOhm", 0},
        {"nibble above 9", vc9x0({1, 0x0C, 3, 4, 5}, 0, 15), u" .1<345", u"%", 0.1},
        {"short telegram", bytes({0x31}), u" .10000", u"", 0.1},
    });
}

TEST(MeterTelegrams, SerialVCMetersCheckLengthAndMarker)
{
    const QByteArray vc820 = vc8x0({kPatterns[1], kPatterns[2], kPatterns[3], kPatterns[4]}, {102});
    // Differs from the accepted telegram in the marker byte alone, so nothing else can cause the
    // refusal.
    QByteArray otherMarker = vc820;
    otherMarker[13] = char(0xE0);
    // Unlike the decoders, which take any length, the parsers keep the channel when the length or
    // marker does not fit. Unlit digits are not a refusal: O.L writes 0.
    runCases({
        {"VC 820", ParseVC8x0, vc820, {1234}},
        {"VC 820 marker", ParseVC8x0, otherMarker, {kKept}},
        {"VC 820 13 bytes", ParseVC8x0, vc820.first(13), {kKept}},
        {"VC 820 unlit", ParseVC8x0, vc8x0({0, 0, 0, 0}, {}), {0}},
        {"VC 920", ParseVC9x0, vc9x0({1, 2, 3, 4, 9}, 2, 4), {1234}},
        {"VC 920 8 bytes", ParseVC9x0, vc9x0({1, 2, 3, 4, 9}, 2, 4).first(8), {kKept}},
    });
}

// A DT 4000 ZC telegram: B1..B14 with their index in the high nibble,
// digit codes in B2..B9, flags in the low nibbles.
QByteArray dt4000(const int (&codes)[4], std::initializer_list<std::pair<int, int>> flags)
{
    QByteArray telegram(14, '\0');
    for (int n = 1; n <= 14; ++n)
        telegram[n - 1] = char(n << 4);
    // A seven-bit code is split over two bytes, the low three bits first: 0x28 turns B2 into 0x20
    // and B3 into 0x35. Bit 8 of B2, B4, B6 and B8 stays free for the sign and the points.
    for (int k = 1; k <= 4; ++k) {
        telegram[2 * k - 1] = char(quint8(telegram[2 * k - 1]) | (codes[k - 1] & 7));
        telegram[2 * k] = char(quint8(telegram[2 * k]) | (codes[k - 1] >> 3));
    }
    // The flag bits must stay below 0x10, or they would change the index in the high nibble.
    for (const auto& [n, bit] : flags)
        telegram[n - 1] = char(quint8(telegram[n - 1]) | bit);
    return telegram;
}

TEST(MeterTelegrams, DT4000ZC)
{
    // The codes of the digits 1 to 4. An unknown code counts as 0, so 1234 with its second code
    // cleared reads 1034. Of two points the one that divides by more wins, and nano and milli win
    // over the prefixes set beside them.
    const int c1 = 0x28, c2 = 0x5D, c3 = 0x79, c4 = 0x3A;
    runCases({
        {"digits", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {}), {1234}},
        {"point /100, sign", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {{6, 8}, {2, 8}}), {-12.34}},
        {"point /1000 first", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {{4, 8}, {6, 8}}), {1.234}},
        {"point /10", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {{8, 8}}), {123.4}},
        {"kilo", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {{10, 2}}), {1234e3}},
        {"nano wins", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {{11, 2}, {10, 4}}), {1234e-9}},
        {"milli over mega", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {{11, 2}, {11, 8}}), {1.234}},
        {"unknown code", ParseDT4000ZC, dt4000({c1, 0x00, c3, c4}, {}), {1034}},
        {"13 bytes", ParseDT4000ZC, dt4000({c1, c2, c3, c4}, {}).first(13), {kKept}},
    });
}

TEST(MeterTelegrams, DT4000ZCResynchronises)
{
    // Everything before the first byte with index 1 is dropped: 0x75, 0x8E and 0x9F go and 0x10
    // leads the buffer.
    QByteArray collected = bytes({0x75, 0x8E, 0x9F, 0x10, 0x2A});
    ResyncDT4000ZC(collected);
    EXPECT_EQ(collected, bytes({0x10, 0x2A}));
    // With no index 1 in sight, only the last byte is kept.
    QByteArray lost = bytes({0x75, 0x8E, 0x9F});
    ResyncDT4000ZC(lost);
    EXPECT_EQ(lost, bytes({0x9F}));
}

QByteArray hc608(std::initializer_list<int> patterns, std::initializer_list<int> flags)
{
    // The bits of a digit are not evenly spaced: the fourth digit has its a at 213 but its b at
    // 232, so the numbers cannot be computed from the first digit's.
    static constexpr TDigitBits digits[5] = {
        {117, 128, 126, 120, 118, 119, 127}, {133, 144, 142, 136, 134, 135, 143},
        {157, 168, 166, 160, 158, 159, 167}, {213, 232, 230, 216, 214, 215, 231},
        {237, 248, 246, 240, 238, 239, 247}};
    QByteArray telegram(49, '\0');
    int k = 0;
    for (int p : patterns)
        lightDigit(telegram, digits[k++], p);
    for (int bit : flags)
        setBit(telegram, bit);
    return telegram;
}

TEST(MeterTelegrams, HC608)
{
    const int p1 = kPatterns[1], p2 = kPatterns[2], p3 = kPatterns[3], p4 = kPatterns[4];
    // This display draws its 7 as 0x2E. The usual 0x07 is an unknown pattern and makes the whole
    // reading 0, whereas a dark digit merely counts as 0: two dark ones before 3, 4, 1 give 341.
    // The order of the flags in a case has no effect, since each just sets its bit.
    runCases({
        {"digits, point, volts", ParseHC608, hc608({p1, p2, p3, p4, 0x2E}, {141, 271}), {12.347}},
        {"sign, milli", ParseHC608, hc608({p1, p2, p3, p4, 0x3F}, {110, 125, 278, 271}), {-1.234e-3}},
        {"unlit is 0", ParseHC608, hc608({0, 0, p3, p4, p1}, {}), {341}},
        {"last prefix wins", ParseHC608, hc608({p1, p1, p1, p1, p1}, {279, 277, 263}), {11111e-9}},
        {"standard 7 is none", ParseHC608, hc608({p1, 0x07, p1, p1, p1}, {271}), {0}},
        {"48 bytes", ParseHC608, hc608({p1, p2, p3, p4, p1}, {}).first(48), {kKept}},
    });
}

TEST(MeterTelegrams, HC608TelegramsAreCountedOffTheReads)
{
    // Two telegrams as sent (48 bytes each, "]" last) whose segment bytes
    // hold "]" too; the decoding sees each behind a zero byte.
    QByteArray t1 = hc608({kPatterns[1], kPatterns[2], kPatterns[3], kPatterns[4], kPatterns[5]}, {271});
    QByteArray t2 = hc608({kPatterns[6], kPatterns[7], kPatterns[8], kPatterns[9], kPatterns[0]}, {262});
    // Index 48 is the real end; 20 and 30 are data bytes that look like one.
    for (QByteArray* t : {&t1, &t2}) {
        (*t)[20] = ']';
        (*t)[30] = ']';
        (*t)[48] = ']';
    }
    const QByteArray s1 = t1.sliced(1), s2 = t2.sliced(1);
    // In the split case s2.first(20) ends exactly on index 20 of t2, a data "]", so a decoder that
    // trusted the end mark alone would cut there. Before the count is established, or after it
    // fails, a read that ends in "]" fixes it: the 47-byte telegram is given up and the next one
    // comes out whole.
    const struct {
        const char* what;
        std::vector<QByteArray> reads;
        QList<QByteArray> telegrams;  // as decoded, in order
    } cases[] = {
        {"a whole telegram in one read", {s1}, {t1}},
        {"two in one read, then one", {s1 + s2, s1}, {t1, t2, t1}},
        {"split after a data byte \"]\"", {s1, s2.first(20), s2.sliced(20)}, {t1, t2}},
        {"split three ways", {s1, s2.first(5), s2.sliced(5, 30), s2.sliced(35), s1}, {t1, t2, t1}},
        {"caught in the middle", {s1.sliced(25), s2}, {t2}},
        {"a first read without the end waits", {s1.first(10), s1.sliced(10), s2}, {t1, t2}},
        {"a lost byte: the count starts again at a read's end", {s1, s2.sliced(1), s1, s2}, {t1, t1, t2}},
        {"bytes without an end before a counted telegram", {QByteArray(30, 'x') + s2}, {t2}},
    };
    for (const auto& c : cases) {
        // The count carries over from read to read, so each case needs its own state.
        THC608Frames frames;
        QList<QByteArray> got;
        for (const QByteArray& read : c.reads)
            got += FeedHC608(frames, read);
        EXPECT_EQ(got, c.telegrams) << c.what;
        // Less than one telegram may remain, otherwise the buffer would grow with each read.
        EXPECT_LT(frames.Pending.size(), THC608Frames::kSent) << c.what;
    }
}

TEST(MeterTelegrams, MS1280)
{
    // Nine bytes are decoded; ten are reported as TooLong and eight as Ignored, both without
    // touching a channel. Each reading is four digits packed two to a byte: 0x12 0x34 reads 12.34,
    // and 0x50 0x00 reads 50. A fixed code that is not listed still sets K2 to 0 but keeps K1 and
    // the overrange mark.
    const struct {
        const char* what;
        QByteArray telegram;
        std::vector<double> expected;  // K1, K2, overrange
        TMS1280Telegram result;
    } cases[] = {
        {"fixed 400", bytes({0, 0xB5, 0, 0, 0x77, 0, 0, 0, 0}), {400, 0, 0}, TMS1280Telegram::Decoded},
        {"fixed code not listed", bytes({0, 0xB5, 0, 0, 0x78, 0, 0, 0, 0}), {kKept, 0, kKept}, TMS1280Telegram::Decoded},
        {"volts", bytes({0, 0x01, 0x04, 0x12, 0x34, 0x04, 0x50, 0x00, 0}), {12.34, 50, 0}, TMS1280Telegram::Decoded},
        {"negative, KHz", bytes({0, 0x11, 0x18, 0x12, 0x34, 0x02, 0x12, 0x34, 0}), {-1.234, 123.4e3, 0}, TMS1280Telegram::Decoded},
        {"overload 1", bytes({0, 0x20, 0x20, 0x12, 0x34, 0x20, 0x12, 0x34, 0}), {kKept, kKept, 5.0}, TMS1280Telegram::Decoded},
        {"10 bytes", QByteArray(10, '\x01'), {kKept, kKept, kKept}, TMS1280Telegram::TooLong},
        {"8 bytes", QByteArray(8, '\x01'), {kKept, kKept, kKept}, TMS1280Telegram::Ignored},
    };
    for (const auto& c : cases) {
        std::vector<double> values(3, kKept);
        EXPECT_EQ(ParseMS1280(c.telegram, values), c.result) << c.what;
        expectValues(values, c.expected, c.what);
    }
}

// Every parser and decoder over garbled telegrams: none throws, none reads
// past the telegram (the sanitizers watch), none writes a channel it does
// not have.
TEST(MeterTelegrams, GarbledTelegramsNeverThrow)
{
    // The two decoders take no channels, so for them only the absence of an exception is tested.
    const std::vector<std::pair<const char*, TParser>> parsers = {
        {"Metex", ParseMetexLines}, {"VC6x0", ParseVC6x0}, {"PR506", ParsePR506}, {"VC350", ParseVC350},
        {"VC6x5", ParseVC6x5}, {"GDM70x", ParseGDM70x}, {"Sartorius", ParseSartorius},
        {"Hygrometer", ParseHygrometer8711}, {"Anemometer", ParseAnemometer8903},
        {"Thermometer", ParseThermometer8851}, {"Manometer", ParseManometer82xxx}, {"LX1108", ParseLX1108},
        {"VC8x0", ParseVC8x0}, {"VC9x0", ParseVC9x0}, {"DT4000ZC", ParseDT4000ZC}, {"HC608", ParseHC608},
        {"MS1280", [](QByteArrayView t, std::span<double> v) { ParseMS1280(t, v); }},
        {"DecodeVC8x0", [](QByteArrayView t, std::span<double>) { DecodeVC8x0(t); }},
        {"DecodeVC9x0", [](QByteArrayView t, std::span<double>) { DecodeVC9x0(t); }},
    };
    std::vector<QByteArray> telegrams = {
        {}, "\r", "O.L", " \r\n", QByteArray(14, '\xFF'), QByteArray(16, '\x18'), QByteArray(49, '\xFF'),
        QByteArray(56, ' '), QByteArray(9, '\xFF'), QByteArray(14, '\0'), "-.-E-+e\r", "1e99999 V     \r",
        "xxxx5x2xxxx\x19\x18zzx", "xxxx5x2xxxx-999x", "xxxx5x2xxxx+12 x", "  ++-- \xEA\xF8z\r\n",
    };
    // The fixed seed gives the same telegrams in every run, so a failure can be repeated.
    std::mt19937 random(60);
    // The lengths include those the parsers accept, such as 9, 14, 16, 49 and 56, so random bytes
    // get past the length checks. Twelve lengths times eight make 96 telegrams.
    for (int n : {1, 8, 9, 13, 14, 15, 16, 27, 49, 56, 99, 300})
        for (int i = 0; i < 8; ++i) {
            QByteArray t(n, '\0');
            for (char& c : t)
                c = char(random() & 0xFF);
            telegrams.push_back(t);
        }
    for (const auto& [name, parse] : parsers)
        for (size_t channels = 0; channels <= 5; ++channels)
            for (const QByteArray& t : telegrams) {
                // One element more than the parser is given: it must still hold kKept afterwards.
                // With channels at 0 the parser gets an empty span.
                std::vector<double> values(channels + 1, kKept);
                EXPECT_NO_THROW(parse(t, std::span(values).first(channels))) << name;
                EXPECT_EQ(values.back(), kKept) << name << " wrote past its channels";
            }
}

} // namespace

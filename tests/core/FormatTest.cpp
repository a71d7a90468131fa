/*
 * Pins down the exact text that a number gets in each format kind, and how a TFormat is stored in
 * a stream and read back. Tables of flags, digits, decimals and value go straight through
 * FormatNumber; later tests use TFormat, whose FormatValue puts plus sign, prefix and suffix
 * around such a text. Two settings outside the format also count: the locale for the decimal
 * separator, and the global Language for the kind names. Tests that change them put them back, by
 * a scope object or by assignment, because the tests share one process.
 */
#include "core/Format.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/Stream.h"

#include "tests/support/DesktopScope.h"
#include "tests/support/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

using F = TFormatOptions;

constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

// For the fixed kind digits counts the places before the comma and decimals those after it. For
// float and exponential digits counts significant digits, for hexadecimal and binary the
// characters of the field.
struct Case {
    std::uint8_t flags;
    int digits, decimals;
    Extended value;
    const char* text;
};

// Switches the user's locale for one test.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale is a copy of the current default. Members are initialised
    // before the constructor body runs, so this holds the old locale by the time setDefault
    // replaces it.
    QLocale m_saved;
};

} // namespace

TEST(Format, NumbersAsTheDisplaysShowThem)
{
    // A fixed field is the sign place, the digits, the comma and the decimals: 3 and 2 give 1 + 3
    // + 1 + 2 = 7. A value too wide after rounding turns all but the sign place into '>'. Float
    // has digits + 2 places and leaves the comma's place blank when no decimals fit, as in " 123
    // ". Width is not the only limit: 1.5e12 overflows a float field of 13 digits, and 4294967296,
    // nine hexadecimal digits long, overflows a field of ten because it exceeds 32 bits.
    // Hexadecimal and binary have no sign place, so a negative value fills the field with '>'.
    static const Case kCases[] = {
        // Fixed, digits 3, decimals 2: a field of 7.
        {F::Fixed, 3, 2, 1.5L, " 001,50"},
        {F::Fixed | F::NoZero, 3, 2, 1.5L, "   1,50"},
        {F::Fixed, 3, 2, -1.5L, "-001,50"},
        {F::Fixed | F::NoZero, 3, 2, -1.5L, "  -1,50"},
        {F::Fixed, 3, 2, 1234, " >>>>>>"},
        {F::Fixed, 3, 2, 999.994L, " 999,99"},
        {F::Fixed, 3, 2, 999.996L, " >>>>>>"},  // rounds to 1000,00
        {F::Fixed, 3, 2, -123.45L, "-123,45"},   // the minus takes the sign place
        {F::Fixed, 3, 2, -1234, "->>>>>>"},
        {F::Fixed, 3, 2, 0, " 000,00"},
        {F::Fixed | F::NoZero, 3, 2, 0, "   0,00"},
        {F::Fixed, 3, 2, -0.0L, " 000,00"},
        {F::Fixed, 3, 2, 0.125L, " 000,13"},  // an exact half rounds away from zero
        {F::Fixed, 3, 2, -0.125L, "-000,13"},
        {F::Fixed, 3, 2, 1.005L, " 001,00"},  // 1.005 is a little below 1.005 in binary
        // Fixed without decimals: a field of digits + 1.
        {F::Fixed, 2, 0, 99, " 99"},
        {F::Fixed, 2, 0, 100, " >>"},
        {F::Fixed, 2, 0, 2.5L, " 03"},
        {F::Fixed, 2, 0, -7, "-07"},
        {F::Fixed | F::NoZero, 2, 0, -7, " -7"},
        {F::Fixed, 1, 0, 5, " 5"},
        // Float, digits 3.
        {F::Float, 3, 0, 1.23456L, " 1,23"},
        {F::Float, 3, 0, 123.4L, " 123 "},
        {F::Float, 3, 0, -0.5L, "-0,50"},
        {F::Float, 3, 0, 0.001234L, " 0,00"},
        {F::Float, 3, 0, 2000, " >>>>"},
        {F::Float, 3, 0, 999.4L, " 999 "},
        {F::Float, 3, 0, 999.6L, " 999 "},  // cut, not rounded again
        {F::Float, 3, 0, 1000, " >>>>"},
        {F::Float, 3, 0, -1000, "->>>>"},
        {F::Float, 3, 0, 2e12L, " >>>>"},
        {F::Float, 3, 0, 12.345L, " 12,3"},
        {F::Float, 3, 0, 9.9996L, " 10,0"},  // rounding adds an integer digit
        {F::Float | F::NoZero, 3, 0, 1.5L, " 1,50"},
        {F::Float, 13, 0, 1e12L, " 1000000000000 "},
        {F::Float, 13, 0, 1.5e12L, " >>>>>>>>>>>>>>"},
        // Exponential: the decimal separator of the user's locale (German here).
        {F::Expo, 3, 0, 1234, " 1,23E+03"},
        {F::Expo, 3, 0, -1234, "-1,23E+03"},
        {F::Expo, 3, 0, 0, " 0,00E+00"},
        {F::Expo, 4, 0, 1.5e-120L, " 1,500E-120"},
        {F::Expo, 2, 0, 0.125L, " 1,3E-01"},
        {F::Expo, 1, 0, 7, " 7E+00"},
        // Hexadecimal, digits 4.
        {F::Hexadecimal, 4, 0, 255, "00FF"},
        {F::Hexadecimal, 4, 0, 65535.9L, "FFFF"},
        {F::Hexadecimal, 4, 0, 65536, ">>>>"},
        {F::Hexadecimal, 4, 0, -1, ">>>>"},
        {F::Hexadecimal | F::NoZero, 4, 0, 255, "00FF"},
        {F::Hexadecimal, 8, 0, 4294967295.0L, "FFFFFFFF"},
        {F::Hexadecimal, 10, 0, 4294967296.0L, ">>>>>>>>>>"},
        // Binary, digits 4.
        {F::Binary, 4, 0, 5, "0101"},
        {F::Binary, 4, 0, 15, "1111"},
        {F::Binary, 4, 0, 16, ">>>>"},
        // Only the integer part counts, for the width too.
        {F::Binary, 4, 0, 15.99L, "1111"},
        {F::Binary, 8, 0, 255.5L, "11111111"},
        {F::Binary, 1, 0, 1.5L, "1"},
        {F::Binary, 4, 0, -0.5L, ">>>>"},
        {F::Binary, 4, 0, -1, ">>>>"},
        // Unformatted: up to 15 significant digits.
        {F::Unformatted, 3, 2, 1.5L, "1,5"},
        {F::Unformatted, 3, 2, 100, "100"},
        {F::Unformatted, 3, 2, 0.1L, "0,1"},
        {F::Unformatted, 3, 2, 1.0L / 3, "0,333333333333333"},
        {F::Unformatted, 3, 2, -2.5L, "-2,5"},
        {F::Unformatted, 3, 2, 0.00001L, "0,00001"},
        {F::Unformatted, 3, 2, 0.0000015L, "1,5E-6"},
        {F::Unformatted, 3, 2, 123456789012345.0L, "123456789012345"},
        {F::Unformatted, 3, 2, 1e20L, "1E20"},
        // The first kind bit in the order Unformatted, Expo, Fixed, Float, Hex, Binary decides.
        {F::Fixed | F::Unformatted, 3, 2, 1.5L, "1,5"},
        {F::Float | F::Fixed, 3, 2, 1.5L, " 001,50"},
        {F::NoZero, 3, 2, 1.5L, ""},
    };
    // The value is narrowed to double for the failure message only; the formatting gets the full
    // Extended.
    for (const Case& c : kCases)
        EXPECT_EQ(FormatNumber(c.flags, c.digits, c.decimals, c.value), QString::fromUtf8(c.text))
            << "flags " << int(c.flags) << " " << c.digits << "/" << c.decimals << " value "
            << double(c.value);
}

TEST(Format, NotANumberAndInfinityReadWell)
{
    // NaN is set to the right of the field: fixed 3 and 2 has seven places, so four blanks come
    // before NAN. Infinity counts as an overflow in fixed and float and keeps its sign, while
    // exponential and unformatted spell it out. Hexadecimal and binary show '>' for both.
    static const Case kCases[] = {
        {F::Fixed, 3, 2, kNaN, "    NAN"},
        {F::Fixed, 1, 0, kNaN, " NAN"},  // wider than its field rather than cut
        {F::Fixed, 3, 2, kInf, " >>>>>>"},
        {F::Fixed, 3, 2, -kInf, "->>>>>>"},
        {F::Float, 3, 0, kNaN, "  NAN"},
        {F::Float, 3, 0, kInf, " >>>>"},
        {F::Float, 3, 0, -kInf, "->>>>"},
        {F::Expo, 3, 0, kNaN, " NAN"},
        {F::Expo, 3, 0, -kInf, "-INF"},
        {F::Hexadecimal, 4, 0, kNaN, ">>>>"},
        {F::Binary, 4, 0, kInf, ">>>>"},
        {F::Unformatted, 3, 2, kNaN, "NAN"},
        {F::Unformatted, 3, 2, kInf, "INF"},
        {F::Unformatted, 3, 2, -kInf, "-INF"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(FormatNumber(c.flags, c.digits, c.decimals, c.value), QString::fromUtf8(c.text))
            << "flags " << int(c.flags);
}

TEST(Format, FixedAndFloatWriteACommaWhateverTheLocale)
{
    // This locale writes a decimal point, so any point in the results would show that the locale
    // had leaked in.
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const Extended values[] = {1.5L, -0.25L, 123.456L, 0.001L, 99.99L, -7};
    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (const std::uint8_t flags : {std::uint8_t(F::Fixed), std::uint8_t(F::Fixed | F::NoZero),
                                     std::uint8_t(F::Float)})
        for (int digits = 1; digits <= 6; ++digits)
            for (const Extended v : values) {
                // Values too wide for the field are included on purpose: 123.456 with one digit
                // gives only '>' signs, which must not contain a point either.
                const QString s = FormatNumber(flags, digits, 3, v);
                EXPECT_FALSE(s.contains(QLatin1Char('.'))) << s.toStdString();
            }
}

// Each shown number keeps its own rule on every desktop and in every
// interface language: the fixed and float kinds and NumberToText a decimal
// comma; the exponential and unformatted kinds the desktop's separator,
// which the interface language (Qt's default locale) does not change.
TEST(Format, ShownNumbersFollowTheirRuleWhateverTheInterfaceLanguage)
{
    // The United Kingdom locale writes a point, the other two a comma, so a kind that wrongly
    // followed the interface language would fail on some pair.
    const QLocale interfaces[] = {QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::French, QLocale::France)};
    const struct {
        const char* desktop;
        const char* separator;
    } desktops[] = {{"de_DE.UTF-8", ","}, {"fr_FR.UTF-8", ","}, {"C", "."}};
    for (const auto& d : desktops) {
        const DesktopScope desktop(d.desktop);
        // Without the desktop locale the comparisons below would prove nothing, so the test stops
        // here and gives the reason. The scope objects are still destroyed on this early return.
        ASSERT_TRUE(desktop.ok()) << desktop.why();
        const QString p = QLatin1String(d.separator);
        for (const QLocale& language : interfaces) {
            // Lives for one pass of the loop, so each language starts from the restored default.
            const LocaleScope interface(language);
            SCOPED_TRACE(std::string(d.desktop) + " / " + language.name().toStdString());
            // The expected text is built around the desktop's separator: under "C" it reads "
            // 1.23E+03" whichever interface language is set.
            EXPECT_EQ(FormatNumber(F::Expo, 3, 0, 1234), QStringLiteral(" 1") + p + QStringLiteral("23E+03"));
            EXPECT_EQ(FormatNumber(F::Unformatted, 0, 0, 1.5L), QStringLiteral("1") + p + QStringLiteral("5"));
            EXPECT_EQ(FormatNumber(F::Float, 3, 2, 3.84L), QStringLiteral(" 3,84"));
            EXPECT_EQ(FormatNumber(F::Fixed, 1, 2, 4.7L), QStringLiteral(" 4,70"));
            EXPECT_EQ(NumberToText(0.5L), QStringLiteral("0,5"));
        }
    }
}

TEST(Format, OutOfRangeDigitsStayBounded)
{
    // The negative decimals count as 0 as well, so no comma appears.
    EXPECT_EQ(FormatNumber(F::Fixed, -5, -3, 1), QStringLiteral(" "));  // digits 0: only the sign place
    // The field width is capped at 64 characters, whatever number of digits is asked for.
    EXPECT_EQ(FormatNumber(F::Hexadecimal, 1000, 0, 1).size(), 64);
    // The exponential kind needs a digit before the exponent, so 0 digits is treated as 1.
    EXPECT_EQ(FormatNumber(F::Expo, 0, 0, 1234), QStringLiteral(" 1E+03"));
}

TEST(Format, PlusSignRules)
{
    TFormat f;
    f.Flags = F::Fixed | F::NoZero;
    f.Digits = 3;
    f.Decimals = 2;
    f.Plus = true;
    // Without leading zeros the plus stands right before the first digit, not in the sign place at
    // the start of the field; the width stays seven.
    EXPECT_EQ(f.FormatValue(1.5L), QStringLiteral("  +1,50"));
    EXPECT_EQ(f.FormatValue(-1.5L), QStringLiteral("  -1,50"));
    f.Flags = F::Fixed;
    // With leading zeros the number fills the field, so the plus replaces the blank in the sign
    // place.
    EXPECT_EQ(f.FormatValue(1.5L), QStringLiteral("+001,50"));
    EXPECT_EQ(f.FormatValue(-1.5L), QStringLiteral("-001,50"));
    f.Flags = F::Float;
    EXPECT_EQ(f.FormatValue(1.23456L), QStringLiteral("+1,23"));
    f.Flags = F::Expo;
    EXPECT_EQ(f.FormatValue(1234), QStringLiteral("+1,23E+03"));
    // Hexadecimal, binary and unformatted take no plus sign.
    f.Flags = F::Hexadecimal;
    f.Digits = 4;
    // Plus is still set here, and the text must come out as if it were not.
    EXPECT_EQ(f.FormatValue(255), QStringLiteral("00FF"));
    f.Flags = F::Unformatted;
    EXPECT_EQ(f.FormatValue(2), QStringLiteral("2"));

    f.Flags = F::Float;
    f.Digits = 3;
    f.Prefix = QStringLiteral("U=");
    f.Suffix = QStringLiteral(" V");
    // The prefix goes before the sign: "U=", then "-0,50", then " V".
    EXPECT_EQ(f.FormatValue(-0.5L), QStringLiteral("U=-0,50 V"));
    // FormatText gets text that is already formatted. With Plus set, a leading blank becomes the
    // plus sign; a leading minus stays as it is.
    EXPECT_EQ(f.FormatText(QStringLiteral(" 12")), QStringLiteral("U=+12 V"));
    EXPECT_EQ(f.FormatText(QStringLiteral("-12")), QStringLiteral("U=-12 V"));
    f.Plus = false;
    EXPECT_EQ(f.FormatText(QStringLiteral(" 12")), QStringLiteral("U= 12 V"));
}

TEST(Format, KindNamesFollowTheLanguage)
{
    // Relies on Language being 0, the value that the tests changing it restore.
    EXPECT_EQ(FormatKindName(F::Float), QStringLiteral("Fliesskomma"));
    // Only the kind bit picks the name; NoZero has no influence on it.
    EXPECT_EQ(FormatKindName(F::Fixed | F::NoZero), QStringLiteral("Fest"));
    EXPECT_EQ(FormatKindName(F::Binary), QStringLiteral("Binär"));
    EXPECT_EQ(FormatKindName(F::Unformatted), QStringLiteral("Unformatiert/$String"));
    Language = 1;
    EXPECT_EQ(FormatKindName(F::Hexadecimal), QStringLiteral("Hexadecimal"));
    EXPECT_EQ(FormatKindName(F::Expo), QStringLiteral("Exponential"));
    Language = 0;
    // No kind bit set gives an empty name, not a default kind.
    EXPECT_EQ(FormatKindName(0), QString());
}

TEST(Format, StreamRoundTripsAndIgnoresTheVersion)
{
    TFormat f;
    f.Flags = F::Fixed | F::NoZero;
    f.Digits = 5;
    f.Decimals = 1;
    // The umlaut here and the degree sign in the suffix check that characters outside ASCII
    // survive the stream.
    f.Prefix = QStringLiteral("Ü:");
    f.Suffix = QStringLiteral(" °C");
    f.Plus = true;

    ByteStream s;
    StreamWriter w(s);
    f.WriteToStream(w);
    // Writing leaves the position behind the last byte, so it goes back to the start before
    // reading.
    s.setPosition(0);
    StreamReader r(s);
    TFormat back;
    back.ReadFromStream(r);
    EXPECT_EQ(back, f);
    // Reading has to consume exactly what was written, or whatever follows a format in a longer
    // stream would be read from the wrong place.
    EXPECT_TRUE(s.atEnd());

    // The layout: Int version, Int digits, Int decimals, seven flag
    // Booleans, Bool plus, String prefix, String suffix.
    ByteStream stored;
    StreamWriter sw(stored);
    sw.writeInteger(77);  // whatever version was written
    sw.writeInteger(4);
    sw.writeInteger(0);
    // The sixth Boolean is the hexadecimal flag, as the check on Flags below shows. The order of
    // the seven is part of the stored layout and cannot change without misreading existing data.
    for (const bool bit : {false, false, false, false, false, true, false})
        sw.writeBoolean(bit);
    sw.writeBoolean(false);
    sw.writeString(QStringLiteral("$"));
    sw.writeString(QString());
    stored.setPosition(0);
    StreamReader sr(stored);
    TFormat hex;
    hex.ReadFromStream(sr);
    EXPECT_EQ(hex.Flags, F::Hexadecimal);
    EXPECT_EQ(hex.Digits, 4);
    EXPECT_EQ(hex.Decimals, 0);
    EXPECT_EQ(hex.Prefix, QStringLiteral("$"));
    // 4095 is FFF, filled to the four digits read from the stream, with the stored "$" in front.
    EXPECT_EQ(hex.FormatValue(4095), QStringLiteral("$0FFF"));
}

TEST(Format, DamagedStreamsRaiseAndChangeNothing)
{
    // Builds a stored format by hand. Without complete it ends after the seven flags, so the plus
    // sign and both strings are missing.
    auto stream = [](int digits, bool complete) {
        ByteStream s;
        StreamWriter w(s);
        w.writeInteger(1);
        w.writeInteger(digits);
        w.writeInteger(2);
        for (int i = 0; i < 7; ++i)
            w.writeBoolean(i == 0);
        if (complete) {
            w.writeBoolean(true);
            w.writeString(QStringLiteral("a"));
            w.writeString(QStringLiteral("b"));
        }
        s.setPosition(0);
        return s;
    };
    const TFormat original;
    // A digit count that is far too large or negative must be reported as a bad value even though
    // the stream is complete. The last case has valid digits and simply runs out of data.
    for (const auto& [digits, complete, kind] :
         {std::tuple{1000000, true, StreamError::Kind::BadValue}, std::tuple{-1, true, StreamError::Kind::BadValue},
          std::tuple{3, false, StreamError::Kind::Truncated}}) {
        ByteStream s = stream(digits, complete);
        StreamReader r(s);
        TFormat f;
        try {
            f.ReadFromStream(r);
            ADD_FAILURE() << "no error for digits " << digits;
        } catch (const StreamError& e) {
            EXPECT_EQ(e.kind(), kind);
        }
        // The truncated stream fails only after digits, decimals and flags were readable. For f to
        // stay equal to a default format, nothing may be stored in it before the whole record has
        // been read and checked.
        EXPECT_EQ(f, original);
    }
}

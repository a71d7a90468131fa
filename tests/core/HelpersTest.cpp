/*
 * Pins down the exact results of the shared helper functions: numbers, hexadecimal words, times
 * and durations to and from text, clean names, the search for data files and the calls for help.
 * Most tests run a table of inputs and expected results through one function and print the input
 * when a row fails. Several helpers depend on program-wide state, such as the project folder, the
 * language, the desktop locale and the help viewer. Tests that change such state set it back at
 * the end, by a scope guard or by hand.
 */
#include "core/Helpers.h"

#include "core/Globals.h"
#include "core/HelpSeam.h"
#include "core/NumberConventions.h"

#include "tests/support/TestComponents.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Creates an empty file, with its folders first because QFile does not create them. The ASSERT
// leaves only this function, so the calling test goes on after a failure.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}


constexpr Extended kInfinity = std::numeric_limits<Extended>::infinity();

} // namespace

TEST(Helpers, NumberToTextUsesTheGeneralFormatWithDecimalComma)
{
    // Values are Extended because the tables reach beyond the range of a double, as 1e4000 does.
    struct Case {
        Extended value;
        const char* text;
    };
    // Eight significant digits, trailing zeros dropped. More than eight digits before the comma
    // switch to the exponent form with at least four exponent digits: 123456789 becomes
    // "1,2345679E0008", while 12345678 stays as it is. Small numbers switch between 0.00001 and
    // 0.000001. A negative zero loses its sign.
    static const Case kCases[] = {
        {5, "5"},
        {0.5L, "0,5"},
        {2.25L, "2,25"},
        {1.0L / 3, "0,33333333"},
        {2.0L / 3, "0,66666667"},
        {-2.5L, "-2,5"},
        {0, "0"},
        {-0.0L, "0"},
        {100, "100"},
        {12345678, "12345678"},
        {-12345678.9L, "-12345679"},
        {123456789, "1,2345679E0008"},
        {99999999.5L, "1E0008"},  // rounding to eight digits adds an integer digit
        {1e20L, "1E0020"},
        {0.00001L, "0,00001"},
        {0.0000123456789L, "0,000012345679"},
        {0.000001L, "1E-0006"},
        {-1.5e-300L, "-1,5E-0300"},
        {1e4000L, "1E4000"},
        {kInfinity, "INF"},
        {-kInfinity, "-INF"},
        {std::numeric_limits<Extended>::quiet_NaN(), "NAN"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(NumberToText(c.value), QLatin1String(c.text)) << c.text;
}

TEST(Helpers, FormatGeneralWithOtherPrecisionsAndSeparators)
{
    const QString p = QStringLiteral(".");
    struct Case {
        Extended v;
        // precision counts significant digits, expDigits is the least number of exponent digits,
        // filled up with zeros. With 3 and 3, 999.6 rounds to 1000, which has four integer digits,
        // and so becomes "1E003". With expDigits 0 the exponent is written without padding, as in
        // "1E20".
        int precision, expDigits;
        QString want;
    } cases[] = {
        {0, 3, 3, QStringLiteral("0")},
        {3.14159L, 3, 3, QStringLiteral("3") + p + QStringLiteral("14")},
        {999.4L, 3, 3, QStringLiteral("999")},
        {999.6L, 3, 3, QStringLiteral("1E003")},
        {1234.5L, 3, 3, QStringLiteral("1") + p + QStringLiteral("23E003")},
        {-0.00012345L, 3, 3, QStringLiteral("-0") + p + QStringLiteral("000123")},
        {0.000001L, 3, 3, QStringLiteral("1E-006")},
        {1.0L, 15, 0, QStringLiteral("1")},
        {0.5L, 15, 0, QStringLiteral("0") + p + QStringLiteral("5")},
        {1e20L, 15, 0, QStringLiteral("1E20")},
        {std::numeric_limits<Extended>::quiet_NaN(), 3, 3, QStringLiteral("NAN")},
        {-std::numeric_limits<Extended>::infinity(), 3, 3, QStringLiteral("-INF")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatGeneral(c.v, c.precision, c.expDigits, p), c.want) << double(c.v);
}

TEST(Helpers, NumberToTextNeverWritesAPoint)
{
    const QLocale saved;
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const char* c : {"C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
            // If a locale is not installed, the call fails and the previous one stays in force, so
            // the test also runs on systems that lack some of them.
            std::setlocale(LC_NUMERIC, c);
            for (Extended v : {0.5L, 1234.5678L, -1e-9L, 3.25e30L})
                EXPECT_FALSE(NumberToText(v).contains(QLatin1Char('.'))) << NumberToText(v).toStdString();
        }
    }
    // Both settings apply to the whole process. The loop uses only EXPECT, so a failing value does
    // not skip this restoring.
    std::setlocale(LC_NUMERIC, savedC.c_str());
    QLocale::setDefault(saved);
}

TEST(Helpers, ExtractNumberReadsLeniently)
{
    // Leading text is skipped, blanks are dropped ("1 000" is 1000), and comma and point both
    // count as the decimal sign. A minus counts only directly before the first digit: "--5" is -5,
    // but "-,5" is 0.5. An exponent without digits is ignored, so "12e+" is 12.
    struct Case {
        const char* text;
        Extended value;
    };
    // Hexadecimal text is read as a signed 32-bit value, so "$FFFFFFFF" is -1. Nine digits no
    // longer fit, and "$100000000" falls back to the decimal reading. Numbers too large give
    // infinity with their sign, numbers too small give 0, and a zero stays 0 whatever its
    // exponent.
    static const Case kCases[] = {
        {"12,5 V", 12.5L},
        {"U=-3.2", -3.2L},
        {"-.5", 0.5L},  // the minus is not just before the first digit
        {"x.25", 0.25L},
        {"-,5", 0.5L},
        {"1..5", 1},
        {"abc", 0},
        {"", 0},
        {"1 000", 1000},
        {"1,5e3", 1500},
        {"x1E+2y", 100},
        {"007", 7},
        {"Temperatur: -12,25 °C", -12.25L},
        // Hexadecimal only as a whole "$" text; otherwise the lenient rules.
        {"$1F", 31},
        {"$10", 16},
        {"$ff", 255},
        {"$FFFFFFFF", -1},
        {"$ZZ", 0},
        {"$1Z", 1},
        {"$", 0},
        {"$100000000", 100000000},
        // The longest number at the start of the run counts; nothing fails.
        {"2024-01-05", 2024},
        {"12e", 12},
        {"12e+", 12},
        {"12.", 12},
        {"1.2.3", 1.2L},
        {"--5", -5},
        {"5-", 5},
        {"1e5e6", 1e5L},
        {"1e99999", kInfinity},
        {"-1e99999", -kInfinity},
        {"1e-99999", 0},
        {"0e99999", 0},
        {"0.001e99999", kInfinity},
        {"1e999999999999999999999", kInfinity},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(ExtractNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Helpers, ExtractNumberDecidesRangeByTheWholeNumber)
{
    // Long digit strings: beyond the type only when the value is.
    const QString ones = QStringLiteral("1") + QString(5000, QLatin1Char('0'));
    // The digits alone stand for 1e5000, beyond the type, but the exponent brings the value back
    // to 1e10. A reader that converted the digits first would already have reached infinity.
    EXPECT_EQ(ExtractNumber(ones + QStringLiteral("e-4990")), 1e10L);
    // 1e4999 is still too large for the type.
    EXPECT_EQ(ExtractNumber(ones + QStringLiteral("e-1")), kInfinity);
    // The 1 stands at decimal place 5001, so the value is 1e-4991, too small for the type, and
    // becomes 0.
    EXPECT_EQ(ExtractNumber(QStringLiteral("0.") + QString(5000, QLatin1Char('0')) + QStringLiteral("1e10")), 0);
    // The same digits with exponent 5010 give 1e-5001 times 1e5010, which is 1e9.
    EXPECT_EQ(ExtractNumber(QStringLiteral("0.") + QString(5000, QLatin1Char('0')) + QStringLiteral("1e5010")), 1e9L);
}

TEST(Helpers, TextToNumberReadsTrueAsHigh)
{
    struct Case {
        const char* text;
        Extended value;
    };
    // "true" counts anywhere in the text and in any letter case, even inside "untrue". It also
    // goes before a number: "1 TRUE" is 5, not 1. Other text is read as a number, with 0 when
    // there is none.
    static const Case kCases[] = {
        {"TRUE", 5}, {"true", 5}, {"True", 5}, {"isTrue", 5}, {"untrue", 5},
        {"FALSE", 0}, {"", 0},   {"12,5", 12.5L}, {"tru", 0},  {"1 TRUE", 5},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TextToNumber(QLatin1String(c.text)), c.value) << c.text;
}

TEST(Helpers, HexToWordReadsTheLastFourCharacters)
{
    struct Case {
        const char* text;
        std::uint16_t value;
    };
    // A character that is not a hexadecimal digit keeps its place and counts as 0: "1g" is 0x10
    // and "1 2" is 0x102. Only the last four characters matter, so "0x378" is read from "x378",
    // and "1zzzz" loses its 1 and gives 0.
    static const Case kCases[] = {
        {"", 0},          {"0", 0},         {"F", 0xF},        {"ff", 0xFF},      {"1F", 0x1F},
        {"FFFF", 0xFFFF}, {"12345", 0x2345}, {"ABCDEF", 0xCDEF}, {"1g", 0x10},     {"g1", 0x01},
        {"$3F8", 0x3F8},  {"0x378", 0x0378}, {"1 2", 0x102},   {"zzzz", 0},       {"1zzzz", 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(HexToWord(QLatin1String(c.text)), c.value) << c.text;
}

// What a hex row takes and its block reads: the same reader for both, the
// unchecked rest as HexToWord reads it.
TEST(Helpers, ReadHexWordTakesFourDigitsAfterAnOptionalPrefix)
{
    // The strict reader drops blanks around the text and one prefix, then wants one to four
    // hexadecimal digits and nothing else. Where it gives no value, the lenient one still returns
    // a word: "$12345" gives 0x2345 and "-1" gives 0x01.
    static const struct {
        const char* text;
        std::optional<std::uint16_t> value;
        std::uint16_t dialog;  // DialogHexWord
    } kCases[] = {
        {"3F8", 0x3F8, 0x3F8},
        {" aBc ", 0xABC, 0xABC},
        {"$1F", 0x1F, 0x1F},
        {"0x2A", 0x2A, 0x2A},
        {"0X2a", 0x2A, 0x2A},
        {" $03F8 ", 0x3F8, 0x3F8},
        {"0xFFFF", 0xFFFF, 0xFFFF},
        {"0", 0, 0},
        {"", std::nullopt, 0},
        {"$", std::nullopt, 0},
        {"0x", std::nullopt, 0},
        {"$12345", std::nullopt, 0x2345},
        {"-1", std::nullopt, 0x01},
        {"1g", std::nullopt, 0x10},
        {"x1F", std::nullopt, 0x1F},
        {"$ 1F", std::nullopt, 0x1F},
    };
    // Both readers run on each row, so a text the row accepts cannot end up as a different number
    // in the block.
    for (const auto& c : kCases) {
        EXPECT_EQ(ReadHexWord(QLatin1String(c.text)), c.value) << c.text;
        EXPECT_EQ(DialogHexWord(QLatin1String(c.text)), c.dialog) << c.text;
    }
}

// A number row's text and the number its block reads, on any desktop.
TEST(Helpers, DialogDecimalKeepsToTheRangeOfADouble)
{
    // Three outcomes are told apart: a value, a number out of range, and text that is no number.
    // "inf" counts as out of range, "nan" as no number. Only the upper end is limited: "1e400" is
    // refused, whereas "1e-400" passes and keeps its Extended value.
    static const struct {
        const char* text;
        std::optional<Extended> value;
        bool outOfRange;
    } kCases[] = {
        {"2,5", 2.5L, false},        {" 2.5 ", 2.5L, false},       {"+1", 1.0L, false},
        {"1E3", 1000.0L, false},     {"-0", -0.0L, false},         {"1e-400", 1e-400L, false},
        {"4.9e-324", 4.9e-324L, false}, {"1.7E308", 1.7e308L, false}, {"1e400", std::nullopt, true},
        {"-1e5000", std::nullopt, true}, {"inf", std::nullopt, true}, {"nan", std::nullopt, false},
        {"abc", std::nullopt, false}, {"1,2,3", std::nullopt, false}, {"", std::nullopt, false},
    };
    // Comma and point must be read alike under a locale that writes the comma and one that writes
    // the point.
    for (const QLocale& desktop : {QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
        const QLocale saved = DesktopLocale();
        SetDesktopLocale(desktop);
        for (const auto& c : kCases) {
            // Starts as the opposite of the expected result, so a call that leaves the flag
            // untouched fails.
            bool outOfRange = !c.outOfRange;
            EXPECT_EQ(DialogDecimal(QLatin1String(c.text), &outOfRange), c.value) << c.text;
            EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
            // DialogNumber returns a plain number with no sign of failure, so it is compared only
            // where the strict reader accepts the text.
            if (c.value) {
                EXPECT_EQ(DialogNumber(QLatin1String(c.text)), *c.value) << c.text;
            }
        }
        SetDesktopLocale(saved);
    }
}

TEST(Helpers, ReplaceInvalidCharsCleansFileNames)
{
    // Nine characters are replaced, each by one underscore, so the length stays the same. Blanks,
    // brackets, the point and accented letters are kept, as the next check shows.
    EXPECT_EQ(ReplaceInvalidChars(QStringLiteral("a\"b*c/d:e<f>g?h\\i|j")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    EXPECT_EQ(ReplaceInvalidChars(QStringLiteral("Messung 1 (Ré).txt")), QStringLiteral("Messung 1 (Ré).txt"));
    EXPECT_EQ(ReplaceInvalidChars(QString()), QString());
}

// A two-line type name or caption on one line, as titles, lists and the
// help show it.
TEST(Helpers, TextOnOneLineJoinsAWordBrokenAfterItsHyphen)
{
    // A break after a hyphen disappears, any other becomes one blank, and blanks around it or
    // several breaks in a row don't add more. Breaks and blanks at the ends are dropped, but only
    // in a text that has a break: " Name mit Blanks " comes back unchanged.
    const struct {
        const char* broken;
        const char* joined;
    } cases[] = {
        {"7-Segment-\rAnzeige", "7-Segment-Anzeige"},
        {"7-Segment-\rDekoder", "7-Segment-Dekoder"},
        {"Random\rZufallswert", "Random Zufallswert"},
        {"7-Segment \rDisplay", "7-Segment Display"},
        {"Afficheur \r7 segments", "Afficheur 7 segments"},
        {"7-Segment\rDecoder", "7-Segment Decoder"},
        {"Feuchte- \r Temperatursensor", "Feuchte-Temperatursensor"},
        {"Schieberegister\r\n(4 bit)", "Schieberegister (4 bit)"},
        {"COM\nByte senden", "COM Byte senden"},
        {"Zähler\r\r(8 bit)\r", "Zähler (8 bit)"},
        {"Kolter mini\rUSB-Counter ", "Kolter mini USB-Counter"},
        {" Feuchte-\rTemperatur", "Feuchte-Temperatur"},
        {"AND-Gatter", "AND-Gatter"},
        {" Name mit Blanks ", " Name mit Blanks "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOnOneLine(QString::fromUtf8(c.broken)), QString::fromUtf8(c.joined)) << c.broken;
}

TEST(Helpers, TimeWithMsRoundsCarriesAndTrims)
{
    // A base at midnight makes the expected text equal to the elapsed time within the day.
    const QDateTime midnight(QDate(2024, 1, 5), QTime(0, 0));
    struct Case {
        bool trim;
        Extended seconds;
        const char* text;
    };
    // Rounding to milliseconds comes before the split into hours, minutes and seconds; otherwise
    // 59.9996 could show 60 seconds. Trimming drops zeros at the end of the fraction and the comma
    // when nothing is left. Whole days fall away: 90061.25 is one day and 3661.25 seconds.
    // Negative, infinite and NaN values count as 0.
    static const Case kCases[] = {
        {true, 59.9996L, "00:01:00"},  // 999.6 ms round to 1000 and carry
        {false, 59.9996L, "00:01:00,000"},
        {false, 3661.5L, "01:01:01,500"},
        {true, 3661.5L, "01:01:01,5"},
        {true, 3661.25L, "01:01:01,25"},
        {true, 3661.001L, "01:01:01,001"},
        {false, 0, "00:00:00,000"},
        {true, 0, "00:00:00"},
        {true, 3599.9999L, "01:00:00"},
        {true, 86399.9999L, "00:00:00"},  // hour 24 becomes 0
        {false, 90061.25L, "01:01:01,250"},  // a day and more
        {true, -5, "00:00:00"},
        {true, -0.25L, "00:00:00"},
        {true, std::numeric_limits<Extended>::quiet_NaN(), "00:00:00"},
        {true, kInfinity, "00:00:00"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(TimeWithMs(c.trim, c.seconds, midnight), QLatin1String(c.text)) << c.text;

    // The base's time of day counts.
    EXPECT_EQ(TimeWithMs(false, 30.5L, QDateTime(QDate(2024, 1, 5), QTime(12, 0))), QStringLiteral("12:00:30,500"));
    // Two hours after 23:30 pass midnight, and only the time of the new day is shown.
    EXPECT_EQ(TimeWithMs(true, 7200, QDateTime(QDate(2024, 1, 5), QTime(23, 30))), QStringLiteral("01:30:00"));
}

TEST(Helpers, DateOfSecondsAddsWholeSecondsToTheBase)
{
    const QDateTime midnight(QDate(2024, 1, 5), QTime(0, 0));
    EXPECT_EQ(DateOfSeconds(0, midnight), QStringLiteral("05.01.2024"));
    EXPECT_EQ(DateOfSeconds(86399.9L, midnight), QStringLiteral("05.01.2024"));  // truncated
    EXPECT_EQ(DateOfSeconds(86400, midnight), QStringLiteral("06.01.2024"));
    // Day 5 plus 27 days is day 32 of January, thus 1 February.
    EXPECT_EQ(DateOfSeconds(27 * 86400, midnight), QStringLiteral("01.02.2024"));
    // One second before midnight belongs to the day before, so negative seconds do count here,
    // unlike in TimeWithMs.
    EXPECT_EQ(DateOfSeconds(-1, midnight), QStringLiteral("04.01.2024"));
    // The base's time of day matters: one hour after 23:00 on the last day of the year is already
    // the next year.
    EXPECT_EQ(DateOfSeconds(3600, QDateTime(QDate(2024, 12, 31), QTime(23, 0))), QStringLiteral("01.01.2025"));
    // An invalid base falls back to a fixed date.
    EXPECT_EQ(DateOfSeconds(0, QDateTime()), QStringLiteral("30.12.1899"));
    EXPECT_EQ(DateOfSeconds(std::numeric_limits<Extended>::quiet_NaN(), midnight), QStringLiteral("05.01.2024"));
    // Far beyond any calendar date, so only a text of some kind is expected, not a particular one.
    EXPECT_FALSE(DateOfSeconds(1e300L, midnight).isEmpty());
}

TEST(Helpers, DurationTextBuildsDaysHoursMinutesSeconds)
{
    struct Case {
        Extended seconds;
        const char* text;
    };
    // Units that are zero are left out, as in "2d 01:01" without hours, but the seconds always
    // stay. Numbers after a larger unit are padded to two digits, except the hours. The fraction
    // follows a point with three digits and is missing when zero. 3725.5 seconds give "1h
    // 02:05.500". The minus goes when rounding leaves 0.
    static const Case kCases[] = {
        {59, "59"},
        {61, "1:01"},
        {3600 + 125.5L, "1h 02:05.500"},
        {86400 + 3600, "1d 1h 00"},
        {-5, "-5"},
        {0, "0"},
        {0.25L, "0.250"},
        {600, "10:00"},
        {3600, "1h 00"},
        {86400, "1d 00"},
        {2 * 86400 + 61, "2d 01:01"},
        {-61.5L, "-1:01.500"},
        {59.9996L, "1:00"},  // rounded to milliseconds first
        {-0.0001L, "0"},
        {std::numeric_limits<Extended>::quiet_NaN(), "0"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(DurationText(c.seconds), QLatin1String(c.text)) << c.text;
    // Infinity is held at 1e15 seconds. That is 11574074074 days and 6400 seconds, and 6400
    // seconds are 1 hour, 46 minutes and 40 seconds.
    EXPECT_EQ(DurationText(kInfinity), DurationText(1e15L));
    EXPECT_TRUE(DurationText(1e15L).endsWith(QStringLiteral("d 1h 46:40")));
}

TEST(Helpers, ResolveDataFileLooksInProjectAndDataFolders)
{
    TempExeFolder exe;
    QTemporaryDir project;
    QTemporaryDir elsewhere;
    // The guard holds a copy of the old folder and puts it back on any way out, also when an
    // ASSERT ends the test early.
    const auto restore = qScopeGuard([saved = ProjectFolder] { ProjectFolder = saved; });
    // The slash at the end is needed, as file names are appended directly to ProjectFolder.
    ProjectFolder = project.path() + QLatin1Char('/');

    // The files are spread so that each place in the search order can be told from the others: one
    // only in Data, one in Data and project, one in the project and elsewhere, one only elsewhere.
    // The letter case differs from the names asked for later, and the results must carry the case
    // found on disk.
    touch(exe.file(QStringLiteral("Data/Bild.BMP")));
    touch(exe.file(QStringLiteral("Data/Both.wav")));
    touch(ProjectFolder + QStringLiteral("Both.wav"));
    touch(ProjectFolder + QStringLiteral("Tabelle.txt"));
    touch(elsewhere.path() + QStringLiteral("/Own.png"));
    touch(elsewhere.path() + QStringLiteral("/Tabelle.txt"));
    const QString data = QDir::cleanPath(exe.path() + QStringLiteral("Data"));

    // Only in Data, stored as a Windows name in other letter case.
    EXPECT_EQ(ResolveDataFile(QStringLiteral("C:\\Projekte\\bild.bmp")), data + QStringLiteral("/Bild.BMP"));
    // No copy anywhere: the Data path all the same.
    EXPECT_EQ(ResolveDataFile(QStringLiteral("C:\\x\\a.wav")), data + QStringLiteral("/a.wav"));
    // In the project folder only.
    EXPECT_EQ(ResolveDataFile(QStringLiteral("D:\\Alt\\TABELLE.TXT")), ProjectFolder + QStringLiteral("Tabelle.txt"));
    // A project copy beats the file itself, a Data copy beats both.
    EXPECT_EQ(ResolveDataFile(elsewhere.path() + QStringLiteral("/Tabelle.txt")),
              ProjectFolder + QStringLiteral("Tabelle.txt"));
    // This name exists in both folders, and the Data copy wins.
    EXPECT_EQ(ResolveDataFile(QStringLiteral("both.WAV")), data + QStringLiteral("/Both.wav"));
    // The file itself when there is no copy.
    EXPECT_EQ(ResolveDataFile(elsewhere.path() + QStringLiteral("/Own.png")), elsewhere.path() + QStringLiteral("/Own.png"));
    // The file's own path is matched without regard to letter case too, and the name on disk is
    // returned.
    EXPECT_EQ(ResolveDataFile(elsewhere.path() + QStringLiteral("/own.PNG")), elsewhere.path() + QStringLiteral("/Own.png"));
    EXPECT_EQ(ResolveDataFile(QString()), QString());
    // A folder under the name is what the user named, not missing.
    ASSERT_TRUE(QDir().mkpath(elsewhere.path() + QStringLiteral("/Ordner.hex")));
    EXPECT_EQ(ResolveDataFile(elsewhere.path() + QStringLiteral("/Ordner.hex")),
              elsewhere.path() + QStringLiteral("/Ordner.hex"));

    // Without a project folder only the Data folder is searched.
    ProjectFolder.clear();
    // The copy in the former project folder is no longer found, so the result is the Data path
    // with the name spelled as it was asked for.
    EXPECT_EQ(ResolveDataFile(QStringLiteral("C:\\Alt\\tabelle.txt")), data + QStringLiteral("/tabelle.txt"));
}

// Each command asks the help for its context; a component's help names
// its class too, whose own page is shown when it has one.
TEST(Helpers, HelpAsksForTheContextAndTheComponentsClass)
{
    RecordingMessages messages;
    std::vector<std::pair<int, QString>> asked;
    // Stands in for the help window: it records each request and reports success, so the show
    // functions return true and no message appears.
    SetHelpViewer([&](int context, const QString& className, QString*) {
        asked.emplace_back(context, className);
        return THelpAnswer::Shown;
    });
    // The viewer refers to a local list, so it must be removed before that list is gone. The guard
    // is declared later and therefore runs first.
    const auto uninstall = qScopeGuard([] { SetHelpViewer({}); });
    TTestAnd gate;
    gate.HelpContext = 18235;
    EXPECT_TRUE(ShowHelpContext(15));
    EXPECT_TRUE(ShowHelpContents());
    EXPECT_TRUE(ShowComponentHelp(gate));
    // Only the component's help passes a class name; the other two leave it empty.
    EXPECT_EQ(asked, (std::vector<std::pair<int, QString>>{
                         {15, QString()}, {kHelpContents, QString()}, {18235, QStringLiteral("TTestAnd")}}));
    EXPECT_TRUE(messages.entries().empty());
}

// Help without a page, or not installed yet, says so once, in the user's
// language, and names what it looked for.
TEST(Helpers, AMissingHelpPageIsReported)
{
    TempExeFolder exe;
    RecordingMessages messages;
    // The loop switches the program-wide language, and 0 is the setting other tests expect.
    const auto german = qScopeGuard([] { Language = 0; });
    const auto uninstall = qScopeGuard([] { SetHelpViewer({}); });
    const struct {
        int language;
        const char *caption, *noPage, *notInstalled;
    } cases[] = {
        {0, "Hilfe", "Für dieses Thema ist keine Hilfeseite installiert.", "Die Hilfe ist noch nicht installiert."},
        {1, "Help", "No help page is installed for this topic.", "The help is not installed yet."},
        {2, "Aide", "Aucune page d'aide n'est installée pour ce sujet.", "L'aide n'est pas encore installée."},
    };
    // The message shows the path in the form of the platform, so the expected text is converted in
    // the same way.
    const QString module = QDir::toNativeSeparators(exe.file(QStringLiteral("quendrix_help")));
    for (const auto& c : cases) {
        Language = std::uint8_t(c.language);
        const struct {
            std::optional<THelpAnswer> answer;  // none: no viewer, and no module beside the program
            const char* text;
            QString sought;
        } answers[] = {
            {THelpAnswer::NoPage, c.noPage, QStringLiteral("context 16")},
            {THelpAnswer::NotInstalled, c.notInstalled, QStringLiteral("help/quendrix.qhc")},
            {std::nullopt, c.notInstalled, module},
        };
        for (const auto& a : answers) {
            // The viewer reports through its last argument what it looked for, and the message
            // must repeat that. The viewer is replaced for each answer, so its reference to the
            // current entry is not used after the entry is gone.
            if (a.answer)
                SetHelpViewer([&a](int, const QString&, QString* sought) {
                    *sought = a.sought;
                    return *a.answer;
                });
            else
                SetHelpViewer({});
            // Both ways into the help have to report alike. They are wrapped in one function type
            // because the list needs elements of the same type.
            for (const auto& show : {std::function<bool()>([] { return ShowHelpContext(16); }),
                                     std::function<bool()>(ShowHelpContents)}) {
                // Cleared before each call, so the count of 1 below means exactly one message for
                // this call.
                messages.clear();
                EXPECT_FALSE(show());
                ASSERT_EQ(messages.entries().size(), 1u) << a.sought.toStdString();
                const auto& said = messages.entries().front();
                EXPECT_EQ(said.caption, QString::fromUtf8(c.caption));
                // Only the start is fixed, since the text goes on with what was looked for.
                EXPECT_TRUE(said.text.startsWith(QString::fromUtf8(a.text))) << said.text.toStdString();
                EXPECT_TRUE(said.text.contains(a.sought)) << said.text.toStdString();
            }
        }
    }
}


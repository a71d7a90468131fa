// LCD screens: inserts formatted from their value input or their preview,
// captions, rendering into rows, and the screen record.

#include "hardware/framework/links/LCDScreen.h"

#include "core/Clock.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"
#include "hardware/framework/IOPort.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Eight value inputs with strings, as the LCD's analogue port has them.
class TInputs : public TIOPort {
public:
    // Pins are added in channel order, so a channel number is also the pin's index.
    TInputs()
    {
        for (int i = 0; i < kLcdValueInputs; ++i)
            AddPin(QStringLiteral("Input %1").arg(i), QStringLiteral("$IN%1").arg(i), 0.0L, 5.0L, false);
    }
    // Writes the pin's fields directly. Leaving out the text empties it, so a string from an
    // earlier call does not linger.
    void Set(int channel, Extended value, const QString& text = {})
    {
        Pin(channel).Value = value;
        Pin(channel).StringValue = text;
    }
};

// The other settings keep their defaults, and the expected texts rely on them: signed,
// right-aligned, no leading zeros, two decimals and channel 0.
TInsert insertOf(std::uint8_t kind, int places)
{
    TInsert in;
    in.Kind = kind;
    in.Places = places;
    return in;
}

// Character 0xFF is the full block from which a bar is built.
QString blocks(int n)
{
    return QString(n, QChar(0xFF));
}

TEST(LCDInsert, FormatsTheBoundValue)
{
    struct Case {
        const char* what;
        std::uint8_t kind;
        int places;
        Extended value;
        QString expected;
        // An empty function means that the defaults stay. The loop tests it before the call, since
        // calling an empty std::function throws. It stands before the text, so the STRING cases
        // pass {} here.
        std::function<void(TInsert&)> settings = {};
        QString text = {};
    };
    const auto notSigned = [](TInsert& in) { in.Signed = false; };
    const auto zeros = [](TInsert& in) { in.LeadingZeros = true; };
    const auto left = [](TInsert& in) { in.RightAligned = false; };
    const auto emptyTexts = [](TInsert& in) { in.HighText.clear(); in.LowText.clear(); };
    // A signed number takes one column more than its places: 12 in 4 places is 5 characters wide,
    // and 1234 in 3 places becomes a blank and ">>>". 12.5 rounds to the even 12. Without a sign
    // INT shows -5 as 0, while FIXED drops the minus of -1.5. BOOL is high only above 2.5. BIN
    // takes the first letters of "HIGH" and "LOW", so 5 is 0101, or LHLH. A bar of 10 places at 54
    // is 5.4, which gives 5 blocks.
    const Case cases[] = {
        {"INT too wide, signed", ikInt, 3, 1234, QStringLiteral(" >>>")},
        {"INT too wide, not signed", ikInt, 3, 1234, QStringLiteral(">>>"), notSigned},
        {"INT rounds", ikInt, 4, 12.5L, QStringLiteral("   12")},
        {"INT negative, not signed", ikInt, 4, -5, QStringLiteral("   0"), notSigned},
        {"INT leading zeros", ikInt, 4, -5, QStringLiteral("-0005"), zeros},
        {"INT left-aligned", ikInt, 4, 42, QStringLiteral(" 42"), left},
        {"INT not a number", ikInt, 2, std::numeric_limits<Extended>::quiet_NaN(), QStringLiteral(" >>")},
        {"FIXED", ikFixed, 3, 1.5L, QStringLiteral("   1,50")},
        {"FIXED negative, not signed", ikFixed, 3, -1.5L, QStringLiteral("  1,50"), notSigned},
        {"FIXED leading zeros", ikFixed, 3, -1.5L, QStringLiteral("-001,50"), zeros},
        {"FLOAT", ikFloat, 3, 1.23L, QStringLiteral(" 1,23")},
        {"EXP", ikExp, 3, -1230, QStringLiteral("-1") + DesktopDecimalSeparator() + QStringLiteral("23E+03")},
        {"EXP not signed", ikExp, 3, -1230, QStringLiteral("1") + DesktopDecimalSeparator() + QStringLiteral("23E+03"), notSigned},
        {"HEX", ikHex, 4, 255, QStringLiteral("00FF")},
        {"HEX too wide", ikHex, 2, 256, QStringLiteral(">>")},
        {"HEX negative", ikHex, 2, -1, QStringLiteral(">>")},
        {"BOOL high", ikBool, 5, 2.6L, QStringLiteral("HIGH")},
        {"BOOL 2.5 is low", ikBool, 5, 2.5L, QStringLiteral("LOW")},
        {"BIN", ikBin, 4, 5, QStringLiteral("LHLH")},
        {"BIN empty texts", ikBin, 4, 5, QStringLiteral("0101"), emptyTexts},
        {"BIN too wide", ikBin, 4, 16, QStringLiteral(">>>>")},
        {"BIN negative", ikBin, 4, -1, QStringLiteral(">>>>")},
        {"%BAR", ikBar, 10, 54, QStringLiteral("     ") + blocks(5)},
        {"%BAR left-aligned", ikBar, 10, 54, blocks(5), left},
        {"%BAR beyond 100", ikBar, 4, 100.5L, QStringLiteral(">>>>")},
        {"%BAR below 0", ikBar, 4, -0.5L, QStringLiteral(">>>>")},
        {"STRING cut", ikString, 3, 0, QStringLiteral("abc"), {}, QStringLiteral("abcdef")},
        {"STRING padded", ikString, 5, 0, QStringLiteral("   ab"), {}, QStringLiteral("ab")},
    };
    TInputs inputs;
    for (const Case& c : cases) {
        TInsert in = insertOf(c.kind, c.places);
        // Channel 3 and not the default 0: only pin 3 gets a value, so an insert reading the wrong
        // pin would not show the expected text.
        in.Channel = 3;
        if (c.settings)
            c.settings(in);
        inputs.Set(3, c.value, c.text);
        EXPECT_EQ(FormatInsert(in, &inputs), c.expected) << c.what;
    }
}

TEST(LCDInsert, BinWithEmptyTextsKeepsItsDigits)
{
    // FormatInsert takes the insert by reference and changes it: empty texts of a BIN insert are
    // replaced by "1" and "0" and stay so afterwards.
    TInsert in = insertOf(ikBin, 2);
    in.HighText.clear();
    in.LowText.clear();
    FormatInsert(in);
    EXPECT_EQ(in.HighText, QStringLiteral("1"));
    EXPECT_EQ(in.LowText, QStringLiteral("0"));
}

TEST(LCDInsert, UnboundInsertsShowTheirWidestText)
{
    struct Case {
        std::uint8_t kind;
        int places;
        QString expected;
    };
    // Without an input the largest number that fits is shown, with a minus where the kind has a
    // sign: 3 places give -999. HEX starts from the decimal 99 too, which is 63 in hex. FLOAT
    // counts its decimals among the places, so 3 places give -99,9, while FIXED adds them, so 2
    // places give -99,99.
    const Case cases[] = {
        {ikText, 5, QStringLiteral("ABC")},
        {ikInt, 3, QStringLiteral("-999")},
        {ikFixed, 2, QStringLiteral("-99,99")},
        {ikFloat, 3, QStringLiteral("-99,9")},
        {ikHex, 2, QStringLiteral("63")},
        {ikBool, 5, QStringLiteral("LOW")},
        {ikBin, 3, QStringLiteral("LLL")},
        {ikBar, 3, blocks(3)},
        {ikString, 6, QStringLiteral("$ABBCC")},
    };
    for (const Case& c : cases) {
        TInsert in = insertOf(c.kind, c.places);
        EXPECT_EQ(FormatInsert(in), c.expected) << int(c.kind);
    }
    // An input the port lacks counts as unbound.
    TIOPort fewer;
    TInsert in = insertOf(ikInt, 2);
    in.Channel = 5;
    // The port has no pins at all, so channel 5 is not found and the result is the same as with no
    // port.
    EXPECT_EQ(FormatInsert(in, &fewer), QStringLiteral("-99"));
}

// The desktop's short time and short date (its year in four digits), not
// the program language's.
TEST(LCDInsert, TimeAndDateFollowTheClockInTheDesktopsFormats)
{
    // The desktop locale is shared by the whole program, so it is kept here and put back after the
    // last case.
    const QLocale saved = DesktopLocale();
    struct Case {
        QLocale desktop;
        const char* date;
    };
    // The dates differ in order and in filling zeros: 4 March is 04.03. in German, 3/4 in American
    // and 04/03 in French form.
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "04.03.2025"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/4/2025"},
        {QLocale(QLocale::French, QLocale::France), "04/03/2025"},
    };
    for (const Case& c : cases) {
        SetDesktopLocale(c.desktop);
        ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(13, 45)));
        // Declared after the clock, so it ends first and the clock is still alive while it is in
        // use.
        ScopedClock scope(clock);
        TInsert time = insertOf(ikTime, 5);
        TInsert date = insertOf(ikDate, 5);
        // The expected time comes from QLocale itself, so the test holds whatever short time
        // format Qt has for the locale.
        EXPECT_EQ(FormatInsert(time), c.desktop.toString(QTime(13, 45), QLocale::ShortFormat)) << c.date;
        EXPECT_EQ(FormatInsert(date), QString::fromLatin1(c.date));
        // One minute later the same insert is formatted again. It still holds the text of 13:45,
        // which must not be returned.
        clock.advanceSeconds(60);
        EXPECT_EQ(FormatInsert(time), c.desktop.toString(QTime(13, 46), QLocale::ShortFormat)) << c.date;
    }
    SetDesktopLocale(saved);
}

TEST(LCDInsert, ATextFollowsItsInputAndSettings)
{
    // The text made last is kept; every change of value or setting shows.
    TInputs inputs;
    // One insert goes through all the steps below, so a kept text that was not made anew would
    // show up in the next comparison.
    TInsert in = insertOf(ikInt, 3);
    inputs.Set(0, 7);
    EXPECT_EQ(FormatInsert(in, &inputs), QStringLiteral("   7"));
    inputs.Set(0, 8);
    EXPECT_EQ(FormatInsert(in, &inputs), QStringLiteral("   8"));
    in.LeadingZeros = true;
    EXPECT_EQ(FormatInsert(in, &inputs), QStringLiteral(" 008"));
    in.Places = 2;
    EXPECT_EQ(FormatInsert(in, &inputs), QStringLiteral(" 08"));
    in.Kind = ikString;
    // From here the number stays 8 and only the string changes, so comparing the value alone would
    // miss the change from "xy" to "zy".
    inputs.Set(0, 8, QStringLiteral("xy"));
    EXPECT_EQ(FormatInsert(in, &inputs), QStringLiteral("xy"));
    inputs.Set(0, 8, QStringLiteral("zy"));
    EXPECT_EQ(FormatInsert(in, &inputs), QStringLiteral("zy"));
    // Pins made anew (a settings change) are found by channel number.
    TInputs rebuilt;
    rebuilt.Set(0, 0, QStringLiteral("new"));
    // Places is still 2, so "new" is cut to "ne".
    EXPECT_EQ(FormatInsert(in, &rebuilt), QStringLiteral("ne"));
}

TEST(LCDInsert, Captions)
{
    struct Case {
        int kind;
        QString caption;
    };
    const Case cases[] = {
        {ikText, QStringLiteral("TEXT(\"ABC\")")}, {ikInt, QStringLiteral("INT(IN6)")},
        {ikFixed, QStringLiteral("FIXED(IN6)")},   {ikExp, QStringLiteral("EXP(IN6)")},
        {ikBar, QStringLiteral("%BAR(IN6)")},      {ikTime, QStringLiteral("TIME")},
        {ikDate, QStringLiteral("DATE")},          {ikString, QStringLiteral("$STRING")},
        {12, QStringLiteral("???")},
    };
    for (const Case& c : cases) {
        TInsert in;
        in.Kind = std::uint8_t(c.kind);
        in.Channel = 6;
        EXPECT_EQ(InsertCaption(in), c.caption) << c.kind;
    }
}

TEST(LCDScreen, RendersInsertsIntoFourRows)
{
    TLCDScreen screen;
    // A new screen already holds one insert at row 1, column 1, so front() is valid here.
    screen.Inserts.front().Text = QStringLiteral("first");
    auto add = [&](int row, int column, const QString& text) {
        TInsert in;
        in.Row = row;
        in.Column = column;
        in.Text = text;
        screen.Inserts.push_back(in);
    };
    // Rows and columns count from 1, and later inserts overwrite earlier ones: columns 3 and 4 of
    // "first" are replaced, which gives "fiXYt".
    add(1, 3, QStringLiteral("XY"));     // covers "rs" of "first"
    // A row has 50 characters. Column 48 follows 47 blanks and leaves room for three.
    add(2, 48, QStringLiteral("12345")); // only "123" fits
    // Columns -1 and 0 lie outside, so "a" and "b" are lost and "cd" lands in columns 1 and 2.
    add(4, -1, QStringLiteral("abcd"));  // starts left of the row
    // Rows 5 and 0 lie just outside 1 to 4 on either side, and their inserts are dropped without
    // touching a neighbouring row.
    add(5, 1, QStringLiteral("gone"));
    add(0, 1, QStringLiteral("gone"));
    RenderScreen(screen);
    const QString blank(kLcdRowLength, QLatin1Char(' '));
    EXPECT_EQ(screen.Rows[0], QStringLiteral("fiXYt") + blank.mid(5));
    EXPECT_EQ(screen.Rows[1], blank.left(47) + QStringLiteral("123"));
    EXPECT_EQ(screen.Rows[2], blank);
    EXPECT_EQ(screen.Rows[3], QStringLiteral("cd") + blank.mid(2));
    // Rendering again starts from blank rows.
    screen.Inserts.resize(1);
    RenderScreen(screen);
    EXPECT_EQ(screen.Rows[0], QStringLiteral("first") + blank.mid(5));
    EXPECT_EQ(screen.Rows[1], blank);
}

// The written bytes serve as the comparison of two screens: equal records mean that every stored
// field is equal.
QByteArray recordOf(const TLCDScreen& screen)
{
    ByteStream s;
    StreamWriter w(s);
    screen.WriteToStream(w);
    return s.data();
}

TEST(LCDScreen, RecordRoundTripAndDamagedRecords)
{
    TLCDScreen screen;
    TInsert in;
    // Each value set here differs from that of a new insert, so a field the record loses or mixes
    // up with another is noticed.
    in.Row = 3;
    in.Column = 17;
    in.Kind = ikBin;
    in.Text = QStringLiteral("t");
    in.Channel = 7;
    in.Places = 6;
    in.Decimals = 4;
    in.Signed = false;
    in.LeadingZeros = true;
    in.RightAligned = false;
    in.HighText = QStringLiteral("#");
    in.LowText = QStringLiteral("_");
    screen.Inserts.push_back(in);
    const QByteArray record = recordOf(screen);

    TLCDScreen read;
    // The screen's own first insert is removed, so the two found afterwards come from the record.
    read.Inserts.clear();
    ByteStream s(record, false);
    StreamReader r(s);
    read.ReadFromStream(r);
    EXPECT_EQ(s.bytesLeft(), 0);
    EXPECT_EQ(recordOf(read), record);
    ASSERT_EQ(read.Inserts.size(), 2u);
    // The insert read back is BIN with 6 places, and unbound it shows the low text six times,
    // which also proves that "_" was read.
    EXPECT_EQ(FormatInsert(read.Inserts[1]), QStringLiteral("______"));

    // Every cut fails with a stream error and leaves the screen as it was.
    for (qsizetype cut = 0; cut < record.size(); ++cut) {
        TLCDScreen target;
        ByteStream part(record.left(cut), false);
        StreamReader pr(part);
        EXPECT_THROW(target.ReadFromStream(pr), StreamError) << cut;
        // The record holds two inserts and the target one, so a count of 1 shows that the reading
        // did not take over a part of the record.
        EXPECT_EQ(target.Inserts.size(), 1u) << cut;
    }
    // A kind beyond a byte and a count beyond the data.
    struct Damage {
        const char* what;
        std::function<void(StreamWriter&)> write;
    };
    const Damage damages[] = {
        {"kind 256", [](StreamWriter& w) {
             // These are one insert, its row and its column, followed by the kind. 256 is the
             // first value past a byte; cut to a byte it would pass as 0.
             w.writeInteger(1);
             w.writeInteger(1);
             w.writeInteger(1);
             w.writeInteger(256);
         }},
        {"count", [](StreamWriter& w) { w.writeInteger(1'000'000); }},
        {"negative count", [](StreamWriter& w) { w.writeInteger(-1); }},
    };
    for (const Damage& d : damages) {
        ByteStream bad;
        StreamWriter w(bad);
        // The damaged start is written first, and a sound record is put behind it below.
        d.write(w);
        // A whole record behind, so the count alone is not what fails.
        ByteStream in2(bad.data() + recordOf(TLCDScreen()), false);
        StreamReader rr(in2);
        TLCDScreen target;
        EXPECT_THROW(target.ReadFromStream(rr), StreamError) << d.what;
    }
}

TEST(LCDScreen, AssignCopiesRowsAndInserts)
{
    TLCDScreen a;
    a.Inserts.front().Text = QStringLiteral("a");
    a.Inserts.push_back(insertOf(ikHex, 2));
    RenderScreen(a);
    TLCDScreen b;
    b.Assign(a);
    EXPECT_EQ(b.Rows, a.Rows);
    ASSERT_EQ(b.Inserts.size(), 2u);
    EXPECT_EQ(recordOf(b), recordOf(a));
    // The copy must have inserts of its own: changing the source afterwards leaves Places of the
    // copy at 2.
    a.Inserts[1].Places = 5;
    EXPECT_EQ(b.Inserts[1].Places, 2);
}

} // namespace

// The display elements: autorange, what a new value invalidates, the LED
// caption, the seven-segment digit, the hex digit, the counter, the ASCII
// display, their streams and their dialogs.

#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "frontpanel/elements/displays/FP_7Segment.h"
#include "frontpanel/elements/displays/FP_ASCII.h"
#include "frontpanel/elements/displays/FP_Counter.h"
#include "frontpanel/elements/displays/FP_HexDisplay.h"
#include "frontpanel/elements/displays/FP_NumDisplay.h"
#include "frontpanel/FrontPanel.h"
#include "frontpanel/dialogs/PanelDlg.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/frontpanel/ElementTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A value handed to a display, shown as at the next display tick.
void shows(TNumDisplay& d, double value)
{
    d.SetDisplayValue(value);
    d.RefreshNow();
}


// Besides loading the element, this checks that the reader took every byte. A field skipped for
// the given version shows up as bytes left over, even if the element itself looks right.
void readInto(TPanelElement& e, const QByteArray& bytes, int version)
{
    ByteStream s(bytes, false);
    StreamReader r(s);
    e.ReadFromStream(r, version);
    EXPECT_TRUE(s.atEnd()) << "left " << s.bytesLeft();
}

// ------------------------------------------------------------ autorange

TEST(NumDisplay, AutoRangeScalesWithSiPrefixes)
{
    // The rows sit on the edges of the prefix choice: 1e-12 counts as zero and keeps the plain
    // unit while 2e-12 becomes 2 pV, 999.9 stays unscaled while 1000 becomes 1 kV, and 5e12 stays
    // at giga as 5000 GV because no larger prefix is used.
    struct Case {
        double value;
        double scaled;
        const char* unit;
    } cases[] = {
        {1e-12, 0, "V"},     {2e-12, 2, "pV"},     {3e-9, 3, "nV"},  {4.5e-6, 4.5, "\u00B5V"},
        {-0.005, -5, "mV"},  {999.9, 999.9, "V"},  {1000, 1, "kV"},  {2.5e6, 2.5, "MV"},
        {7e9, 7, "GV"},      {5e12, 5000, "GV"},   {0, 0, "V"},
    };
    TNumDisplay d;
    d.AutoRange = true;
    for (const Case& c : cases) {
        shows(d, c.value);
        // The tolerance grows with the expected value but never falls below 1e-9: for 5000 it is
        // 5e-6, for 0 it is 1e-9, where a purely relative one would demand an exact match.
        EXPECT_NEAR(d.ScaledValue(), c.scaled, 1e-9 * std::max(1.0, std::fabs(c.scaled))) << c.value;
        EXPECT_EQ(d.RangeUnit(), QString::fromUtf8(c.unit)) << c.value;
        EXPECT_EQ(d.ShownUnit(), QString::fromUtf8(c.unit)) << c.value;
    }
    shows(d, 1000);
    EXPECT_EQ(d.ShownText(), QStringLiteral(" 1,00000"));
    // Switching the flag off does not redo the text by itself here, so UpdateDisplay is called.
    // The value is still 1000, but the unit must lose its prefix.
    d.AutoRange = false;
    d.UpdateDisplay();
    EXPECT_EQ(d.ShownUnit(), QStringLiteral("V"));
}

// ------------------------------------------------------------ invalidation

class NumDisplayInvalidation : public ::testing::Test {
protected:
    // The display shows 1.5 before the log is attached, so the first full paint request is not
    // recorded. Each test then starts from the text " 1,50000" with an empty log and sees only
    // what its own calls invalidate.
    void SetUp() override
    {
        shows(d, 1.5);
        d.SetInvalidationLog(&rects);
        rects.clear();
    }
    TNumDisplay d;
    std::vector<QRect> rects;
};

TEST_F(NumDisplayInvalidation, TheSameValueTwiceInvalidatesNothingTheSecondTime)
{
    shows(d, 2.5);
    EXPECT_EQ(rects.size(), 1u);  // one changed cell: "1" -> "2"
    rects.clear();
    shows(d, 2.5);
    EXPECT_TRUE(rects.empty());
}

TEST_F(NumDisplayInvalidation, EachChangedCellIsOneRectangleInItsPlace)
{
    shows(d, 2.75);  // " 1,50000" -> " 2,75000": three cells
    ASSERT_EQ(rects.size(), 3u);
    // A character at zero-based index i starts at b - cw / 2 + (i + 1) * cw. The changed
    // characters have the indices 1, 3 and 4, as the comma at 2 stays. With b = 2 and cw = 10 the
    // left edges are 17, 37 and 47.
    const int b = d.BevelExtent(), cw = d.CellWidth();
    EXPECT_EQ(rects[0].left(), b - cw / 2 + 2 * cw);
    EXPECT_EQ(rects[1].left(), b - cw / 2 + 4 * cw);
    EXPECT_EQ(rects[2].left(), b - cw / 2 + 5 * cw);
    EXPECT_EQ(rects[0].width(), cw);
}

TEST_F(NumDisplayInvalidation, ALongerTextInvalidatesTheInsideOnce)
{
    // Float texts keep their length; the shortest text does not.
    d.SetFormatFlags(TFormatOptions::Unformatted);
    rects.clear();
    shows(d, 15.5);  // one character longer than 1.5
    ASSERT_EQ(rects.size(), 1u);
    const int b = d.BevelExtent();
    // QRect built from two points includes both corners. With a width of 100 and b = 2 the
    // rectangle runs from x = 2 to x = 96, which is 95 pixels and not 96.
    EXPECT_EQ(rects[0], QRect(QPoint(b, b), QPoint(d.width() - b - 2, d.height() - b - 2)));
}

// The value shown is the same 1.5 as in the fixture, which alone would invalidate nothing. The
// rectangles therefore come from the new user text, which makes the display forget what it last
// showed.
TEST_F(NumDisplayInvalidation, ANewUserTextRepaintsEverythingAtTheNextUpdate)
{
    d.SetUserText(QStringLiteral("abc"));
    shows(d, 1.5);
    // The whole inside (no last text) and the unit (no last unit).
    EXPECT_EQ(rects.size(), 2u);
}

TEST_F(NumDisplayInvalidation, ANewUnitInvalidatesTheUnitArea)
{
    // No value is shown after this call: setting the unit has to log its rectangle at once,
    // without waiting for a refresh.
    d.SetUnit(QStringLiteral("A"));
    ASSERT_EQ(rects.size(), 1u);
    const int b = d.BevelExtent(), cw = d.CellWidth();
    // The 8 is the length of " 1,50000". The last character's cell ends at 9 * cw in this count,
    // so the unit begins one cell further on; with b = 2 and cw = 10 that is x = 97.
    EXPECT_EQ(rects[0].left(), b - cw / 2 + 8 * cw + 2 * cw);
}

// A paint of what a value change invalidated gives there the pixels a whole
// paint gives, whatever the font's style (an underline spans each cell,
// italic characters lean into their neighbours).
TEST_F(NumDisplayInvalidation, APaintOfTheChangedCellsShowsWhatAWholePaintShows)
{
    const std::uint8_t styles[] = {TFont::Bold, TFont::Italic, TFont::Underline | TFont::StrikeOut};
    for (const std::uint8_t style : styles) {
        d.Font.Style = style;
        // The style is written straight into the font, so the cells have to be measured again
        // before a value is shown; bold digits, for example, can be wider than plain ones.
        d.MeasureCells();
        shows(d, 1.5);
        // This pixmap plays the part of the screen: it gets one whole paint at 1.5 and after that
        // only partial ones. Each value is thus painted over the remains of the one before, and
        // anything left behind in a changed cell shows up in the comparison.
        QPixmap screen(d.size());
        d.render(&screen);
        // The steps change different cells: a digit change, then only the sign, then nearly
        // everything, and last a few decimals.
        for (const double value : {2.75, -2.75, 88.125, 88.5}) {
            rects.clear();
            shows(d, value);
            QRegion changed;
            for (const QRect& r : rects)
                changed += r;
            // The region lands with its bounding rectangle's corner at the
            // offset.
            d.render(&screen, changed.boundingRect().topLeft(), changed);
            QPixmap whole(d.size());
            d.render(&whole);
            const QImage shown = screen.toImage(), meant = whole.toImage();
            // Only the changed rectangles are compared. They are copied out of both images at the
            // same place, so a difference names the style and the value that caused it.
            for (const QRect& r : changed)
                EXPECT_EQ(shown.copy(r), meant.copy(r)) << int(style) << " " << value;
        }
    }
}

TEST(NumDisplay, CellWidthIsTheWidestDigitAndHexLettersCompete)
{
    TNumDisplay d;
    const int digits = d.CellWidth();
    EXPECT_GT(digits, 0);
    d.SetFormatFlags(TFormatOptions::Hexadecimal);
    d.MeasureCells();
    // Equal is allowed, because in a font whose hexadecimal letters are no wider than its widest
    // digit the cell width stays as it was.
    EXPECT_GE(d.CellWidth(), digits);
}

// ------------------------------------------------------------ LED caption

TEST(LEDDisplay, CaptionHasPointsAndKeepsItsLengthWhenOff)
{
    TLEDDisplay d;
    // Two places before the separator and one after it: 12.5 fits as it is, while 5 is filled up
    // with a zero to 05.0 further down.
    d.NumberFormat = TFormat{TFormatOptions::Fixed, 2, 1, {}, {}, false};
    shows(d, 12.5);
    EXPECT_EQ(d.ShownText(), QStringLiteral(" 12,5"));
    // The shown text keeps the decimal comma; only the caption handed to the label has a point in
    // its place, followed by a blank and the unit.
    EXPECT_EQ(d.Label().Caption(), QStringLiteral(" 12.5 V"));
    d.SetDisplayOn(false);
    // Seven blanks are the length of " 12.5 V", so switching the display off clears the digits
    // without changing the space the caption takes.
    EXPECT_EQ(d.Label().Caption(), QString(7, QLatin1Char(' ')));
    d.SetDisplayOn(true);
    // With autorange the unit always takes two places, so " 05.0 V " and " 05.0 kV" are both eight
    // characters long and the digits do not move when a prefix appears.
    d.AutoRange = true;
    shows(d, 5);  // no prefix: one more blank
    EXPECT_EQ(d.Label().Caption(), QStringLiteral(" 05.0 V "));
    shows(d, 5000);
    EXPECT_EQ(d.Label().Caption(), QStringLiteral(" 05.0 kV"));
}

TEST(LEDDisplay, GlyphsAreDrawnOncePerColour)
{
    TLEDDisplay d;
    d.resize(200, 40);
    shows(d, 1.25);
    d.grab();
    const int built = d.Label().GlyphsBuilt();
    EXPECT_GT(built, 0);
    // The value 2.5 may need glyphs that 1.25 did not, so the count is taken only after both have
    // been painted. One more paint of the same text must then build nothing, while a new colour
    // makes the drawn glyphs useless and must raise the count.
    shows(d, 2.5);
    d.grab();
    shows(d, 1.25);
    d.grab();
    const int afterValues = d.Label().GlyphsBuilt();
    d.grab();
    EXPECT_EQ(d.Label().GlyphsBuilt(), afterValues);
    d.SetLedRGB(255, 0, 0);
    d.grab();
    EXPECT_GT(d.Label().GlyphsBuilt(), afterValues);
    EXPECT_EQ(d.LedActiveColour(), RGB(255, 0, 0));
}

TEST(LEDDisplay, ABlackBevelFramesTheDigitsOnAnyBackground)
{
    for (TColor background : {clSilver, clNavy, clWhite}) {
        TLEDDisplay d;
        // At 200 x 40 the border covers the columns 0 to 2 and 197 to 199 and the rows 0 to 2 and
        // 37 to 39. Each probe below sits on the middle pixel of its edge.
        d.resize(200, 40);
        d.SetHintergrundFarbe(background);
        const QImage look = d.grab().toImage();
        // The label's border, three pixels wide, along each edge.
        for (QPoint p : {QPoint(1, 20), QPoint(198, 20), QPoint(100, 1), QPoint(100, 38)})
            EXPECT_EQ(look.pixelColor(p), QColor(Qt::black)) << background << " at " << p.x() << "," << p.y();
        EXPECT_EQ(look.pixelColor(5, 5), toQColor(background)) << background;
    }
}

TEST(LEDDisplay, DigitsHaveTheirSegments)
{
    // Each bit stands for one segment, from a in bit 0 to g in bit 6. An 8 sets all seven, a 1
    // sets b and c (0x02 + 0x04), and the minus sign sets only the middle bar g.
    EXPECT_EQ(TLedDigitLabel::GlyphOf(QLatin1Char('8')), 0x7Fu);
    EXPECT_EQ(TLedDigitLabel::GlyphOf(QLatin1Char('1')), 0x06u);
    EXPECT_EQ(TLedDigitLabel::GlyphOf(QLatin1Char('-')), 0x40u);
    EXPECT_EQ(TLedDigitLabel::GlyphOf(QLatin1Char(' ')), 0u);
}

// ------------------------------------------------------------ text display

TEST(TextDisplay, StartsWithTextInTheCurrentLanguageAndCentred)
{
    ScopedLanguage english(1);
    TTDisplay d;
    EXPECT_EQ(d.UserText(), QStringLiteral("Text"));
    EXPECT_TRUE(d.TextMode());
    EXPECT_EQ(d.TextAlignment, TNumDisplay::AlignCentre);
}

// An older stream is put together by hand: the base part field by field, then the display's own
// fields cut out of a current stream. It ends before the format block and the alignment, so the
// reader must stop there and leave the alignment the constructor set.
TEST(TextDisplay, AVersion39StreamKeepsCentreAlignment)
{
    TTDisplay source;
    source.TextAlignment = TNumDisplay::AlignLeft;
    source.resize(150, 30);
    const QByteArray all = ElementBytes(source);
    ByteStream base, tail;
    StreamWriter bw(base), tw(tail);
    // The qualified call writes only the base class part, although the object is a TTDisplay. Its
    // length tells where the display's own fields begin.
    source.TPanelElement::WriteToStream(bw);
    source.NumberFormat.WriteToStream(tw);
    // Together with the format block this gives the length of the tail. If the whole stream had
    // 100 bytes, the base 40 and the tail 20, the own fields would be the 40 bytes from offset 40.
    tw.writeInteger(source.TextAlignment);
    // The display's own fields before the format block and the alignment.
    const QByteArray own = all.mid(base.data().size(), all.size() - base.data().size() - tail.data().size());
    ByteStream old;
    StreamWriter w(old);
    w.writeInteger(1);
    w.writeBoolean(false);
    w.writeInteger(-10000);
    // Width comes before height, and both are written raw. They match the size checked at the end,
    // which shows that the reader kept in step with the fields.
    w.writeRawInt16(150);
    w.writeRawInt16(30);
    w.writeString(QStringLiteral("Hint"));
    w.writeBoolean(false);
    old.write(own.constData(), own.size());
    TTDisplay d;
    readInto(d, old.data(), 39);
    EXPECT_EQ(d.TextAlignment, TNumDisplay::AlignCentre);
    EXPECT_EQ(d.size(), QSize(150, 30));
}

// ------------------------------------------------------------ seven segments

TEST(SevenSegment, DigitFillsTheInsideAndHasAMinimumSize)
{
    T7Segment e;
    EXPECT_EQ(e.size(), QSize(32, 64));
    EXPECT_EQ(e.BevelExtent(), 0);
    // The digit leaves two pixels free on each side inside the bevel. With no bevel that is 32 - 4
    // = 28 wide and 64 - 4 = 60 high.
    EXPECT_EQ(e.SegmentControl().DigitWidth(), 28);
    EXPECT_EQ(e.SegmentControl().DigitHeight(), 60);
    EXPECT_EQ(e.SegmentControl().DigitLineWidth(), 8);
    // Both sides are below the minimum, so each is raised separately to its own limit.
    e.resize(2, 3);
    EXPECT_EQ(e.size(), QSize(10, 16));
}

TEST(SevenSegment, ANewFrameRefitsTheDigit)
{
    T7Segment e;
    // The handler has to be in place before EditFrame, which does not return until the modal
    // dialog is closed. The click on OK closes it and lets the new frame take effect.
    whenModalShows<TPanelDlg>([](TPanelDlg& d) {
        d.OuterBevelList->setCurrentIndex(bvRaised);
        d.BevelWidthSpin->setValue(3);
        d.OKBtn->click();
    });
    e.EditFrame();
    EXPECT_EQ(e.BevelExtent(), 3);
    // The bevel of 3 is taken off on both sides, then the margin of two pixels on both sides: 32 -
    // 6 - 4 = 22 wide and 54 high.
    EXPECT_EQ(e.SegmentControl().DigitWidth(), 32 - 6 - 4);
    EXPECT_EQ(e.SegmentControl().DigitHeight(), 64 - 6 - 4);
}

TEST(SevenSegment, SegmentsBecomeDigitZerosColours)
{
    T7Segment e;
    TLcdDisplay& lcd = e.SegmentControl();
    // The control has already built its digits when it was made, so the count is compared with
    // this starting value and not with zero. One new mask must cost exactly one build.
    const int before = lcd.Builds();
    e.SetSegmentMask(0x7F);  // all: an 8
    EXPECT_EQ(lcd.Builds(), before + 1);
    EXPECT_EQ(e.SegmentMask(), 0x7Fu);
    for (int pos = 0; pos < 7; ++pos)
        EXPECT_EQ(lcd.SegmentColour(0, pos), lcd.LightOnColor()) << pos;
    e.SetSegmentMask(0x01);  // a only: the top bar
    EXPECT_EQ(lcd.SegmentColour(0, 0), lcd.LightOnColor());
    for (int pos = 1; pos < 7; ++pos)
        EXPECT_EQ(lcd.SegmentColour(0, pos), lcd.LightOffColor()) << pos;
    // Bit 5 of the mask lights position 1, so the control's positions do not follow the order of
    // the mask's bits. A change to the mapping has to keep the two numberings apart.
    e.SetSegmentMask(0x20);  // f: upper left
    EXPECT_EQ(lcd.SegmentColour(0, 1), lcd.LightOnColor());
}

TEST(SevenSegment, TheControlBuiltAllTenDigitsFirst)
{
    // The control stands alone here and nobody sets a mask, so whatever the checks find was built
    // by its constructor.
    TLcdDisplay lcd;
    // Digit 1: upper and lower right only.
    EXPECT_EQ(lcd.SegmentColour(1, 2), lcd.LightOnColor());
    EXPECT_EQ(lcd.SegmentColour(1, 0), lcd.LightOffColor());
    EXPECT_FALSE(lcd.DigitBitmap(9).isNull());
    EXPECT_TRUE(lcd.BisteSeg7);
}

// ------------------------------------------------------------ hex

TEST(HexDisplay, CharactersOfTheValues)
{
    THexDisplay e;
    // The pairs are the ends of the two ranges: 0 to 9 give the digits, 10 to 15 the letters A to
    // F.
    const std::pair<int, char> cases[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}};
    for (const auto& [value, c] : cases) {
        e.SetStand(value);
        EXPECT_EQ(e.ShownChar(), QLatin1Char(c)) << value;
    }
    e.SetStand(16);  // no character: the last one stays
    EXPECT_EQ(e.ShownChar(), QLatin1Char('F'));
}

// ------------------------------------------------------------ counter

TEST(Counter, WrapsBothWays)
{
    TCounter c;
    ASSERT_EQ(c.Digits(), 4);
    // With four digits 9999 is the largest count. One step up gives 0, shown with leading zeros as
    // "0000", and one step down from 0 returns to 9999.
    c.SetCount(9999);
    c.Increment();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.LastDigits(), QStringLiteral("0000"));
    c.Decrement();
    EXPECT_EQ(c.Count(), 9999);
    c.SetCount(-3);  // a negative preset becomes the largest count
    EXPECT_EQ(c.Count(), 9999);
}

TEST(Counter, InvalidatesOnlyTheChangedDigits)
{
    TCounter c;
    std::vector<QRect> rects;
    c.SetInvalidationLog(&rects);
    // From "0000" to "0001" only the last digit differs. From "0001" to "0010" the last two do,
    // and setting 10 again changes none.
    c.SetCount(1);
    EXPECT_EQ(rects.size(), 1u);
    rects.clear();
    c.SetCount(10);  // two digits change
    EXPECT_EQ(rects.size(), 2u);
    rects.clear();
    c.SetCount(10);
    EXPECT_TRUE(rects.empty());
}

TEST(Counter, WidthFollowsDigitsAndHeight)
{
    TCounter c;
    const int four = c.width();
    c.SetDigits(8);
    EXPECT_GT(c.width(), four);
    const int eight = c.width();
    // Only the height is changed here, and the width is passed on as it was. FitWidth then works
    // out the width that suits the taller digits.
    c.resize(c.width(), 64);
    c.FitWidth();
    EXPECT_GT(c.width(), eight);
    // The counter already has eight digits, and a request for 20 must not take it beyond that.
    c.SetDigits(20);
    EXPECT_EQ(c.Digits(), 8);
}

TEST(Counter, FewerDigitsKeepTheLastDigits)
{
    TCounter c;
    c.SetCount(150);
    // Digits are dropped from the left: 150 modulo 100 leaves 50.
    c.SetDigits(2);
    EXPECT_EQ(c.Count(), 50);
    EXPECT_EQ(c.LastDigits(), QStringLiteral("50"));
}

TEST(Counter, HotkeysSetClearCountUpAndDown)
{
    TCounter c;
    c.Vorgabe = 7;
    ASSERT_EQ(c.Hotkeys.size(), 10u);
    // From a count of 5 and a preset of 7 every action ends at a different number: 0, 7, 6, 4 or
    // an unchanged 5. An action mistaken for another one therefore cannot pass.
    const struct {
        int action;
        int from, to;
    } cases[] = {{TCounter::ActZero, 5, 0}, {TCounter::ActPreset, 5, 7}, {TCounter::ActUp, 5, 6},
                 {TCounter::ActDown, 5, 4}, {TCounter::ActNone, 5, 5}};
    for (const auto& k : cases) {
        c.SetCount(k.from);
        c.Hotkeys[0]->Key = 'C';
        c.Hotkeys[0]->Action = k.action;
        c.HandleKeyDown('C', 0);
        // The key is released in each pass, so the next case begins with a fresh press of the same
        // key.
        c.HandleKeyUp('C', 0);
        EXPECT_EQ(c.Count(), k.to) << k.action;
    }
}

// The last argument of LoadState decides whether the stored count is applied. With true the call
// only tells whether an entry exists and leaves the count alone; with false it takes the stored
// count, or the preset if the file has none.
TEST(Counter, CountSurvivesInTheStateFile)
{
    TCounter c;
    c.SetElementName(QStringLiteral("CO1"));
    c.Vorgabe = 3;
    c.SetCount(42);
    IniFile ini;
    // The file is still empty, so the answer is false. The count must stay 42 through this call,
    // as the value saved next shows.
    EXPECT_FALSE(c.LoadState(ini, QStringLiteral("MAIN"), true));
    c.SaveState(ini, QStringLiteral("MAIN"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("MAIN.CO1"), QStringLiteral("Count"), -1), 42);
    TCounter again;
    // The entry is found by the prefix and the element name, "MAIN.CO1", so the second counter
    // needs the same name as the first.
    again.SetElementName(QStringLiteral("CO1"));
    EXPECT_TRUE(again.LoadState(ini, QStringLiteral("MAIN"), true));
    EXPECT_EQ(again.Count(), 0);
    EXPECT_TRUE(again.LoadState(ini, QStringLiteral("MAIN"), false));
    EXPECT_EQ(again.Count(), 42);
    IniFile empty;
    // The preset differs from the 42 loaded just before, so a count of 3 can only come from the
    // fallback to the preset.
    again.Vorgabe = 3;
    again.LoadState(empty, QStringLiteral("MAIN"), false);
    EXPECT_EQ(again.Count(), 3);
    again.SetCount(9);
    again.ResetToDefault();
    EXPECT_EQ(again.Count(), 3);
}

TEST(Counter, DialogAppliesAllOrNothing)
{
    RecordingMessages messages;
    ScriptedPresenter presenter;
    TCounter c;
    c.userEdit = true;
    c.Vorgabe = 5;
    c.SetCount(7);  // as a run left it
    // A preset that is no whole number is refused and shown again; Cancel
    // then changes nothing, the count included.
    QStringList presets;
    // This runs each time the dialog is shown. The first showing enters three valid values and one
    // bad preset; the refusal brings the dialog up again, and the second showing notes what the
    // preset row then holds and cancels.
    presenter.edit = [&](TDefault_Dlg& d) {
        TProp& preset = *d.PropScrollbox.FindRow(Translate(QStringLiteral("Vorgabe")));
        presets << preset.Pending.toString();
        if (presets.size() == 2) {
            presenter.result = mrCancel;
            return;
        }
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Stellen")))->Pending = 6;
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Farbe")))->Pending = uint(clRed);
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Hinweistext")))->Pending = QStringLiteral("new");
        preset.Pending = QStringLiteral("12x");
    };
    EXPECT_EQ(c.EditProperties(), mrCancel);
    EXPECT_EQ(presets, (QStringList{"5", "12x"}));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'12x' ist kein gültiger ganzzahliger Wert.")});
    // The digits, the colour and the hint were valid, yet none of them may have been applied. The
    // preset has to be checked before any field of the counter is written.
    EXPECT_EQ(c.Digits(), 4);
    EXPECT_EQ(c.ZiffernFarbe, clWhite);
    EXPECT_NE(c.HintText(), QStringLiteral("new"));
    EXPECT_EQ(c.Vorgabe, 5);
    EXPECT_EQ(c.Count(), 7);

    // The handler above left mrCancel in the presenter, so the result must be set back before the
    // dialog can be accepted.
    presenter.result = mrOk;
    presenter.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Stellen")))->Pending = 6;
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Farbe")))->Pending = uint(clRed);
        d.PropScrollbox.FindRow(Translate(QStringLiteral("Vorgabe")))->Pending = QStringLiteral("123");
    };
    EXPECT_EQ(c.EditProperties(), mrOk);
    EXPECT_EQ(c.Digits(), 6);
    EXPECT_EQ(c.ZiffernFarbe, clRed);
    EXPECT_EQ(c.Vorgabe, 123);
    EXPECT_EQ(c.Count(), 123);  // in edit mode the count takes the preset
    EXPECT_EQ(presenter.help, 18050);
    EXPECT_TRUE(presenter.rows.contains(Translate(QStringLiteral("Hotkey")) + QStringLiteral(" 10")));
}

// ------------------------------------------------------------ ASCII

TEST(AsciiDisplay, ControlCodesEditTheText)
{
    // The codes at work are 8, which removes the last character of the current line, 10, which
    // does nothing, 13, which starts a new line, and 18, which empties the display. Thus a, b, c,
    // 8, 10 leave the single line "ab".
    TASCII_Display a;
    EXPECT_TRUE(a.Lines().isEmpty());
    for (char c : std::string("abc"))
        a.WriteChar(std::uint8_t(c));
    a.WriteChar(8);
    a.WriteChar(10);
    EXPECT_EQ(a.Lines(), QStringList{QStringLiteral("ab")});
    a.WriteChar(13);
    a.WriteChar('x');
    EXPECT_EQ(a.Lines(), (QStringList{QStringLiteral("ab"), QStringLiteral("x")}));
    a.WriteChar(8);
    a.WriteChar(8);  // an empty line stays empty
    EXPECT_EQ(a.Lines(), (QStringList{QStringLiteral("ab"), QString()}));
    // The highest byte value is shown as the character U+00FF, so bytes above 127 must not be
    // treated as negative numbers on the way.
    a.WriteChar(255);
    EXPECT_EQ(a.Lines().last(), QStringLiteral("\u00FF"));
    a.WriteChar(18);
    EXPECT_TRUE(a.Lines().isEmpty());
}

TEST(AsciiDisplay, KeepsFiveHundredLines)
{
    TASCII_Display a;
    a.WriteChar('1');
    // One line and 501 line ends would make 502 lines. The surplus is taken from the top, so the
    // line with the "1" is the first to go.
    for (int i = 0; i < 501; ++i)
        a.WriteChar(13);
    EXPECT_EQ(a.Lines().size(), TASCII_Display::kMaxLines);
    EXPECT_TRUE(a.Lines().first().isEmpty());  // the "1" line went first
}

TEST(AsciiDisplay, ClearHotkey)
{
    TASCII_Display a;
    ASSERT_EQ(a.Hotkeys.size(), 5u);
    a.WriteChar('z');
    a.Hotkeys[4]->Key = 'X';
    a.Hotkeys[4]->Action = TASCII_Display::ActClear;
    a.HandleKeyDown('X', 0);
    EXPECT_TRUE(a.Lines().isEmpty());
}

// ------------------------------------------------------------ streams

// Every display element with its fields away from the defaults.
struct Kind {
    const char* name;
    std::function<void(TPanelElement&)> fill;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"TNumDisplay",
         [](TPanelElement& e) {
             auto& d = static_cast<TNumDisplay&>(e);
             d.Font.Name = QStringLiteral("Courier New");
             d.Font.Style = TFont::Italic;
             d.Font.Color = clNavy;
             d.AutoRange = true;
             d.SetUnit(QStringLiteral("\u00B5A"));
             d.SetVorKomma(5);
             d.SetNachKomma(3);
             // This replaces the whole format, so it comes after the two setters and repeats their
             // 5 and 3.
             d.NumberFormat = TFormat{TFormatOptions::Fixed, 5, 3, QStringLiteral("<"), QStringLiteral(">"), true};
             d.TextAlignment = TNumDisplay::AlignRight;
             d.resize(200, 40);
         }},
        {"TTDisplay",
         [](TPanelElement& e) {
             static_cast<TNumDisplay&>(e).TextAlignment = TNumDisplay::AlignLeft;
             e.SetHintergrundFarbe(clYellow);
         }},
        {"TLEDDisplay",
         [](TPanelElement& e) {
             auto& d = static_cast<TLEDDisplay&>(e);
             d.Label().SetSegmentGeometry(9, 12, 3);
             d.Label().SetInactiveColour(clMaroon);
             d.SetUnit(QStringLiteral("Hz"));
         }},
        {"T7Segment",
         [](TPanelElement& e) {
             auto& s = static_cast<T7Segment&>(e);
             s.SegmentControl().SetLightOnColor(clRed);
             s.SegmentControl().SetLightOffColor(clMaroon);
             s.resize(40, 70);
         }},
        {"THexDisplay",
         [](TPanelElement& e) {
             static_cast<THexDisplay&>(e).SetZeichenFarbe(clAqua);
             e.SetHintergrundFarbe(clNavy);
         }},
        {"TCounter",
         [](TPanelElement& e) {
             auto& c = static_cast<TCounter&>(e);
             c.SetDigits(6);
             c.Vorgabe = 1234;
             c.ZiffernFarbe = clYellow;
             c.Hotkeys[3]->Key = 'U';
             c.Hotkeys[3]->Action = TCounter::ActUp;
         }},
        {"TASCII_Display",
         [](TPanelElement& e) {
             auto& a = static_cast<TASCII_Display&>(e);
             a.MemoFont.Name = QStringLiteral("Courier New");
             a.MemoFont.Height = -14;
             a.MemoFont.Style = TFont::Bold;
             a.resize(240, 120);
             a.SetHintergrundFarbe(clWhite);
         }},
    };
    return all;
}

// The classes must be registered before one can be created by name. Ownership passes from the base
// pointer to the returned one: release gives the object up without deleting it, and the result
// holds the same object under its narrower type.
std::unique_ptr<TPanelElement> make(const char* name)
{
    registerFrontPanel();
    std::unique_ptr<TFP_Element> e = PanelElementClasses().Create(QString::fromLatin1(name));
    auto* panel = dynamic_cast<TPanelElement*>(e.get());
    EXPECT_NE(panel, nullptr) << name;
    e.release();
    return std::unique_ptr<TPanelElement>(panel);
}

TEST(DisplayStreams, RoundTripByteForByte)
{
    for (const Kind& k : kinds()) {
        // The same bytes are read under each of these version numbers, so from 40 on the layout
        // must not depend on the version.
        for (int version : {40, 41, 255}) {
            auto source = make(k.name);
            k.fill(*source);
            const QByteArray bytes = ElementBytes(*source);
            auto copy = make(k.name);
            readInto(*copy, bytes, version);
            // Writing the copy again and comparing the bytes covers every streamed field without
            // naming it; a field that is written but not restored makes the two differ.
            EXPECT_EQ(ElementBytes(*copy), bytes) << k.name << " " << version;
            EXPECT_EQ(copy->size(), source->size()) << k.name;
        }
    }
}

TEST(DisplayStreams, CutStreamsRaiseStreamError)
{
    for (const Kind& k : kinds()) {
        auto source = make(k.name);
        k.fill(*source);
        const QByteArray bytes = ElementBytes(*source);
        // Every length from empty to one byte short is tried. The full length is left out because
        // it reads without an error. Each cut gets a new element, so nothing half read is carried
        // over.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            auto e = make(k.name);
            ByteStream s(bytes.left(cut), false);
            StreamReader r(s);
            EXPECT_THROW(e->ReadFromStream(r, 41), StreamError) << k.name << " cut at " << cut;
        }
    }
}

TEST(DisplayStreams, SpoiledFieldsRaiseBadValue)
{
    // A byte counted from the end of a default stream and its bad value.
    struct Case {
        // The sums count field sizes backwards from the end. A tagged number has one byte for its
        // type, so an Int8 takes 2 and an Int32 takes 5; raw fields have none. For TCounter this
        // gives 15, the first byte of the digit count.
        const char* name;
        qsizetype fromEnd;
        std::uint8_t bad;
    } cases[] = {
        // digits (raw 2) before preset (raw 4), height, width and the colour Int32
        {"TCounter", 5 + 2 + 2 + 4 + 2, 9},
        // the value of the segment thickness Int8 before height and width
        // (Int8) and the inactive colour (Int32)
        {"TLEDDisplay", 5 + 2 + 2 + 1, 0},
    };
    for (const Case& c : cases) {
        auto source = make(c.name);
        QByteArray bytes = ElementBytes(*source);
        bytes[bytes.size() - c.fromEnd] = char(c.bad);
        auto e = make(c.name);
        ByteStream s(bytes, false);
        StreamReader r(s);
        try {
            e->ReadFromStream(r, 41);
            ADD_FAILURE() << c.name << " was read";
        } catch (const StreamError& error) {
            // The kind is checked as well, because a misread field could also make the reader run
            // out of bytes, which raises the same exception type for another reason.
            EXPECT_EQ(error.kind(), StreamError::Kind::BadValue) << c.name;
        }
    }
}

// ------------------------------------------------------------ dialogs

TEST(DisplayDialogs, RowsHelpAndCancel)
{
    struct Case {
        const char* name;
        int help;
        QStringList rows;
    } cases[] = {
        {"TNumDisplay", 18030, {"Farbe", "Text", "Hintergrund", "Schriftart", "Schriftart", "Stil", "Anzeige",
                                "Format", "Einheit", "AutoRange", "Optionen", "Hinweistext"}},
        {"TTDisplay", 18042, {"Farbe", "Text", "Hintergrund", "Schriftart", "Schriftart", "Stil", "Ausrichtung",
                              "Optionen", "Hinweistext"}},
        {"TLEDDisplay", 18044, {"Farbe", "Inaktive Segmente", "Hintergrund", "LED", "Höhe", "Breite", "Dicke",
                                "Anzeige", "Format", "Einheit", "AutoRange", "Optionen", "Hinweistext"}},
        {"T7Segment", 18045, {"Segment [H]", "Segment [L]", "Optionen", "Hinweistext"}},
        {"THexDisplay", 18040, {"Farbe", "Hintergrund", "Optionen", "Hinweistext"}},
    };
    // The expected rows are the German labels, so the language is set before any element or dialog
    // is made.
    ScopedLanguage german(0);
    for (const Case& c : cases) {
        ScriptedPresenter presenter;
        presenter.result = mrCancel;
        auto e = make(c.name);
        // The bytes before and after are compared, so a dialog that writes to the element while
        // its rows are being built is noticed even though it is cancelled.
        const QByteArray before = ElementBytes(*e);
        e->EditProperties();
        EXPECT_EQ(presenter.help, c.help) << c.name;
        EXPECT_EQ(presenter.caption, e->HintText()) << c.name;
        EXPECT_EQ(presenter.rows, c.rows) << c.name;
        EXPECT_EQ(ElementBytes(*e), before) << c.name;
    }
}

TEST(DisplayDialogs, NumericDisplayTakesUnitAlignmentAndRuntimeFlag)
{
    ScopedLanguage english(1);
    ScriptedPresenter presenter;
    TNumDisplay d;
    d.userEdit = true;
    presenter.edit = [](TDefault_Dlg& dlg) {
        dlg.PropScrollbox.FindRow(QStringLiteral("Unit"))->Pending = QStringLiteral("Hz");
        dlg.PropScrollbox.FindRow(QStringLiteral("Editable at run-time"))->Pending = true;
        // The font row is looked up by its kind, since its label can occur twice in one dialog, as
        // "Schriftart" does in the German rows.
        for (const auto& row : dlg.PropScrollbox.Rows())
            if (row->Kind == PropKind::FontName) {
                EXPECT_EQ(row->Pending.toStringList().value(1), QStringLiteral("15"));  // 20 pixels
                row->Pending = QStringList{QStringLiteral("Arial"), QStringLiteral("30")};
            }
    };
    EXPECT_EQ(d.EditProperties(), mrOk);
    // The row works in points, the font in pixels, at 96 pixels to 72 points: 20 pixels are shown
    // as 15, and 30 points become 40 pixels. The negative sign marks a character height.
    EXPECT_EQ(d.Font.Height, -40);
    EXPECT_EQ(d.Unit(), QStringLiteral("Hz"));
    EXPECT_TRUE(d.LaufzeitEinstellbar);
    TTDisplay t;
    // The row holds the index of the chosen entry, and index 2 has to arrive as right alignment.
    presenter.edit = [](TDefault_Dlg& dlg) { dlg.PropScrollbox.FindRow(QStringLiteral("Alignment"))->Pending = 2; };
    t.EditProperties();
    EXPECT_EQ(t.TextAlignment, TNumDisplay::AlignRight);
}

TEST(DisplayDialogs, LedDialogSetsTheLabel)
{
    ScopedLanguage german(0);
    ScriptedPresenter presenter;
    TLEDDisplay d;
    presenter.edit = [](TDefault_Dlg& dlg) {
        dlg.PropScrollbox.FindRow(QStringLiteral("Höhe"))->Pending = 11;
        // A colour row carries its colour as an unsigned number, hence the cast; the label must
        // give back the same colour.
        dlg.PropScrollbox.FindRow(QStringLiteral("Inaktive Segmente"))->Pending = uint(clBlue);
    };
    d.EditProperties();
    EXPECT_EQ(d.Label().SegmentHeight(), 11);
    EXPECT_EQ(d.Label().InactiveColour(), clBlue);
}

} // namespace

// The LED bar: the level index and what it lights, the rise and fall
// timers, the peak marker, the LED geometry, the dialog and the stream.

#include "core/Messages.h"
#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_LED.h"
#include "frontpanel/elements/lights/FP_LEDBar.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"
#include "tests/support/TestSupport.h"

#include <limits>
#include <set>

#include <gtest/gtest.h>

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// LEDs are numbered from 1 at the full-scale end, so a growing level lights smaller numbers. A
// peak marker that stands apart from the run shows up as an extra entry in the set.
std::set<int> litLeds(const TLEDBAR& bar)
{
    std::set<int> lit;
    for (int i = 1; i <= bar.LEDAnzahl(); ++i)
        if (bar.LedLit(i))
            lit.insert(i);
    return lit;
}

// Both ends belong to the set. With from above to the loop does not run and the set is empty.
std::set<int> range(int from, int to)
{
    std::set<int> out;
    for (int i = from; i <= to; ++i)
        out.insert(i);
    return out;
}

// A bar that moves at once both ways.
struct InstantBar : TLEDBAR {
    // With an interval of 0 there is no timer to wait for: SetLEDProzent moves the current index
    // straight to the target. Tests with this bar therefore see the final state without calling a
    // tick.
    InstantBar()
    {
        SetLEDAttack(0);
        SetLEDDecay(0);
    }
};

// Halves go to the even number: 0.5 gives 0 and 1.5 gives 2. A value at or below von gives 0
// whatever bis is, so 25 in 100..0 gives 0. With both bounds at 3, the value 3 gives 0 and 4 gives
// 100. NaN gives 0, the infinities give the end on their side.
TEST(LevelPercent, RoundsAndHoldsEveryValueInRange)
{
    const struct {
        long double x;
        double von, bis;
        int percent;
    } cases[] = {
        {50, 0, 100, 50},     {0.5L, 0, 100, 0},   {1.5L, 0, 100, 2},  {-5, 0, 100, 0},   {500, 0, 100, 100},
        {25, 100, 0, 0},      {5, 0, 10, 50},      {kNaN, 0, 100, 0},  {kInf, 0, 100, 100}, {-kInf, 0, 100, 0},
        {3, 3, 3, 0},         {4, 3, 3, 100},      {2, 3, 3, 0},       {-1e8L, 0, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelPercent(c.x, c.von, c.bis), c.percent) << double(c.x) << " in " << c.von << ".." << c.bis;
}

// The index of the first lit LED is count + 1 - count * percent / 100 with the fraction dropped.
// 20 LEDs at 94 % give 21 - 18.8 = 2.2, so LED 2; 3 LEDs at 33 % give 3.01, so LED 3. At 0 % the
// index is one past the last LED and nothing is lit. Balken lights from the index to the last LED,
// Punkt the index alone.
TEST(LEDBar, LevelLightsTheRunFromTheStartEnd)
{
    const struct {
        int leds, percent, modus;
        std::set<int> lit;
    } cases[] = {
        {10, 50, Balken, range(6, 10)}, {10, 0, Balken, {}},         {10, 100, Balken, range(1, 10)},
        {10, 50, Punkt, {6}},           {10, 0, Punkt, {}},          {10, 100, Punkt, {1}},
        {3, 33, Balken, {3}},           {20, 94, Balken, range(2, 20)},
    };
    for (const auto& c : cases) {
        // Each case needs a new bar, because peak hold is on from the start and a marker left by
        // an earlier level would join the lit set.
        InstantBar bar;
        bar.SetLEDAnzahl(c.leds);
        bar.SetLEDModus(c.modus);
        bar.SetLEDProzent(c.percent);
        EXPECT_EQ(litLeds(bar), c.lit) << c.leds << " LEDs at " << c.percent << " % mode " << c.modus;
    }
}

TEST(LEDBar, ModeAndCountChangesShowAtOnce)
{
    InstantBar bar;
    bar.SetLEDProzent(50);
    bar.SetLEDModus(Punkt);
    EXPECT_EQ(litLeds(bar), std::set<int>({6}));
    bar.SetLEDModus(Balken);
    EXPECT_EQ(litLeds(bar), range(6, 10));
    // The count change neither rescales nor cuts the stored index. It stays at 6, which lies past
    // the third LED, so nothing is lit; back at 10 LEDs the same index gives the old run without a
    // new value.
    bar.SetLEDAnzahl(3);
    EXPECT_EQ(litLeds(bar), std::set<int>()) << "index 6 of 3 LEDs";
    bar.SetLEDAnzahl(10);
    EXPECT_EQ(litLeds(bar), range(6, 10));
}

// Exact arithmetic gives 101 - 41 = 60. The expected 59 comes from a result just under 60 whose
// fraction is dropped, so the precision and the order of the operations decide which LED is first.
// A change of either can move the index by one.
TEST(LEDBar, IndexIsComputedIn80BitArithmetic)
{
    InstantBar bar;
    bar.SetLEDAnzahl(100);
    bar.SetLEDProzent(41);
    EXPECT_EQ(bar.TargetIndex(), 59);
}

// Target 0 lies outside the LED numbers and stands for no value yet, while current index 1 means
// the full run. The decay timer already runs in this state, so a tick must leave the index alone
// until a value sets a real target.
TEST(LEDBar, NewBarShowsFullUntilTheFirstValue)
{
    TLEDBAR bar;
    EXPECT_EQ(bar.CurrentIndex(), 1);
    EXPECT_EQ(bar.TargetIndex(), 0);
    EXPECT_TRUE(bar.DecayTimerRunning());
    EXPECT_FALSE(bar.AttackTimerRunning()) << "interval 0 never fires";
    bar.DecayTick();
    EXPECT_EQ(litLeds(bar), range(1, 10));
}

TEST(LEDBar, TimersMoveATenthOfTheDistanceAtLeastOneLed)
{
    TLEDBAR fall;
    // The interval is 0 at first so that 100 % is reached without ticks. Setting 50 afterwards
    // makes the fall to 0 % wait for the DecayTick calls below.
    fall.SetLEDDecay(0);
    fall.SetLEDProzent(100);
    fall.SetLEDDecay(50);
    fall.SetLEDProzent(0);
    ASSERT_EQ(fall.CurrentIndex(), 1);
    // The way from 1 to 11 is 10, and a tenth of it is 1. From the second tick on the tenth is
    // less than a whole LED, and the minimum of one keeps the bar moving until it arrives at 11.
    for (int expected = 2; expected <= 11; ++expected) {
        fall.DecayTick();
        EXPECT_EQ(fall.CurrentIndex(), expected);
    }

    TLEDBAR rise;
    rise.SetLEDAnzahl(100);
    rise.SetLEDDecay(0);
    rise.SetLEDProzent(0);
    rise.SetLEDAttack(10);
    rise.SetLEDProzent(100);
    ASSERT_EQ(rise.CurrentIndex(), 101);
    // The target is 1, and each tick takes a tenth of the remaining distance with the fraction
    // dropped: 100 gives 10, 90 gives 9, 81 gives 8, 73 gives 7 and 66 gives 6. The steps shrink
    // as the level nears its target.
    for (int expected : {91, 82, 74, 67, 61}) {
        rise.AttackTick();
        EXPECT_EQ(rise.CurrentIndex(), expected);
    }
    // The level has only come to 61, yet LED 1 is lit: the marker goes to the target of the rise
    // at once and does not travel with the ticks.
    std::set<int> lit = range(61, 100);
    lit.insert(1);  // the peak marker of the rise
    EXPECT_EQ(litLeds(rise), lit);
}

TEST(LEDBar, PeakMarkerStaysOnFallsAndFollowsRises)
{
    InstantBar bar;
    bar.SetLEDProzent(0);
    bar.SetLEDProzent(80);
    EXPECT_EQ(bar.PeakIndex(), 3);
    bar.SetLEDProzent(20);
    EXPECT_EQ(bar.PeakIndex(), 3);
    EXPECT_EQ(litLeds(bar), std::set<int>({3, 9, 10}));
    // This rise ends at index 7, below the marker at 3, and still takes the marker with it. The
    // marker holds the top of the latest rise, not the highest level seen so far.
    bar.SetLEDProzent(40);
    EXPECT_EQ(bar.PeakIndex(), 7);
    EXPECT_EQ(litLeds(bar), range(7, 10));
    // The fall leaves a marker at 7 before peak hold goes off. The rise to index 8 and the fall to
    // 9 that follow must then show neither the old marker nor a new one.
    bar.SetLEDProzent(20);
    bar.SetLEDPeakHold(false);
    bar.SetLEDProzent(30);
    bar.SetLEDProzent(20);
    EXPECT_EQ(litLeds(bar), range(9, 10)) << "without peak hold";
}

// The count is held to 3..100. With 10 LEDs the zones change at 40, 60 and 80 percent of the run,
// counted from the start end: LEDs 10 to 7 take colour 1, 6 and 5 colour 2, 4 and 3 colour 3, 2
// and 1 colour 4.
TEST(LEDBar, CountsAreHeldIntoRangeAndZonesFollowTheLimits)
{
    TLEDBAR bar;
    for (const auto& [given, stored] : {std::pair{2, 3}, std::pair{150, 100}, std::pair{50, 50}, std::pair{-4, 3}}) {
        bar.SetLEDAnzahl(given);
        EXPECT_EQ(bar.LEDAnzahl(), stored) << given;
    }
    bar.SetLEDAnzahl(10);
    const TColor zones[] = {bar.ZoneColor4, bar.ZoneColor4, bar.ZoneColor3, bar.ZoneColor3, bar.ZoneColor2,
                            bar.ZoneColor2, bar.ZoneColor1, bar.ZoneColor1, bar.ZoneColor1, bar.ZoneColor1};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(bar.LedColour(i), zones[i - 1]) << i;
}

TEST(LEDBar, LedRectanglesAlongEveryOrientation)
{
    TLEDBAR bar;
    // 160 pixels for 10 LEDs give a pitch of 16: 14 for the LED and one free pixel on each side.
    // LED 10 thus starts at 9 * 16 + 1 = 145.
    bar.resize(16, 160);
    EXPECT_EQ(bar.LEDRect(1), QRect(1, 1, 14, 14));
    EXPECT_EQ(bar.LEDRect(10), QRect(1, 145, 14, 14));
    bar.SetLEDOrientation(LBunten);
    EXPECT_EQ(bar.LEDRect(1), QRect(1, 145, 14, 14));
    // A rectangle fills the whole width across the run, where the circle keeps a pixel free on
    // both sides. Along the run the two are equally long.
    bar.SetLEDShape(lsRectangle);
    EXPECT_EQ(bar.LEDRect(1), QRect(0, 145, 16, 14));
    // The frame leaves a length of 156, a whole pitch of 15 and an LED of 13. The 6 pixels left
    // over are split between the ends, so the top LED starts at 2 + 3 + 1 = 6.
    bar.BorderWidth = 2;
    EXPECT_EQ(bar.LEDRect(10), QRect(2, 6, 12, 13));
    bar.BorderWidth = 0;
    bar.resize(160, 16);
    bar.SetLEDOrientation(LBrechts);
    EXPECT_EQ(bar.LEDRect(1), QRect(145, 0, 14, 16));
    bar.SetLEDOrientation(LBlinks);
    bar.SetLEDShape(lsCircle);
    EXPECT_EQ(bar.LEDRect(1), QRect(1, 1, 14, 14));
}

TEST(LEDBar, LevelChangesInvalidateOnlyTheLedsThatChange)
{
    InstantBar bar;
    bar.SetLEDAnzahl(100);
    // The count of 100 is set before the reading, so its own repaint is not counted. The new bar
    // shows the full run, and 50 % puts the index at 51: LEDs 1 to 50 go dark.
    int before = bar.InvalidatedLEDs();
    bar.SetLEDProzent(50);
    EXPECT_EQ(bar.InvalidatedLEDs() - before, 50);
    before = bar.InvalidatedLEDs();
    // The repeated 50 % must add nothing. 75 % then moves the index from 51 to 26, which changes
    // LEDs 26 to 50.
    bar.SetLEDProzent(50);
    bar.SetLEDProzent(75);
    EXPECT_EQ(bar.InvalidatedLEDs() - before, 25);
}

TEST(LEDBar, LitLedsArePaintedInTheirZoneColour)
{
    InstantBar bar;
    bar.resize(16, 160);
    // A new bar already stands at index 1. Going to 0 % first makes the next line a real rise, and
    // that rise leaves the peak marker on LED 1 that the last check needs.
    bar.SetLEDProzent(0);
    bar.SetLEDProzent(100);
    const auto inside = [&](int i) { return bar.LEDRect(i).center() + QPoint(2, 3); };
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(inside(1)), toQColor(bar.ZoneColor4));
    EXPECT_EQ(image.pixelColor(inside(10)), toQColor(bar.ZoneColor1));
    bar.SetLEDProzent(0);
    const QImage empty = bar.grab().toImage();
    EXPECT_EQ(empty.pixelColor(inside(10)), toQColor(clGray));
    EXPECT_EQ(empty.pixelColor(inside(1)), toQColor(bar.ZoneColor4)) << "the peak marker";
}

class LEDBarDialog : public ::testing::Test {
protected:
    ScopedLanguage german{0};
    ScriptedPresenter dialog;
    RecordingMessages messages;
    TLEDBAR bar;
    void set(const char* caption, const QVariant& value)
    {
        edits.emplace_back(QString::fromUtf8(caption), value);
    }
    int run()
    {
        // The edits are played in when the dialog is shown, which is after EditProperties has
        // built its rows. ASSERT_NE leaves just this lambda when a caption is not found; the test
        // itself goes on.
        dialog.edit = [this](TDefault_Dlg& d) {
            for (const auto& [caption, value] : edits) {
                TProp* row = d.PropScrollbox.FindRow(caption);
                ASSERT_NE(row, nullptr) << caption.toStdString();
                row->Pending = value;
            }
        };
        return bar.EditProperties();
    }
    std::vector<std::pair<QString, QVariant>> edits;
};

TEST_F(LEDBarDialog, RowsInOrderAndConfirmingChangesNothing)
{
    bar.userEdit = true;
    const QByteArray before = ElementBytes(bar);
    EXPECT_EQ(run(), mrOk);
    EXPECT_EQ(dialog.help, 18020);
    EXPECT_EQ(dialog.caption, QStringLiteral("LED-Bar"));
    EXPECT_EQ(dialog.rows,
              QStringList({"Bereich", "Orientierung", "Modus", "Anstiegszeit", "Abfallzeit", "Peak hold", "LEDs",
                           "Anzahl [LEDs]", "Abstand", "Form", "Farbe", "Farbe 1", "Grenze 1 [%]", "Farbe 2",
                           "Grenze 2 [%]", "Farbe 3", "Grenze 3 [%]", "Farbe 4", "Optionen", "Hinweistext",
                           "Zur Laufzeit einstellbar"}));
    EXPECT_EQ(ElementBytes(bar), before) << "a decay of 50 ms is no value the spin cuts";
    EXPECT_TRUE(messages.entries().empty());
}

TEST_F(LEDBarDialog, TurningTheRunAcrossSwapsTheSize)
{
    // The bar stands upright as made, so LBrechts turns the run and exchanges width and height.
    // The other edits go through the same rules as the setters: 2 LEDs become 3, and the German
    // "5,5" is read as 5.5.
    bar.resize(16, 160);
    set("Orientierung", int(LBrechts));
    set("Anzahl [LEDs]", 2);
    set("Form", 3);
    set("Bereich", QStringList{"-5", "5,5"});
    run();
    EXPECT_EQ(bar.size(), QSize(160, 16));
    EXPECT_EQ(bar.LEDOrientation(), LBrechts);
    EXPECT_EQ(bar.LEDAnzahl(), 3);
    EXPECT_EQ(bar.LEDShape(), lsTriangleDown);
    EXPECT_EQ(bar.Von, -5.0);
    EXPECT_EQ(bar.Bis, 5.5);
    // The list keeps its entries from run to run, so it is emptied to make the orientation the one
    // edit of the second dialog.
    edits.clear();
    set("Orientierung", int(LBlinks));
    run();
    EXPECT_EQ(bar.size(), QSize(160, 16)) << "the run stays horizontal";
}

TEST_F(LEDBarDialog, RangeThatIsNoRangeIsRefused)
{
    // Bounds that are nearly equal are refused like reversed ones, with one message each, and the
    // bar keeps its 0..100.
    for (const QStringList& texts : {QStringList{"10", "10.00001"}, QStringList{"10", "2"}}) {
        edits.clear();
        set("Bereich", texts);
        run();
        EXPECT_EQ(bar.Von, 0.0) << texts.join(' ').toStdString();
        EXPECT_EQ(bar.Bis, 100.0);
    }
    EXPECT_EQ(messages.entries().size(), 2u);
    // A bound that is no number: the row refuses it and the dialog shows
    // again, until Cancel.
    messages.clear();
    int shown = 0;
    // This replaces the hook that run() installed and counts the showings, so EditProperties is
    // called directly here. The second showing has to cancel, since that is what ends the dialog.
    dialog.edit = [&](TDefault_Dlg& d) {
        if (++shown == 1)
            d.PropScrollbox.FindRow(QStringLiteral("Bereich"))->Pending = QStringList{"x", "5"};
        else
            dialog.result = mrCancel;
    };
    EXPECT_EQ(bar.EditProperties(), mrCancel);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("'x' ist kein gültiger Gleitkommawert.")});
    EXPECT_EQ(bar.Von, 0.0);
    EXPECT_EQ(bar.Bis, 100.0);
}

TEST(LEDBarStream, RoundTripsByteForByteAndRebuildsTheLevel)
{
    TLEDBAR source;
    // The fields get values of their own before writing, so that a field the reader drops or mixes
    // up shows in the byte comparison.
    source.ZoneColor1 = clNavy;
    source.ZoneColor4 = clPurple;
    source.Limit1 = 10;
    source.Limit2 = 20;
    source.Limit3 = 30;
    source.SetLEDShape(lsTriangleLeft);
    source.SetLEDAnzahl(24);
    source.SetLEDModus(Punkt);
    source.SetLEDPeakHold(false);
    source.SetLEDAttack(7);
    source.SetLEDDecay(0);
    source.SetLEDOrientation(LBlinks);
    source.Von = -2.5;
    source.Bis = 1e6;
    source.LEDGap = 5;
    const QByteArray bytes = ElementBytes(source);
    TLEDBAR copy;
    ReadElementBytes(copy, bytes, 40);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.LedColour(24), clNavy) << "zone colours assigned again";
    // The intervals 7 and 0 are read back, and reading them must also set the timers going or
    // leave them off, just as the setters do.
    EXPECT_TRUE(copy.AttackTimerRunning());
    EXPECT_FALSE(copy.DecayTimerRunning());

    ExpectEveryCutRaises<TLEDBAR>(bytes, 40);
}

// A bar as files before version 40 hold it: the base part without frame
// fields, the bar part without the gap.
QByteArray olderBar(int shape)
{
    ByteStream s;
    StreamWriter w(s);
    w.writeInteger(1);
    w.writeBoolean(false);
    w.writeInteger(0);  // page 0, no size
    w.writeString(QStringLiteral("LED-Bar"));
    w.writeBoolean(false);
    // The raw values carry no names, so their order and width are the format. The colour of zone 1
    // comes last of the four: clLime is what the test below finds in ZoneColor1.
    for (TColor c : {clYellow, clOlive, clRed, clLime})
        w.writeRawInt32(std::int32_t(c));
    for (int limit : {40, 60, 80})
        w.writeRawInt16(std::int16_t(limit));
    w.writeRawByte(std::uint8_t(shape));
    w.writeRawInt16(12);
    w.writeRawByte(0);
    w.writeRawByte(1);
    w.writeRawInt16(0);
    w.writeRawInt16(50);
    w.writeRawByte(0);
    w.writeRawInt16(0);
    for (double d : {0.0, 100.0})
        w.writeRaw(&d, 8);
    return s.data();
}

// The gap is not in these streams and is derived from the shape: 2 for circles, 0 for the others
// tested. An upward triangle becomes a rectangle, a downward one stays.
TEST(LEDBarStream, OlderVersionsGetTheirGapAndNoTriangleUp)
{
    const struct {
        int shape, gap, shapeAfter;
    } cases[] = {{lsCircle, 2, lsCircle}, {lsTriangleUp, 0, lsRectangle}, {lsTriangleDown, 0, lsTriangleDown}};
    for (const auto& c : cases) {
        TLEDBAR bar;
        ReadElementBytes(bar, olderBar(c.shape), 39);
        EXPECT_EQ(bar.LEDGap, c.gap) << c.shape;
        EXPECT_EQ(bar.LEDShape(), c.shapeAfter) << c.shape;
        EXPECT_EQ(bar.LEDAnzahl(), 12);
        EXPECT_EQ(bar.ZoneColor1, clLime);
    }
    TLEDBAR bad;
    QByteArray bytes = olderBar(6);
    ByteStream s(bytes, false);
    StreamReader r(s);
    EXPECT_THROW(bad.ReadFromStream(r, 39), StreamError) << "no lit text in a bar";
}

} // namespace

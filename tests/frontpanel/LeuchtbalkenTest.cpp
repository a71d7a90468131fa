// The luminous bar: positions of a percentage, what is lit in bar and dot
// mode, the zones, the timers, the length rule and the stream.

#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"
#include "tests/components/common/KitTestSupport.h"
#include "tests/frontpanel/ElementBytes.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// A bar without frame that moves at once, 16 x 161.
struct InstantLeuchtbalken : TLeuchtbalken {
    InstantLeuchtbalken()
    {
        SetLEDAttack(0);
        SetLEDDecay(0);
        SetElementBounds(QRect(0, 0, 16, 161));
    }
    QColor at(int y) { return grab().toImage().pixelColor(8, y); }
};

QColor colour(TColor c)
{
    return toQColor(c);
}

TEST(Leuchtbalken, PositionsAlongEveryOrientation)
{
    InstantLeuchtbalken bar;
    const struct {
        int orientation, percent, pos;
    } cases[] = {
        {LBoben, 50, 80}, {LBoben, 0, 160}, {LBoben, 100, 1}, {LBunten, 50, 80}, {LBunten, 0, 1},
        {LBunten, 40, 64}, {LBrechts, 50, 8}, {LBlinks, 0, 15}, {LBlinks, 100, 1},
    };
    for (const auto& c : cases) {
        bar.SetLEDOrientation(c.orientation);
        EXPECT_EQ(bar.Pos(c.percent), c.pos) << c.orientation << " at " << c.percent;
    }
    bar.SetLEDOrientation(LBoben);
    bar.BorderWidth = 2;
    EXPECT_EQ(bar.Pos(0), 2 + 155 + 1);
}

TEST(Leuchtbalken, HalfABarIsLitFromTheBottomUpToItsPosition)
{
    InstantLeuchtbalken bar;
    bar.SetWert(50);
    EXPECT_EQ(bar.TargetPos(), 80);
    EXPECT_EQ(bar.CurrentPos(), 80);
    // Rows 4h + 1 carry the division lines.
    EXPECT_EQ(bar.at(158), colour(bar.ZoneColor1));
    EXPECT_EQ(bar.at(96), colour(bar.ZoneColor1));
    EXPECT_EQ(bar.at(95), colour(bar.ZoneColor2));
    EXPECT_EQ(bar.at(80), colour(bar.ZoneColor2));
    EXPECT_EQ(bar.at(79), colour(clGray));
    EXPECT_EQ(bar.at(2), colour(clGray));
    EXPECT_EQ(bar.at(81), colour(clSilver));
}

TEST(Leuchtbalken, ZoneLimitsAreStrict)
{
    const struct {
        int percent;
        TColor TLeuchtbalken::*top;
    } cases[] = {{80, &TLeuchtbalken::ZoneColor3}, {81, &TLeuchtbalken::ZoneColor4},
                 {40, &TLeuchtbalken::ZoneColor1}, {60, &TLeuchtbalken::ZoneColor2}};
    for (const auto& c : cases) {
        InstantLeuchtbalken bar;
        bar.SetWert(c.percent);
        const int y = bar.CurrentPos();
        const int row = (y % 4 == 1) ? y + 1 : y;
        EXPECT_EQ(bar.at(row), colour(bar.*c.top)) << c.percent;
        bar.SetLEDModus(Punkt);
        EXPECT_EQ(bar.at(y - 2 + (y % 4 == 3 ? 1 : 0)), colour(bar.*c.top)) << "dot at " << c.percent;
    }
}

TEST(Leuchtbalken, DotIsThreePixelsLong)
{
    InstantLeuchtbalken bar;
    bar.SetLEDModus(Punkt);
    bar.SetWert(50);  // y = 80: the dot covers 78, 79 and 80; 81 is a line
    const QColor dot = colour(bar.ZoneColor2);
    EXPECT_EQ(bar.at(77), colour(clSilver));
    for (int y : {78, 79, 80})
        EXPECT_EQ(bar.at(y), dot) << y;
    EXPECT_EQ(bar.at(82), colour(clGray));
    EXPECT_EQ(bar.at(76), colour(clGray));
    EXPECT_EQ(bar.at(150), colour(clGray)) << "nothing below the dot";
    bar.SetWert(100);  // y = 1: the point stays inside the bar, rows 1 to 3
    EXPECT_EQ(bar.at(2), colour(bar.ZoneColor4));
    EXPECT_EQ(bar.at(3), colour(bar.ZoneColor4));
    EXPECT_EQ(bar.at(4), colour(clGray));
    bar.SetWert(0);  // y = 160: rows 157 to 159
    EXPECT_EQ(bar.at(158), colour(bar.ZoneColor1));
    EXPECT_EQ(bar.at(159), colour(bar.ZoneColor1));
    EXPECT_EQ(bar.at(156), colour(clGray));
}

TEST(Leuchtbalken, LengthIsCutToFourKPlusOne)
{
    const struct {
        int orientation;
        QSize given, fitted;
    } cases[] = {
        {LBoben, {16, 100}, {16, 97}},   {LBoben, {16, 97}, {16, 97}},    {LBunten, {16, 101}, {16, 101}},
        {LBoben, {16, 160}, {16, 157}},  {LBrechts, {100, 20}, {97, 20}}, {LBlinks, {98, 20}, {97, 20}},
    };
    for (const auto& c : cases) {
        TLeuchtbalken bar;
        bar.SetLEDOrientation(c.orientation);
        bar.SetElementBounds(QRect(QPoint(5, 5), c.given));
        EXPECT_EQ(bar.size(), c.fitted) << c.given.width() << " x " << c.given.height();
    }
    TLeuchtbalken shown;
    shown.show();
    shown.resize(16, 100);
    QApplication::processEvents();
    EXPECT_EQ(shown.height(), 97) << "a resize of the widget follows the rule too";
}

TEST(Leuchtbalken, TimersMoveATenthOfTheDistanceAtLeastOnePixel)
{
    InstantLeuchtbalken bar;
    bar.SetWert(100);
    ASSERT_EQ(bar.CurrentPos(), 1);
    bar.SetLEDDecay(50);
    bar.SetWert(0);
    EXPECT_EQ(bar.TargetPos(), 160);
    EXPECT_EQ(bar.CurrentPos(), 1);
    for (int expected : {16, 30, 43, 54}) {
        bar.DecayTick();
        EXPECT_EQ(bar.CurrentPos(), expected);
    }
    bar.SetLEDOrientation(LBunten);  // the value is written again
    EXPECT_EQ(bar.TargetPos(), 1);
    EXPECT_EQ(bar.CurrentPos(), 54) << "a fall with decay waits for its ticks";
    bar.DecayTick();
    EXPECT_EQ(bar.CurrentPos(), 49);
    bar.SetLEDAttack(20);
    bar.SetWert(100);
    bar.AttackTick();
    EXPECT_EQ(bar.CurrentPos(), 49 + 11);
}

TEST(Leuchtbalken, StreamRoundTripsByteForByte)
{
    TLeuchtbalken source;
    source.SetLEDOrientation(LBrechts);
    source.SetElementBounds(QRect(0, 0, 121, 24));
    source.ZoneColor2 = clTeal;
    source.Limit2 = 55;
    source.SetLEDModus(Punkt);
    source.SetLEDAttack(3);
    source.SetLEDDecay(0);
    source.Von = -1;
    source.Bis = 1;
    const QByteArray bytes = ElementBytes(source);
    TLeuchtbalken copy;
    ReadElementBytes(copy, bytes, 40);
    EXPECT_EQ(ElementBytes(copy), bytes);
    EXPECT_EQ(copy.size(), QSize(121, 24));
    EXPECT_EQ(copy.LEDOrientation(), LBrechts);
    ExpectEveryCutRaises<TLeuchtbalken>(bytes, 40);
}

TEST(Leuchtbalken, DialogSwapsTheSizeAndOffersNoLedRows)
{
    ScopedLanguage english(1);
    ScriptedPresenter dialog;
    TLeuchtbalken bar;
    bar.SetElementBounds(QRect(0, 0, 16, 161));
    dialog.edit = [](TDefault_Dlg& d) {
        d.PropScrollbox.FindRow(QStringLiteral("Orientation"))->Pending = int(LBlinks);
    };
    EXPECT_EQ(bar.EditProperties(), mrOk);
    EXPECT_EQ(dialog.help, 18025);
    EXPECT_EQ(dialog.caption, QStringLiteral("Luminous row"));
    EXPECT_FALSE(dialog.rows.contains(QStringLiteral("Peak hold")));
    EXPECT_EQ(bar.size(), QSize(161, 16));
    EXPECT_EQ(bar.LEDOrientation(), LBlinks);
}

} // namespace

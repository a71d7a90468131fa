// The meter painter on a QImage: ticks, pointer tips of every layout, what
// the face draws for each scale kind and layout, inertia, the layout
// pictures.

#include "frontpanel/elements/meters/MeterPainter.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Also the middle of the scale: angles fall from 5 pi / 4 at the minimum to 3 pi / 4 at the
// maximum, so a rising value moves the pointer to smaller angles.
constexpr double kPi = std::numbers::pi;

// Returns division numbers, not indices into Ticks(): entry 0 is an extra one at the minimum
// angle, so entry 1 is division 0.
std::vector<int> longTicks(const TMesswerk& m)
{
    std::vector<int> indices;
    const auto ticks = m.Ticks();
    for (size_t i = 1; i < ticks.size(); ++i)
        if (ticks[i].Long)
            indices.push_back(int(i) - 1);
    return indices;
}

// The face alone on a transparent image: no background, no texts unless
// the painter has some.
QImage face(const TMesswerk& m)
{
    QImage image(m.Size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill blank() could see leftovers.
    image.fill(Qt::transparent);
    QPainter p(&image);
    m.PaintFace(p);
    return image;
}

bool blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// SkipBackground leaves unpainted pixels transparent, which blank() relies on. No label gets a
// text here, so the scale is all the face has to draw.
TMesswerk bareMeter(int type, QSize size = QSize(160, 96))
{
    TMesswerk m;
    m.MeterType = type;
    m.SkipBackground = true;
    m.SetSize(size);
    return m;
}

TEST(MeterPainter, LongTicks)
{
    // The start counts from 1, and 0 means no long ticks: with 10 divisions, start 3 and step 4,
    // the third tick (division 2) is long, then divisions 6 and 10.
    struct Case {
        int divisions, start, step;
        bool firstLong;
        std::vector<int> expected;
    } cases[] = {
        {20, 1, 5, true, {0, 5, 10, 15, 20}},
        {10, 3, 4, false, {2, 6, 10}},
        {20, 0, 5, false, {}},
        {4, 1, 1, true, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        TMesswerk m;
        m.Skalenteile = c.divisions;
        m.GrossStart = c.start;
        m.GrossSchritt = c.step;
        EXPECT_EQ(longTicks(m), c.expected) << c.divisions << " " << c.start << " " << c.step;
        const auto ticks = m.Ticks();
        // 20 divisions have 21 tick lines, and the extra first entry makes 22.
        ASSERT_EQ(ticks.size(), size_t(c.divisions + 2));
        EXPECT_DOUBLE_EQ(ticks[0].Angle, kMeterMinAngle);
        EXPECT_EQ(ticks[0].Long, c.firstLong);
    }
}

TEST(MeterPainter, LogarithmicTicksRunTheOtherWayOnMirroredLayouts)
{
    // Types 2 to 5 draw their scale from the other end, so their
    // logarithmic ticks are mirrored to come out the same way round.
    struct Case {
        int type, kind;
        bool fromMaximum;
    } cases[] = {
        {0, 1, false}, {1, 1, false}, {6, 1, false}, {7, 1, false}, {2, 1, true}, {5, 1, true},
        {0, 2, true},  {3, 2, false}, {4, 2, false},
    };
    // Kinds 1 and 2 count from opposite ends, and mirroring swaps the ends once more: type 0 with
    // kind 2 and type 2 with kind 1 both count from the maximum.
    for (const Case& c : cases) {
        TMesswerk m;
        m.MeterType = c.type;
        m.ScaleKind = c.kind;
        m.Skalenteile = 10;
        const auto ticks = m.Ticks();
        // Division 3 of 10 gives log10(1 + 2.7) = 0.568, so the tick lies 0.568 of the quarter
        // turn from its end, not 0.3. Division 0 gives 0 and division 10 gives 1, which keeps both
        // ends in place.
        const double part = std::log10(1 + 9.0 * 3 / 10) * kPi / 2;
        // Angles fall towards the maximum, so the way in from the maximum is added and the way in
        // from the minimum subtracted.
        const double expected = c.fromMaximum ? kMeterMaxAngle + part : kMeterMinAngle - part;
        EXPECT_NEAR(ticks[1 + 3].Angle, expected, 1e-12) << c.type << " " << c.kind;
    }
}

TEST(MeterPainter, PointerTipsAtBothEndsOfEveryLayout)
{
    // Types 2 and 3, 4 and 5, 6 and 7 are left-right mirror images: their x values add up to the
    // width, as in 107 + 53 = 160. Type 6 is type 4 upside down with its ends swapped, as in 96 -
    // 84 = 12.
    struct Case {
        int type;
        QPoint atMinimum, atMaximum;
    } cases[] = {
        {0, {0, 64}, {160, 64}},   {1, {16, 32}, {144, 32}},  {2, {107, 86}, {107, 10}},
        {3, {53, 86}, {53, 10}},   {4, {93, 84}, {16, 7}},    {5, {67, 84}, {144, 7}},
        {6, {16, 89}, {93, 12}},   {7, {144, 89}, {67, 12}},
    };
    for (const Case& c : cases) {
        const TMesswerk m = bareMeter(c.type);
        EXPECT_EQ(m.PointerTip(kMeterMinAngle), c.atMinimum) << c.type;
        EXPECT_EQ(m.PointerTip(kMeterMaxAngle), c.atMaximum) << c.type;
        // The pointer consists of more than one line, so its redraw rectangle has to reach the end
        // of the second line too.
        EXPECT_TRUE(m.PointerRect(c.atMinimum).contains(m.PointerLines(c.atMinimum)[1].p2())) << c.type;
    }
}

TEST(MeterPainter, ScaleKindNoneDrawsNoScale)
{
    for (int type = 0; type < kMeterTypes; ++type) {
        TMesswerk m = bareMeter(type);
        // Without this check a painter that draws nothing would pass the blank check below.
        EXPECT_FALSE(blank(face(m))) << type;
        m.ScaleKind = 3;
        EXPECT_TRUE(blank(face(m))) << type;
    }
}

TEST(MeterPainter, TheArcLiesOnTheScaleRadius)
{
    TMesswerk m = bareMeter(0);
    const QImage image = face(m);
    const QPoint onArc = m.ScalePoint(m.ScaleRadius(), 1.05 * kPi);
    EXPECT_EQ(QColor(image.pixel(onArc)), QColor(Qt::black));
}

TEST(MeterPainter, EdgeLayoutsShowTheUnitAfterTheRangeAndNoCaption)
{
    // Types 2 and 3 draw "min unit" and "max unit" and neither the unit nor
    // the caption on their own; the others draw all four texts.
    for (int type = 0; type < kMeterTypes; ++type) {
        TMesswerk withUnit = bareMeter(type, QSize(100, 160));
        withUnit.ScaleKind = 3;
        withUnit.MinLabel.Text = QStringLiteral("0");
        withUnit.MaxLabel.Text = QStringLiteral("10");
        withUnit.UnitLabel.Text = QStringLiteral("V");
        withUnit.CaptionLabel.Text = QStringLiteral("Cap");
        // Laid out before the copy is taken, so both meters share the label positions and only the
        // texts can make the pictures differ.
        withUnit.LayoutLabels();
        TMesswerk joined = withUnit;
        joined.MinLabel.Text = QStringLiteral("0 V");
        joined.MaxLabel.Text = QStringLiteral("10 V");
        joined.UnitLabel.Text.clear();
        joined.CaptionLabel.Text.clear();
        const bool edge = type == 2 || type == 3;
        EXPECT_EQ(face(withUnit) == face(joined), edge) << type;
    }
}

TEST(MeterPainter, EdgeLayoutsPutTheRangeEndsAtTopAndBottom)
{
    TMesswerk m = bareMeter(2, QSize(100, 160));
    m.MinLabel.Text = QStringLiteral("0");
    m.LayoutLabels();
    EXPECT_EQ(m.MaxLabel.Top, 0);
    EXPECT_EQ(m.MinLabel.Top, 160 - m.MinLabel.Height);
    // 160 / 30 = 5.33, so -9.33 is rounded to -9.
    EXPECT_EQ(m.MinLabel.FontHeight, int(std::nearbyint(-160 / 30.0 - 4)));
}

TEST(MeterPainter, InertiaOneOvershootsAndSwingsBack)
{
    TMesswerk m;
    m.Traegheit = 1;
    m.TargetAngle = kPi;
    bool overshot = false;
    int steps = 0;
    // The pointer comes down from the minimum angle, so an overshoot shows as an angle below kPi.
    // The limit ends the loop if the swing never dies out.
    while (m.Step() && steps < 1000) {
        ++steps;
        overshot |= m.CurrentAngle < kPi;
    }
    EXPECT_TRUE(overshot);
    EXPECT_LT(steps, 1000);
    // Compared without a tolerance: the last step has to set the target itself, not just come near
    // it.
    EXPECT_EQ(m.CurrentAngle, kPi);
    EXPECT_FALSE(m.Moving());
}

TEST(MeterPainter, LargeInertiaApproachesFromOneSide)
{
    TMesswerk m;
    m.Traegheit = 20;
    m.TargetAngle = kPi;
    double last = m.CurrentAngle;
    int steps = 0;
    // The step that lands on the target returns false; if it returned true, the strict comparison
    // with kPi in the loop would fail.
    while (m.Step()) {
        ASSERT_LT(m.CurrentAngle, last);
        ASSERT_GT(m.CurrentAngle, kPi);
        last = m.CurrentAngle;
        ASSERT_LT(++steps, 2000);
    }
    EXPECT_EQ(m.CurrentAngle, kPi);
}

TEST(MeterPainter, WithoutInertiaThePointerJumps)
{
    TMesswerk m;
    m.Traegheit = 0;
    m.TargetAngle = kPi;
    // The shown angle follows the target at once, while CurrentAngle stays behind until a step is
    // made.
    EXPECT_EQ(m.ShownAngle(), kPi);
    EXPECT_FALSE(m.Step());
    EXPECT_FALSE(m.Moving());
    EXPECT_EQ(m.CurrentAngle, kMeterMinAngle);  // only a step moves it
}

TEST(MeterPainter, ThePointerIsDrawnInItsColourAtItsTip)
{
    TMesswerk m = bareMeter(1);
    QImage image(m.Size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    m.PaintPointer(p, m.PointerTip(kPi));
    p.end();
    // At kPi the pointer of a meter 160 wide stands on column 80. Columns 80 and 81 have to be red
    // and column 83 clear; column 82 is not checked.
    EXPECT_EQ(QColor(image.pixel(80, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(81, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(83, 60)), QColor(Qt::white));
}

TEST(MeterPainter, EightDistinctLayoutPictures)
{
    const QList<QImage> pictures = TMesswerk::MeterBitmaps(QSize(40, 28));
    ASSERT_EQ(pictures.size(), kMeterTypes);
    for (int i = 0; i < kMeterTypes; ++i) {
        EXPECT_EQ(pictures[i].size(), QSize(40, 28));
        EXPECT_FALSE(blank(pictures[i])) << i;
        // Each pair is compared once, 28 pairs for eight pictures.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
    }
}

} // namespace

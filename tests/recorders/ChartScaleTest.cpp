// The recorder chart's arithmetic: the view rules of the chart and of its
// plot area, the pixel mappings with their rounding and sentinels, the step
// rules for plain numbers, short and long times, the ticks and the texts.

#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "recorders/ChartScale.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace chart;

namespace {

TPixelOf rasterColumns(const TView& v, int w)
{
    return [=](double x) { return RasterXToPixel(x, v.XLow, v.XHigh, w); };
}

TPixelOf rasterRows(const TView& v, int h)
{
    return [=](double y) { return RasterYToPixel(y, v.YLow, v.YHigh, h); };
}

} // namespace

TEST(ChartView, ClampsOrdersRefusesAndWidens)
{
    const TView start;
    const TViewLimits limits;
    TView v = start;
    EXPECT_FALSE(ApplyChartView(v, {5, 5, 0, 1}, limits));
    EXPECT_EQ(v, start);
    // Clamped to 1e33, then refused: the span is above 1e15.
    EXPECT_FALSE(ApplyChartView(v, {0, 1e40, 0, 1}, limits));
    EXPECT_EQ(v, start);

    ASSERT_TRUE(ApplyChartView(v, {1000, 1000.05, 1, 0}, limits));
    EXPECT_DOUBLE_EQ(v.XLow, 1000);
    EXPECT_DOUBLE_EQ(v.XHigh, 1000.1);
    EXPECT_DOUBLE_EQ(v.YLow, 0);
    EXPECT_DOUBLE_EQ(v.YHigh, 1);
    // The plot area widens ten times more: its grid covers 1000 .. 1001.
    TView raster;
    ASSERT_TRUE(ApplyRasterView(raster, v));
    EXPECT_DOUBLE_EQ(raster.XHigh, 1001);

    // The owner's limits hold before anything else.
    ASSERT_TRUE(ApplyChartView(v, {-50, 50, -1e30, 1e30}, {-1e33, 1e33, -10, 10}));
    EXPECT_DOUBLE_EQ(v.YLow, -10);
    EXPECT_DOUBLE_EQ(v.YHigh, 10);
}

TEST(ChartView, PixelMappingsRoundHalvesToEvenAndGiveSentinels)
{
    // w - 1 = 2 over 0 .. 4: x = 1 and 3 fall on halves.
    EXPECT_EQ(RasterXToPixel(1, 0, 4, 3), 1);   // round(1.5) - 1
    EXPECT_EQ(RasterXToPixel(3, 0, 4, 3), 1);   // round(2.5) - 1
    EXPECT_EQ(CurveXToPixel(1, 0, 4, 3), -1);   // round(0.5) - 1
    EXPECT_EQ(CurveXToPixel(3, 0, 4, 3), 1);    // round(1.5) - 1
    EXPECT_EQ(RasterXToPixel(0, 0, 10, 801), 0);
    EXPECT_EQ(CurveXToPixel(0, 0, 10, 801), -1);
    EXPECT_EQ(RasterYToPixel(0, 0, 10, 401), 400);
    EXPECT_EQ(RasterYToPixel(10, 0, 10, 401), 0);
    EXPECT_EQ(YScaleYToPixel(0, 0, 10, 425), 405);
    EXPECT_EQ(YScaleYToPixel(10, 0, 10, 425), 5);
    EXPECT_EQ(RasterXToPixel(1e300, 0, 1, 100), kColumnSentinel);
    EXPECT_EQ(CurveXToPixel(-1e300, 0, 1, 100), kColumnSentinel);
    EXPECT_EQ(RasterYToPixel(1e300, 0, 1, 100), kRowSentinel);
    EXPECT_EQ(YScaleYToPixel(std::nan(""), 0, 1, 100), kRowSentinel);
    // Pixels back to values: the column before the first and the last row.
    EXPECT_DOUBLE_EQ(RasterPixelToX(-1, 0, 10, 801), 0);
    EXPECT_DOUBLE_EQ(RasterPixelToY(400, 0, 10, 400), 0);
    EXPECT_DOUBLE_EQ(RasterPixelToY(0, 0, 10, 400), 10);
}

TEST(ChartView, StepRules)
{
    struct Case {
        TView view;
        TTimeMode mode;
        double axis;
        double grid;
    };
    // An 801-pixel-wide plot (800 between its first and last column).
    const Case cases[] = {
        {{0, 10}, tmNone, 1, 1},          // decades: 80 px
        {{0, 1}, tmNone, 0.1, 0.1},       // a span of exactly one
        {{0, 2}, tmNone, 0.2, 0.2},       // 400 px is over 200: fifths
        {{0, 0.5}, tmZeit, 0.05, 0.05},   // short times: 160 px is over 100, halves
        {{0, 10}, tmZeit, 1, 0.5},        // time rule; the grid halves 80 px
        {{0, 3600}, tmZeit, 300, 150},    // 2, 5, 10, 30, 60, 120, 300 s
        {{0, 1e9}, tmUhrzeit, 86400000, 43200000},
        {{0, 1e10}, tmZeit, 172800000, 172800000},  // the series ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view.XHigh);
        EXPECT_DOUBLE_EQ(XStep(c.view.XLow, c.view.XHigh, c.mode, rasterColumns(c.view, 801), false), c.axis);
        EXPECT_DOUBLE_EQ(XStep(c.view.XLow, c.view.XHigh, c.mode, rasterColumns(c.view, 801), true), c.grid);
    }

    struct YCase {
        double high;
        double step;
    };
    // A 401-pixel-high plot.
    for (const YCase& c : {YCase{10, 1}, YCase{1, 0.1}, YCase{100, 10}, YCase{3, 0.2}, YCase{6, 0.5}}) {
        SCOPED_TRACE(c.high);
        const TView v{0, 1, 0, c.high};
        EXPECT_DOUBLE_EQ(YStep(v.YLow, v.YHigh, rasterRows(v, 401)), c.step);
    }
}

TEST(ChartView, TicksStartAtTheFirstMultipleInsideAndGridStopsBeforeTheEnd)
{
    EXPECT_EQ(Ticks(0, 10, 1, false).size(), 10u);
    EXPECT_EQ(Ticks(0, 10, 1, true).size(), 11u);
    const std::vector<double> t = Ticks(-1.2, 11.2, 2, true);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_DOUBLE_EQ(t.front(), 0);
    EXPECT_DOUBLE_EQ(t.back(), 10);
    EXPECT_TRUE(Ticks(0, 1, 0, true).empty());
    EXPECT_TRUE(Ticks(0, std::numeric_limits<double>::infinity(), 1, true).empty());
}

TEST(ChartView, AxisAndReadoutTexts)
{
    const QString sep = QLocale().decimalPoint();
    const QDateTime start(QDate(2026, 3, 1), QTime(12, 0));
    // Elapsed time: numbers while the view stays within a minute of zero.
    EXPECT_EQ(XTickLabel(1, tmZeit, 0, 5, start), QStringLiteral("1"));
    EXPECT_EQ(XTickLabel(60, tmZeit, 0, 120, start), DurationText(60));
    EXPECT_EQ(XTickLabel(1.5, tmNone, 0, 5, start), QStringLiteral("1") + sep + QStringLiteral("5"));
    EXPECT_EQ(XTickLabel(1e20, tmNone, 0, 5, start), QStringLiteral("1E20"));
    EXPECT_EQ(XTickLabel(90, tmUhrzeit, 0, 120, start), QStringLiteral("12:01:30"));
    EXPECT_EQ(XTickDate(90, start), QStringLiteral("01.03.2026"));
    {
        // The date axis speaks the desktop's short date format.
        const QLocale saved = DesktopLocale();
        SetDesktopLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(XTickDate(90, start), QStringLiteral("3/1/2026"));
        SetDesktopLocale(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(XTickDate(90, start), QStringLiteral("01/03/2026"));
        SetDesktopLocale(saved);
    }
    // A tick that is almost zero reads 0.
    EXPECT_EQ(YTickLabel(1e-7, 0, 1), QStringLiteral("0"));
    EXPECT_EQ(YTickLabel(0.25, 0, 1), QStringLiteral("0") + sep + QStringLiteral("25"));

    EXPECT_EQ(XReadout(2, tmNone, 0, 5, start), QStringLiteral("x = 2"));
    EXPECT_EQ(XReadout(2, tmZeit, 0, 5, start), QStringLiteral("t = 2"));
    EXPECT_EQ(XReadout(75, tmZeit, 0, 120, start), QStringLiteral("t = ") + DurationText(75));
    EXPECT_EQ(XReadout(0.5, tmUhrzeit, 0, 5, start), QStringLiteral("t = 12:00:00,5"));
    EXPECT_EQ(YReadout(1e20), QStringLiteral("y = 1E0020"));
}

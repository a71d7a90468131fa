/*
 * Turns a requested view into one that can be divided by, then derives pixels, steps and texts
 * from it. A view first passes ApplyChartView or ApplyRasterView, and its ends then serve the
 * other functions as lo and hi. XStep and YStep try out steps by measuring them through a mapping
 * the caller supplies, Ticks lists the multiples of the chosen step, and the label functions put
 * them into words. No state is kept between calls, so the mappings and step rules rely on lo and
 * hi differing, which the view rules ensure.
 */
#include "recorders/ChartScale.h"

#include "core/Helpers.h"
#include "core/NumberConventions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace chart {

namespace {

constexpr double kMinSpan = 1e-15;
constexpr double kMaxSpan = 1e15;
constexpr double kPixelRange = 2147482647.0;

bool spanRefused(double lo, double hi)
{
    // The test is negated so that a NaN span, for which both comparisons are false, is refused
    // along with an infinite one.
    const double span = std::fabs(hi - lo);
    return !(span >= kMinSpan && span <= kMaxSpan);
}

// Orders both pairs; false when a span is refused.
bool ordered(TView& v)
{
    if (v.XLow > v.XHigh)
        std::swap(v.XLow, v.XHigh);
    if (v.YLow > v.YHigh)
        std::swap(v.YLow, v.YHigh);
    return !spanRefused(v.XLow, v.XHigh) && !spanRefused(v.YLow, v.YHigh);
}

void widen(double lo, double& hi, double fraction)
{
    // The upper end alone moves: with lo = 1000 and fraction 1e-4, an upper end of 1000.05 becomes
    // 1000.1. With lo = 0 nothing is widened.
    const double least = lo + std::fabs(lo) * fraction;
    if (hi < least)
        hi = least;
}

int toPixel(double v, int sentinel)
{
    // Also catches NaN, so the conversion to int stays defined. The range stops 1000 short of the
    // largest int, which leaves room for the callers to subtract 1.
    if (!(v >= -kPixelRange && v <= kPixelRange))
        return sentinel;
    // The default rounding mode: to nearest, halves to even.
    return int(std::nearbyint(v));
}

int distance(const TPixelOf& pixel, double lo, double step)
{
    return std::abs(pixel(lo + step) - pixel(lo));
}

// Seconds a time axis steps by when the halving rules leave its lines
// closer than 50 pixels.
constexpr std::array<double, 25> kTimeSeries = {
    2,      5,       10,      30,       60,       120,      300,      600,       1800,
    3600,   7200,    21600,   43200,    86400,    172800,   432000,   864000,    1728000,
    2592000, 4320000, 8640000, 17280000, 43200000, 86400000, 172800000,
};

} // namespace

bool ApplyChartView(TView& view, const TView& requested, const TViewLimits& limits)
{
    // A copy is worked on because ordered() may swap ends before it refuses; the caller's view
    // must then be unchanged.
    TView v = requested;
    v.YHigh = std::min(v.YHigh, limits.YMax);
    v.YLow = std::max(v.YLow, limits.YMin);
    v.XHigh = std::min(v.XHigh, limits.XMax);
    v.XLow = std::max(v.XLow, limits.XMin);
    if (!ordered(v))
        return false;
    widen(v.XLow, v.XHigh, 1e-4);
    widen(v.YLow, v.YHigh, 1e-4);
    view = v;
    return true;
}

bool ApplyRasterView(TView& view, const TView& requested)
{
    TView v = requested;
    if (!ordered(v))
        return false;
    widen(v.XLow, v.XHigh, 1e-3);
    widen(v.YLow, v.YHigh, 1e-3);
    view = v;
    return true;
}

int RasterXToPixel(double x, double lo, double hi, int w)
{
    // With w = 101 and a view of 0 to 10, x = 5 gives c = 51 and column 50, where CurveXToPixel
    // gives 49. The sentinel is returned without the shift so that callers can still recognise it.
    const double c = (w - 1) * (x - lo) / (hi - lo) + 1;
    const int r = toPixel(c, kColumnSentinel);
    return r == kColumnSentinel ? r : r - 1;
}

int CurveXToPixel(double x, double lo, double hi, int w)
{
    const int r = toPixel((x - lo) * (w - 1) / (hi - lo), kColumnSentinel);
    return r == kColumnSentinel ? r : r - 1;
}

int RasterYToPixel(double y, double lo, double hi, int h)
{
    return toPixel((h - 1) - (y - lo) * (h - 1) / (hi - lo), kRowSentinel);
}

int YScaleYToPixel(double y, double lo, double hi, int h)
{
    // With h = 125 and a view of 0 to 10, the low end lands on row 105, the middle on 55 and the
    // high end on 5.
    return toPixel((h - 25) - (y - lo) * (h - 25) / (hi - lo) + 5, kRowSentinel);
}

double RasterPixelToX(int column, double lo, double hi, int w)
{
    // With w = 101 and a view of 0 to 10, column 49 gives 5, the value CurveXToPixel puts in that
    // column.
    return lo + (hi - lo) * (column + 1) / (w - 1);
}

double RasterPixelToY(int row, double lo, double hi, int h)
{
    return lo - (hi - lo) * (row - h) / h;
}

double XStep(double lo, double hi, TTimeMode mode, const TPixelOf& column, bool grid)
{
    const double span = std::fabs(hi - lo);
    double step = 1.0;
    // Captures step by reference, so each call measures the step as it stands at that moment.
    auto d = [&] { return distance(column, lo, step); };
    if (mode == tmNone || span <= 1.0) {
        if (span > step)
            while (step <= span)
                step *= 10;
        else
            while (span <= step)
                step /= 10;
        // The first loops find a power of ten near the span; this one corrects it by its pixel
        // distance, with the rounds capped so it must end. For plain numbers from 0 to 10 at 50
        // pixels per unit, 100 (5000 pixels) falls to 10 (500), a fifth gives 2 (100) and a half
        // gives 1 (50).
        for (int round = 0; round < 21 && (d() < 50 || d() > 500); ++round) {
            if (d() < 50)
                step *= 10;
            else
                step /= 10;
        }
        const bool plain = mode == tmNone;
        if (d() > (plain ? 200 : 250))
            step /= 5;
        if (d() > (plain ? 80 : 100))
            step /= 2;
        return step;
    }
    if (d() > 500)
        step /= 10;
    if (d() > 250)
        step /= 5;
    if (d() > 100)
        step /= 2;
    // Takes the first entry that reaches 50 pixels, or the last one if none does. At one pixel per
    // second that is 60 s, and the grid then halves it to 30 s, so a tick sits on every second
    // grid line.
    for (std::size_t i = 0; i < kTimeSeries.size() && d() < 50; ++i)
        step = kTimeSeries[i];
    if (grid && d() > 40)
        step /= 2;
    return step;
}

double YStep(double lo, double hi, const TPixelOf& row)
{
    const double span = std::fabs(hi - lo);
    double step = 1.0;
    if (step >= span)
        while (step >= span)
            step /= 10;
    else
        while (step <= span)
            step *= 10;
    int d = distance(row, lo, step);
    // At exactly 20 or 200 pixels neither branch moves the step, and the round limit ends the
    // loop. For 0 to 10 at 20 pixels per unit the step goes from 100 to 10 (200 pixels), then a
    // fifth gives 2 (40 pixels), which stays.
    for (int round = 0; round < 21 && (d <= 20 || d >= 200); ++round) {
        if (d < 20)
            step *= 10;
        else if (d > 200)
            step /= 10;
        d = distance(row, lo, step);
    }
    if (d > 100)
        step /= 5;
    d = distance(row, lo, step);
    if (d > 40)
        step /= 2;
    return step;
}

std::vector<double> Ticks(double lo, double hi, double step, bool untilIncluded)
{
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    // Rounding can land below lo, hence the correction: lo = 1.3 with step 1 starts at 2.
    // Positions are computed as k * step rather than summed, so rounding errors do not build up
    // along the axis.
    double k = std::nearbyint(lo / step);
    if (k * step < lo)
        k += 1;
    // A view that is no more than a few thousand steps wide: the step rules
    // keep lines at least 20 pixels apart, so this bounds only bad input.
    for (int i = 0; i < 100000; ++i, k += 1) {
        const double t = k * step;
        if (untilIncluded ? t > hi : t >= hi)
            break;
        ticks.push_back(t);
    }
    return ticks;
}

QString FourDigits(double value, int minExponentDigits)
{
    return FormatGeneral(value, 4, minExponentDigits, DesktopDecimalSeparator());
}

QString XTickLabel(double value, TTimeMode mode, double lo, double hi, const QDateTime& start)
{
    switch (mode) {
    case tmNone:
        return FourDigits(value, 2);
    case tmZeit:
        // The view decides the form, not the value, so the labels of one axis do not mix seconds
        // and durations.
        if (lo > -60 && lo < 60 && hi > -60 && hi < 60)
            return FourDigits(value, 2);
        return DurationText(value);
    case tmUhrzeit:
        break;
    }
    // Before the recording's start there is no clock time to show.
    if (value < -1e-9 * std::max(std::fabs(hi - lo), 1e-300))
        return {};
    return TimeWithMs(true, value, start);
}

std::optional<int> XLabelLeft(int c, int textWidth, int axisWidth)
{
    // On an axis 100 wide, a text 20 wide at c = 95 begins at 80 instead of 85; at c = 5 it would
    // begin at -5 and is dropped.
    const int left = std::min(c - textWidth / 2, axisWidth - textWidth);
    if (left < 0)
        return std::nullopt;
    return left;
}

std::vector<TAxisLabel> SpacedLabels(std::vector<TAxisLabel> labels, int gap)
{
    // Built from right to left, then reversed. With gap 4 and labels 18 wide at 0, 20 and 40, the
    // one at 40 stays, 20 is dropped (42 > 40) and 0 stays (22 <= 40).
    std::vector<TAxisLabel> kept;
    for (auto label = labels.rbegin(); label != labels.rend(); ++label)
        if (kept.empty() || label->Left + label->Width + gap <= kept.back().Left)
            kept.push_back(std::move(*label));
    std::reverse(kept.begin(), kept.end());
    return kept;
}

QString XTickDate(double value, const QDateTime& start)
{
    return DateOfSeconds(value, start);
}

QString YTickLabel(double value, double lo, double hi)
{
    // A tick at zero can carry a rounding remainder such as 1e-17, which would otherwise be
    // printed as a tiny number.
    if (std::fabs(value) < (hi - lo) / 100000)
        value = 0;
    return FourDigits(value);
}

QString XReadout(double x, TTimeMode mode, double lo, double hi, const QDateTime& start)
{
    switch (mode) {
    case tmNone:
        return QStringLiteral("x = ") + FourDigits(x);
    case tmZeit:
        // The reverse of the test in XTickLabel, so the read-out changes form together with the
        // tick labels.
        if (lo <= -60 || lo >= 60 || hi <= -60 || hi >= 60)
            return QStringLiteral("t = ") + DurationText(x);
        return QStringLiteral("t = ") + FourDigits(x);
    case tmUhrzeit:
        break;
    }
    return QStringLiteral("t = ") + TimeWithMs(true, x, start);
}

QString YReadout(double y)
{
    return QStringLiteral("y = ") + FourDigits(y);
}

} // namespace chart

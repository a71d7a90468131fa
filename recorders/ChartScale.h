#pragma once
// The arithmetic of the recorder chart, apart from its widgets: the view and
// its limits, the mappings between values and pixels, the tick and grid
// steps, the tick positions and the texts of the axes and the read-out.
// The chart's widgets (axes, plot area, curves) and its printout use these,
// so what the screen and the paper show follows one set of rules.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What the x axis shows.
enum TTimeMode : std::uint8_t {
    tmNone = 0,     // plain numbers
    tmZeit = 1,     // elapsed time in seconds
    tmUhrzeit = 2,  // clock time: x = 0 stands for the chart's start time
};

namespace chart {

// A view: the x range and the y range.
struct TView {
    double XLow = -1.2;
    double XHigh = 11.2;
    double YLow = -1.5;
    double YHigh = 11.2;

    friend bool operator==(const TView&, const TView&) = default;
};

// The bounds any view of the chart keeps to.
struct TViewLimits {
    double XMin = -1e33;
    double XMax = 1e33;
    double YMin = -1e20;
    double YMax = 1e20;
};

// The chart's view rule: clamped into the limits, each pair put in order, a
// span below 1e-15 or above 1e15 refused (false, the view unchanged), and
// a span narrower than a ten-thousandth of the lower end's magnitude widened
// to it. Returns whether the view was taken.
bool ApplyChartView(TView& view, const TView& requested, const TViewLimits& limits);

// The plot area's own rule: no clamping, the same order and refusal, and a
// minimum span ten times coarser (a thousandth of the lower end), so a very
// narrow view leaves the grid slightly wider than the axes and curves.
bool ApplyRasterView(TView& view, const TView& requested);

// Pixel results beyond the pixel range: a column and a row that lie far
// outside any widget.
inline constexpr int kColumnSentinel = 2147482646;
inline constexpr int kRowSentinel = 2147482647;

// The mappings, for a painting area of width w and height h. Rounding is to
// the nearest integer, halves to the even one; a value beyond ±2147482647
// (or NaN) before rounding gives the sentinel.
// The plot area: round((w - 1)(x - lo)/(hi - lo) + 1) - 1.
int RasterXToPixel(double x, double lo, double hi, int w);
// The curves and the x axis, one column left of the plot area:
// round((x - lo)(w - 1)/(hi - lo)) - 1.
int CurveXToPixel(double x, double lo, double hi, int w);
// The plot area and the curves: round((h - 1) - (y - lo)(h - 1)/(hi - lo)).
int RasterYToPixel(double y, double lo, double hi, int h);
// The y axis, which spans the chart's full height including the 25 pixels
// of the x axis strip: round((h - 25) - (y - lo)(h - 25)/(hi - lo) + 5).
int YScaleYToPixel(double y, double lo, double hi, int h);
// Back from the plot area's pixels to values.
double RasterPixelToX(int column, double lo, double hi, int w);
double RasterPixelToY(int row, double lo, double hi, int h);

// A pixel position of a value, for the step rules.
using TPixelOf = std::function<int(double)>;

// The x step for ticks (grid = false) or grid lines (grid = true): lines
// 50 to 500 pixels apart, decades (with fifths and halves) for plain
// numbers and spans up to one second, clock-friendly steps (2 s, 5 s, 10 s,
// 30 s, 1 min … 2000 days) for longer times; the grid halves the time step
// once more where the lines stay over 40 pixels apart.
double XStep(double lo, double hi, TTimeMode mode, const TPixelOf& column, bool grid);
// The y step: lines 20 to 200 pixels apart, decades then fifths and halves.
double YStep(double lo, double hi, const TPixelOf& row);

// The multiples of step from the first one not below lo, while below hi
// (untilIncluded false: grid lines) or not above hi (true: axis ticks).
std::vector<double> Ticks(double lo, double hi, double step, bool untilIncluded);

// Four significant digits in the general number format with the desktop's
// decimal separator and at least minExponentDigits exponent digits.
QString FourDigits(double value, int minExponentDigits = 4);

// The label of an x tick: a number (plain mode, or elapsed time while both
// view ends lie strictly between -60 and 60 s), a duration, or the time of
// day after the start time (empty for a tick before the start).
QString XTickLabel(double value, TTimeMode mode, double lo, double hi, const QDateTime& start);
// Where an x label `textWidth` wide begins on an axis `axisWidth` wide: centred
// on the tick's column c, but one that would pass the axis' right end ends
// there, so the tick at the end of the view keeps its label whole; none
// when it would begin left of column 0.
std::optional<int> XLabelLeft(int c, int textWidth, int axisWidth);
// One label of an axis row: where it begins, its width and its text.
struct TAxisLabel {
    int Left;
    int Width;
    QString Text;
};
// The labels of one row of the x axis, given from left to right, less each
// that would come nearer than `gap` pixels to the label kept to its right:
// the last one, at the end of the view, always stays, and no two run into
// each other.
std::vector<TAxisLabel> SpacedLabels(std::vector<TAxisLabel> labels, int gap);
// The second label of a clock-time tick: the date.
QString XTickDate(double value, const QDateTime& start);
// The label of a y tick; a value nearer to 0 than a hundred-thousandth of
// the span reads "0".
QString YTickLabel(double value, double lo, double hi);

// The read-out under the mouse: "x = …" / "t = …" and "y = …".
QString XReadout(double x, TTimeMode mode, double lo, double hi, const QDateTime& start);
QString YReadout(double y);

} // namespace chart

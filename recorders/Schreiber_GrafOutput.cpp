// The recorder chart on paper, on the print preview's sheet and on the
// clipboard: each part draws itself at a scale with its top-left corner at
// the painter's origin.

#include "core/BoardPaint.h"
#include "core/ui/PreviewDlg.h"
#include "recorders/Schreiber_Graf.h"
#include "recorders/PaintHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>

#include <cmath>

using namespace chart;

namespace {

// Limits of what printPixel converts. The lower one is -2147483647, one short of int's minimum, so
// the range is symmetric, and the largest int doubles as the mark for a coordinate that cannot be
// drawn.
constexpr double kPrintRange = 2147483647.0;
constexpr int kPrintSentinel = 2147483647;

// Converts a scaled coordinate to whole pixels, or to kPrintSentinel when it does not fit an int.
// TKurve::PlotTo tests for that mark to leave out segments.
int printPixel(double v)
{
    // Written as a negated range test so that NaN, which fails every comparison, also gets the
    // sentinel. An empty axis range (XHigh equal to XLow) divides by zero and ends here as
    // infinity or NaN; converting either to int would be undefined.
    if (!(v >= -kPrintRange && v <= kPrintRange))
        return kPrintSentinel;
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return int(std::nearbyint(v));
}

QColor ink(TColor colour, bool blackWhite)
{
    return blackWhite ? QColor(Qt::black) : toQColor(colour);
}

// A cosmetic pen: one device pixel whatever the scale.
QPen thinPen(const QColor& colour)
{
    QPen pen(colour, 0);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

// ------------------------------------------------------------------ raster

int TRaster::PrintColumn(double x, double s) const
{
    // The value's share of the axis range times the scaled width: with width 400, s 2 and a range
    // of 0 to 10, x = 2.5 gives 800 * 0.25 = 200.
    return printPixel(width() * s * (x - XLow) / (XHigh - XLow));
}

int TRaster::PrintRow(double y, double s) const
{
    // Pixel rows count downwards, so the share is taken off the full height: YLow lands on the
    // bottom edge and YHigh on row 0. With height 200, s 1.5 and a range of 0 to 4, y = 1 gives
    // 300 - 75 = 225.
    return printPixel(height() * s - height() * s * (y - YLow) / (YHigh - YLow));
}

// Paints in layers, each over the one before: background, grid, zero lines, comments, frame. The
// caller must have moved the painter's origin to the plot's corner; save and restore give it back
// with its pen, font and clip as they were.
void TRaster::PlotTo(QPainter& p, double s, bool background, bool blackWhite) const
{
    p.save();
    const QRect plot(0, 0, rnd(width() * s), rnd(height() * s));
    p.setClipRect(plot);
    if (background && !blackWhite)
        p.fillRect(plot, parentColour(this));
    p.setPen(thinPen(ink(GridLineColour, blackWhite)));
    for (double x : Ticks(XLow, XHigh, XStep, false)) {
        const int c = PrintColumn(x, s);
        // A line at column 0 would coincide with the frame's left edge, which is drawn at the end.
        if (c > 0)
            p.drawLine(c, 0, c, plot.height());
    }
    for (double y : Ticks(YLow, YHigh, YStep, false)) {
        const int r = PrintRow(y, s);
        p.drawLine(0, r, plot.width(), r);
    }
    p.setPen(thinPen(ink(ZeroColour, blackWhite)));
    // Both zero lines depend on the origin itself being in view. With X from 5 to 10 neither is
    // drawn, even if y = 0 is visible.
    if (XLow <= 0 && 0 <= XHigh && YLow <= 0 && 0 <= YHigh) {
        const int c0 = PrintColumn(0, s);
        const int r0 = PrintRow(0, s);
        p.drawLine(c0, 0, c0, plot.height());
        p.drawLine(0, r0, plot.width(), r0);
    }
    // Comments whose point lies inside the view: the line to the label's
    // middle, the label as a white box with a black frame.
    for (const TKommentar* c : Comments) {
        if (!(XLow < c->PointX && c->PointX < XHigh && YLow < c->PointY && c->PointY < YHigh))
            continue;
        p.setPen(thinPen(Qt::black));
        // The line's end starts from the label's chart position and adds half the widget's scaled
        // size. It is drawn before the box, so the white box covers the part that runs beneath it.
        p.drawLine(PrintColumn(c->PointX, s), PrintRow(c->PointY, s),
                   PrintColumn(c->LabelX, s) + rnd(c->width() * s / 2), PrintRow(c->LabelY, s) + rnd(c->height() * s / 2));
        QFont f = c->font();
        // QFontInfo gives the pixel size in use even when the font was set in points, where
        // QFont::pixelSize() would return -1. The minimum of 1 is needed because Qt rejects a
        // pixel size of 0.
        f.setPixelSize(std::max(1, rnd(QFontInfo(c->font()).pixelSize() * s)));
        p.setFont(f);
        const int left = rnd((c->x() - x()) * s);
        const int top = rnd((c->y() - y()) * s);
        // Measured with the scaled font rather than scaled from the widget, so the frame fits the
        // text as it is really drawn.
        const QRect box(left, top, TextWidth(f, c->text()), TextHeight(f));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setBrush(Qt::NoBrush);
        DrawTextAt(p, left, top, c->text());
    }
    // The frame's right and bottom edges fall on column plot.width() and row plot.height(), one
    // pixel outside the clip rectangle, and would be cut off with clipping on.
    p.setClipping(false);
    p.setPen(thinPen(ink(GridLineColour, blackWhite)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.restore();
}

// ------------------------------------------------------------------ axes

void TXScale::PlotTo(QPainter& p, double s, bool background, bool blackWhite, const QColor& plotColour) const
{
    p.save();
    const int w = rnd(width() * s);
    if (background && !blackWhite)
        p.fillRect(QRect(0, 0, w, rnd(height() * s)), plotColour);
    const QFont font = BoardFont(std::max(1, rnd(11 * s)));
    p.setFont(font);
    p.setPen(thinPen(ink(AxisColour, blackWhite)));
    // Same mapping as TRaster::PrintColumn but with this scale's own width and limits; ticks meet
    // the grid lines only while both agree with the raster's.
    auto column = [&](double x) { return printPixel(width() * s * (x - XLow) / (XHigh - XLow)); };
    std::vector<TAxisLabel> times, dates;
    for (double x : Ticks(XLow, XHigh, Step, true)) {
        const int c = column(x);
        p.drawLine(c, 0, c, rnd(2 * s));
        const auto label = [&](const QString& text, std::vector<TAxisLabel>& row) {
            const int textWidth = TextWidth(font, text);
            // XLabelLeft may return no position for a label; the tick mark stays and only the text
            // is dropped.
            if (const std::optional<int> left = XLabelLeft(c, textWidth, w))
                row.push_back({*left, textWidth, text});
        };
        const QString time = XTickLabel(x, TimeMode, XLow, XHigh, StartZeit);
        // A tick before a clock time's start has no label.
        if (time.isEmpty())
            continue;
        label(time, times);
        // On paper every clock-time tick has its date, the one at 0 too.
        if (TimeMode == tmUhrzeit)
            label(XTickDate(x, StartZeit), dates);
    }
    // Times and dates are spaced separately, so a date can be left out while its time remains. The
    // gap grows with the scale but never falls below kLabelGap. The vectors are moved from here
    // and must not be used afterwards.
    for (const auto& [row, labels] : {std::pair{rnd(2 * s), &times}, std::pair{rnd(15 * s), &dates}})
        for (const TAxisLabel& l : SpacedLabels(std::move(*labels), std::max(kLabelGap, rnd(kLabelGap * s))))
            DrawTextAt(p, l.Left, row, l.Text);
    p.restore();
}

void TYScale::PlotTo(QPainter& p, double s, bool background, bool blackWhite) const
{
    p.save();
    const int h = height();
    // The axis covers the scaled height less 25 units at the bottom: with h 225 and s 2, YLow lies
    // at row 400 and YHigh at row 0.
    auto row = [&](double y) { return printPixel((h - 25) * s - (y - YLow) * (h - 25) * s / (YHigh - YLow)); };
    if (background && !blackWhite)
        p.fillRect(QRect(QPoint(0, row(YHigh)), QPoint(rnd(width() * s), rnd(h * s))), toQColor(PlotBackColour));
    const QFont font = BoardFont(std::max(1, rnd(10 * s)));
    p.setFont(font);
    p.setPen(ink(AxisColour, blackWhite));
    for (double y : Ticks(YLow, YHigh, Step, true)) {
        const int r = row(y) - rnd(4 * s);
        // Labels too close to the top edge are left out. The limit of 8 is in device pixels and
        // does not grow with s: at s = 2 a tick at row 16 gives r = 8 and no label.
        if (r <= 8)
            continue;
        // The exact value: a printout shows no rounding to 0.
        const QString label = FourDigits(y);
        DrawTextAt(p, rnd(width() * s) - rnd(s) - TextWidth(font, label), r, label);
    }
    p.restore();
}

// ------------------------------------------------------------------ curve

void TKurve::PlotTo(QPainter& p, double s, bool blackWhite, const TRaster& raster) const
{
    if (CurvePoints.size() < 2)
        return;
    p.save();
    p.setClipRect(QRect(0, 0, rnd(raster.width() * s), rnd(raster.height() * s)));
    // A width that comes out as 0 is still visible, as Qt draws such a pen one device pixel wide.
    p.setPen(QPen(ink(Color, blackWhite), rnd((PenWidth + 1) * s)));
    auto point = [&](const TCurvePoint* c) { return QPoint(raster.PrintColumn(c->t, s), raster.PrintRow(c->y, s)); };
    QPoint last = point(CurvePoints[0]);
    for (std::size_t i = 1; i < CurvePoints.size(); ++i) {
        const QPoint next = point(CurvePoints[i]);
        // A segment needs two usable ends. Since `last` moves on regardless, one bad point leaves
        // a gap of its two neighbouring segments and the curve resumes after it. Points merely
        // outside the plot are kept and cut by the clip.
        const bool outside = last.x() == kPrintSentinel || last.y() == kPrintSentinel ||
                             next.x() == kPrintSentinel || next.y() == kPrintSentinel;
        if (!outside)
            p.drawLine(last, next);
        last = next;
    }
    p.restore();
}

// ------------------------------------------------------------------ chart

void TGraf::PlotTo(QPainter& p, QSize area, TPlotTarget target, bool blackWhite, bool background,
                   TPrintSettings& settings) const
{
    // At least 1, since both are divisors below.
    const double cw = std::max(width(), 1);
    const double chh = std::max(height(), 1);
    const int h = m_unitFontHeight;
    // Height in chart units including room for the headline and the remarks. With h = 12, three
    // remarks and a chart of 300 this is 24 + 12 + 300 = 336. The remarks' part is integer
    // arithmetic and drops fractions.
    const double total = settings.Remarks.size() * h * 2 / 3 + h + chh;
    double s = 1;
    int ox = 0;
    int oy = 0;
    switch (target) {
    case TPlotTarget::Printer:
        // The tighter direction sets the scale. For a chart of 400 x 300 on 1000 x 672, width
        // allows 2.5 and height 2.24, so height decides; with the total of 336 the scale is 672 /
        // 336 = 2.
        s = area.width() / cw >= area.height() / chh ? area.height() / total : area.width() / cw;
        s *= double(settings.Scale);
        // The origin is in chart units, as the last preview stored it, so the chart keeps its
        // relative place at the printer's resolution.
        ox = settings.OriginX;
        oy = settings.OriginY;
        break;
    case TPlotTarget::Clipboard:
        break;
    case TPlotTarget::Preview:
        // Same choice as for the printer with the test turned round; a tie goes to the height in
        // both.
        s = area.height() / chh > area.width() / cw ? area.width() / cw : area.height() / total;
        s *= double(settings.Scale);
        // Must come before the divisions by s below.
        if (s <= 0)
            return;
        // Preview offsets are in sheet pixels and become chart units: 40 pixels at s = 0.5 are 80
        // units.
        ox = rnd(settings.PreviewX / s);
        oy = rnd(settings.PreviewY / s);
        p.fillRect(QRect(QPoint(0, 0), area), Qt::white);
        if (settings.Centred) {
            // Half the sheet in chart units less half the plot and Y scale. With a sheet 600 wide,
            // s 0.5 and widths 400 + 40, ox is 600 - 220 = 380, and PreviewX becomes 190 so that
            // the settings match what is shown.
            ox = rnd(area.width() / 2.0 / s - (ClientPanel->width() + YScale->width()) / 2.0);
            oy = rnd(area.height() / 2.0 / s - ClientPanel->height() / 2.0);
            settings.PreviewX = rnd(s * ox);
            settings.PreviewY = rnd(s * oy);
        }
        settings.OriginX = ox;
        settings.OriginY = oy;
        break;
    }
    if (s <= 0)
        return;

    // Maps chart units to device pixels with the origin and a margin of 2 units. The offset is
    // added before scaling, so ox and oy must not be in pixels.
    auto at = [&](int left, int top) { return QPoint(rnd((left + ox + 2) * s), rnd((top + oy + 2) * s)); };
    const QColor plotColour = toQColor(m_plotColour);
    // TYScale::PlotTo fills its background with this field, so it has to be set before the call;
    // the X scale gets the colour as an argument.
    YScale->PlotBackColour = m_plotColour;
    p.save();
    p.translate(at(YScale->x(), YScale->y()));
    YScale->PlotTo(p, s, background, blackWhite);
    p.restore();
    p.save();
    // XScalePanel's position is relative to ClientPanel, hence the sum.
    p.translate(at(ClientPanel->x(), ClientPanel->y() + XScalePanel->y()));
    XScale->PlotTo(p, s, background, blackWhite, plotColour);
    p.restore();

    // From here on the plot area's top-left corner is the origin.
    p.save();
    p.translate(at(ClientPanel->x(), ClientPanel->y()));
    Raster->PlotTo(p, s, background, blackWhite);
    const double panelWidth = ClientPanel->width() * s;

    if (!settings.Headline.isEmpty()) {
        QFont f = BoardFont(std::max(1, rnd(h * s)), 1);
        // A headline that is too wide shrinks in proportion: 500 pixels on a panel of 400 turn a
        // height of 20 into 16.
        if (TextWidth(f, settings.Headline) > panelWidth)
            f = BoardFont(std::max(1, rnd(h * s * panelWidth / TextWidth(f, settings.Headline))), 1);
        p.setFont(f);
        p.setPen(Qt::black);
        const int tw = TextWidth(f, settings.Headline);
        // The negative row puts the headline above the plot. That works because the raster has
        // already restored the painter and with it removed its clip.
        DrawTextAt(p, rnd((panelWidth - tw) / 2), -rnd(1.5 * TextHeight(f)), settings.Headline);
    }
    double remarkHeight = h * 2.0 / 3 * s;
    p.setPen(Qt::black);
    for (int i = 0; i < settings.Remarks.size(); ++i) {
        QFont f = BoardFont(std::max(1, rnd(remarkHeight)));
        const int tw = TextWidth(f, settings.Remarks[i]);
        // A remark wider than the plot shrinks the font for it and the
        // lines after it.
        if (tw > panelWidth) {
            remarkHeight = remarkHeight * panelWidth / tw;
            f = BoardFont(std::max(1, rnd(remarkHeight)));
        }
        p.setFont(f);
        // Counted from the panel's bottom edge with the current height. At 400 and height 20 the
        // tops are 420 and 440; if the second remark shrinks the height to 15, its top is 430.
        DrawTextAt(p, rnd(YScale->x() * s), rnd(remarkHeight * (i + 1) + s * ClientPanel->height()), settings.Remarks[i]);
    }

    for (const TKurve* c : Curves)
        c->PlotTo(p, s, blackWhite, *Raster);

    // The unit labels on the plot colour (white without background).
    const QColor labelBack = background && !blackWhite ? plotColour : QColor(Qt::white);
    const QColor labelInk = blackWhite ? QColor(Qt::black) : XUnitLabel->palette().color(QPalette::WindowText);
    for (const QLabel* l : {YUnitLabel, XUnitLabel}) {
        const QFont f = BoardFont(std::max(1, rnd(m_unitFontHeight * s)), 1);
        const int tw = TextWidth(f, l->text());
        const int th = TextHeight(f);
        const QPoint place = l == YUnitLabel
                                 ? QPoint(rnd(3 * s), rnd(3 * s))
                                 : QPoint(rnd(Raster->width() * s) - tw - rnd(5 * s), rnd(Raster->height() * s) - th - rnd(5 * s));
        // Covers grid and curves under the text, so the labels must be drawn after the curves.
        p.fillRect(QRect(place, QSize(tw, th)), labelBack);
        p.setFont(f);
        p.setPen(labelInk);
        DrawTextAt(p, place.x(), place.y(), l->text());
    }
    p.restore();
}

void TGraf::ShowPrintPreview()
{
    TPreviewDlg dialog(window());
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("Plot");
    // One painter callback serves both the sheet on screen and the printer. PlotTo writes the
    // preview's origin into the settings it is handed, which the printer branch then reads.
    job.Paint = [this](QPainter& p, QSize area, bool preview, TPrintSettings& settings) {
        PlotTo(p, area, preview ? TPlotTarget::Preview : TPlotTarget::Printer, settings.BlackWhite,
               settings.Background, settings);
    };
    RunPreview(dialog, PrintSettings, job);
}

// Prints without the dialog, at the origin the settings already hold. The callback ignores the
// preview flag because this path has no preview.
bool TGraf::PrintChart()
{
    TPrintJob job;
    job.DocumentTitle = QStringLiteral("Plot");
    job.Paint = [this](QPainter& p, QSize area, bool, TPrintSettings& settings) {
        PlotTo(p, area, TPlotTarget::Printer, settings.BlackWhite, settings.Background, settings);
    };
    return PrintPage(PrintSettings, job);
}

QImage TGraf::ClipboardImage() const
{
    // A QImage without width or height is null and cannot be painted on, hence at least 1 x 1. A
    // new image's pixels are uninitialised, so it is filled before painting.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // PlotTo takes the settings by non-const reference, which this const method can only offer as
    // a copy. Headline and remarks come from it, while colour and background are fixed in the
    // call.
    TPrintSettings settings = PrintSettings;
    PlotTo(p, image.size(), TPlotTarget::Clipboard, false, true, settings);
    return image;
}

void TGraf::CopyToClipboard()
{
    QApplication::clipboard()->setImage(ClipboardImage());
}

/*
 * Draws the recorder's chart and turns mouse actions into changes of its view. A rubber band, an
 * axis drag or a zoom step ends in TGraf::SetZoom, which checks the wanted view and hands one
 * result to the plot area, both axes and the curves. Each of these parts keeps its own copy of the
 * range and computes its pixels from it, so a range set on one part alone puts it out of step with
 * the others. SetZoom paints nothing; its callers in TGraf ask for the repaint. The parts report
 * upwards through callbacks, and the curves and the band layer let the mouse through to the plot
 * area beneath them.
 */
#include "recorders/Schreiber_Graf.h"

#include "core/BoardPaint.h"
#include "frontpanel/elements/base/FP_Element.h"
#include "recorders/DLG_Schreiber_Kommentar.h"
#include "core/Helpers.h"
#include "core/ui/DevicePixels.h"
#include "recorders/PaintHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace chart;

namespace {

// The columns a paint event asks for, one more on each side for lines that
// straddle its edge.
bool columnInside(int column, const QRect& r)
{
    return column >= r.left() - 1 && column <= r.right() + 1;
}

} // namespace

// ------------------------------------------------------------------ comments

TKommentar::TKommentar(QWidget* parent) : QLabel(parent)
{
    // The opaque fill hides the end of the connecting line, which TRaster::paintEvent draws to the
    // middle of the label.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(BoardFont(12));
}

// No layout manages the label, so it has to be sized here; the connecting line aims at half of
// this width and height.
void TKommentar::SetText(const QString& text)
{
    setText(text);
    adjustSize();
}

void TKommentar::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    // Kept in the label's own coordinates, as are the positions in the move events.
    m_dragStart = event->position().toPoint();
}

void TKommentar::mouseMoveEvent(QMouseEvent* event)
{
    // The first move after a double-click is dropped and ends a drag, so the label does not follow
    // it.
    if (m_ignoreNextMove) {
        m_ignoreNextMove = false;
        m_dragging = false;
        return;
    }
    // The label moves under the mouse, so the difference is always the step still due: grabbed at
    // column 5 with the mouse now at column 8 of the label, it moves 3 to the right and the mouse
    // is over column 5 again.
    if (m_dragging)
        move(pos() + event->position().toPoint() - m_dragStart);
}

void TKommentar::mouseReleaseEvent(QMouseEvent*)
{
    // A release without a press before it, such as the one that ends a double-click, reports no
    // new position.
    if (!m_dragging)
        return;
    m_dragging = false;
    if (OnPosChange)
        OnPosChange();
}

void TKommentar::mouseDoubleClickEvent(QMouseEvent*)
{
    m_ignoreNextMove = true;
    // The result outlives the block, so the dialog is already destroyed when the delete callback
    // runs.
    int result = 0;
    {
        TKommentarDlg dlg(this, window());
        dlg.KommentarEdit->setText(text());
        dlg.XValue = PointX;
        dlg.YValue = PointY;
        // Shows the point values, so it has to follow their assignment.
        dlg.ShowValues();
        result = dlg.exec();
        if (result == QDialog::Accepted) {
            SetText(dlg.KommentarEdit->text());
            PointX = dlg.XValue;
            PointY = dlg.YValue;
            // The label has not moved, but the callback set by AddComment also repaints the plot
            // area, which draws the connecting line to the new point.
            if (OnPosChange)
                OnPosChange();
        }
    }
    m_dragging = false;
    if (result == TKommentarDlg::kDeleteResult) {
        // The mark has to be set before the callback: the deletion looks for marked labels and
        // gets no pointer.
        Deleted = true;
        if (OnDelete)
            OnDelete();
    }
}

// ------------------------------------------------------------------ raster

TRaster::TRaster(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
    // Without tracking, Qt sends moves only while a button is held, and the read-out would stand
    // still.
    setMouseTracking(true);
    // The band is combined with the picture by XOR: black leaves a pixel as it is, white inverts
    // it.
    m_selector.Palette = {clBlack, clWhite};
    m_deletion.setInterval(50);
    connect(&m_deletion, &QTimer::timeout, this, [this] { DeletionTimerTick(); });
}

TKommentar& TRaster::AddComment(int column, int row)
{
    const double x = PixelToX(column);
    QString xPart;
    // One end of the view at or beyond 60 on either side is enough: a view of 0 to 60 gives a
    // duration, one of 0 to 59 gives "x=".
    const bool outsideMinute = XLow <= -60 || XLow >= 60 || XHigh <= -60 || XHigh >= 60;
    if (TimeMode == tmUhrzeit)
        xPart = TimeWithMs(true, x, StartZeit);
    else if (TimeMode == tmZeit && outsideMinute)
        xPart = DurationText(x);
    else
        xPart = QStringLiteral("x=") + FourDigits(x);
    // The label is a sibling of the plot area, not its child, so it can lie above the curves.
    auto* c = new TKommentar(parentWidget());
    c->SetText(xPart + QStringLiteral(" ; y=") + FourDigits(PixelToY(row)));
    c->PointX = x;
    c->PointY = PixelToY(row);
    c->LabelX = PixelToX(column + 10);
    c->LabelY = PixelToY(row + 10);
    PlaceComment(*c);
    // The label owns this callback, so the captured pointer cannot outlive the label.
    c->OnPosChange = [this, c] { CommentMoved(*c); };
    c->OnDelete = [this] { DeleteMarkedComment(); };
    c->show();
    c->raise();
    Comments.push_back(c);
    update();
    return *c;
}

// The label's position counts from the parent's corner, hence the plot area's own offset is added.
void TRaster::PlaceComment(TKommentar& c) const
{
    c.move(XToPixel(c.LabelX) + x(), YToPixel(c.LabelY) + y());
}

// The inverse of PlaceComment. Plot values are stored instead of pixels, so the next change of
// view or size puts the label back at the same values.
void TRaster::CommentMoved(TKommentar& c)
{
    c.LabelY = PixelToY(c.y() - y());
    c.LabelX = PixelToX(c.x() - x());
    update();
}

void TRaster::DeleteMarkedComment()
{
    if (!m_deletion.isActive()) {
        m_deletion.start();
        return;
    }
    DeletionTimerTick();
}

void TRaster::DeletionTimerTick()
{
    // A QTimer repeats until it is stopped; the stop makes each start count for one tick.
    m_deletion.stop();
    const auto it = std::find_if(Comments.begin(), Comments.end(), [](TKommentar* c) { return c->Deleted; });
    if (it == Comments.end())
        return;
    // Deleting a child widget also takes it out of its parent's list, so the parent does not free
    // it again; the pointer kept here must then go too.
    delete *it;
    Comments.erase(it);
    update();
}

// Frees the labels at once, unlike DeleteMarkedComment, so it must not be called from within a
// label's own event handling.
void TRaster::ClearComments()
{
    for (TKommentar* c : Comments)
        delete c;
    Comments.clear();
    update();
}

void TRaster::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (Locked)
        return;
    // The press of the double-click started a band; it ends without a zoom.
    if (m_selector.Active()) {
        m_selector.Finish();
        overlayChanged();
    }
    const QPoint at = event->position().toPoint();
    AddComment(at.x(), at.y());
}

// Works on a copy, so a refused view leaves the old one whole. The labels are placed last because
// their pixels depend on the new range. It asks for no repaint.
void TRaster::SetView(double xLow, double xHigh, double yLow, double yHigh)
{
    TView v = View();
    if (!ApplyRasterView(v, {xLow, xHigh, yLow, yHigh}))
        return;
    XLow = v.XLow;
    XHigh = v.XHigh;
    YLow = v.YLow;
    YHigh = v.YHigh;
    ComputeSteps();
    for (TKommentar* c : Comments)
        PlaceComment(*c);
}

int TRaster::XToPixel(double x) const
{
    return RasterXToPixel(x, XLow, XHigh, width());
}

int TRaster::YToPixel(double y) const
{
    return RasterYToPixel(y, YLow, YHigh, height());
}

double TRaster::PixelToX(int column) const
{
    return RasterPixelToX(column, XLow, XHigh, width());
}

double TRaster::PixelToY(int row) const
{
    return RasterPixelToY(row, YLow, YHigh, height());
}

void TRaster::ComputeSteps()
{
    // The mapping is passed in because the step depends on the size in pixels as well as on the
    // range. TXScale::ComputeStep passes false as the last argument, so the two steps need not
    // agree.
    XStep = chart::XStep(XLow, XHigh, TimeMode, [this](double x) { return XToPixel(x); }, true);
    YStep = chart::YStep(YLow, YHigh, [this](double y) { return YToPixel(y); });
}

void TRaster::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect();
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The widget has no fill of its own; this is how the colour set by TGraf::SetPlotColour
    // reaches the plot area.
    p.fillRect(r, parentColour(this));
    p.setPen(toQColor(GridLineColour));
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen covers one column and row more than its size, so a
    // width of 200 needs 199 to keep the right edge visible.
    p.drawRect(0, 0, w - 1, h - 1);
    // Grid lines: only those the paint event reaches (a scroll asks for a
    // strip at the right).
    for (double x : Ticks(XLow, XHigh, XStep, false)) {
        const int c = XToPixel(x);
        if (columnInside(c, r))
            p.drawLine(c, 0, c, h);
    }
    // Horizontal lines are cut to the strip asked for, with a pixel to spare: for columns 150 to
    // 160 they run from 149 to 161 if the view reaches that far.
    const int left = std::max(XToPixel(XLow), r.left() - 1);
    const int right = std::min(XToPixel(XHigh), r.right() + 1);
    for (double y : Ticks(YLow, YHigh, YStep, false)) {
        const int row = YToPixel(y);
        p.drawLine(left, row, right, row);
    }
    // The zero lines, whether or not zero lies in the view.
    p.setPen(toQColor(ZeroColour));
    const int c0 = XToPixel(0);
    if (columnInside(c0, r))
        p.drawLine(c0, YToPixel(YHigh), c0, YToPixel(YLow));
    const int r0 = YToPixel(0);
    p.drawLine(left, r0, right, r0);
    // Each comment's line from its point to the middle of its label.
    for (const TKommentar* c : Comments)
        p.drawLine(XToPixel(c->PointX), YToPixel(c->PointY), XToPixel(c->LabelX) + c->width() / 2,
                   YToPixel(c->LabelY) + c->height() / 2);
}

void TRaster::resizeEvent(QResizeEvent*)
{
    // At the screen's pixels, as the curves under it.
    m_overlay = DeviceImage(size(), devicePixelRatioF(), QImage::Format_RGB32);
    // Black is neutral under XOR, so a fresh overlay changes nothing on the screen.
    m_overlay.fill(Qt::black);
    // Points to the member, not to its pixels, so it stays valid when the image is replaced at the
    // next resize.
    m_selector.Canvas = &m_overlay;
}

void TRaster::overlayChanged()
{
    // The band is drawn over the curves by the chart's band layer, which
    // lies above this widget and covers it exactly.
    if (QWidget* p = parentWidget())
        p->update(geometry());
}

void TRaster::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || Locked || RubberBandOff)
        return;
    m_selector.StartAt(event->position().toPoint());
    overlayChanged();
}

void TRaster::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A band already begun follows the mouse even when Locked is set meanwhile; only the read-out
    // stops.
    if (m_selector.Active()) {
        m_selector.MoveTo(at);
        overlayChanged();
    }
    if (Locked)
        return;
    XReadout = chart::XReadout(PixelToX(at.x()), TimeMode, XLow, XHigh, StartZeit);
    YReadout = chart::YReadout(PixelToY(at.y()));
    if (OnReadout)
        OnReadout();
}

void TRaster::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_selector.Active())
        return;
    m_selector.MoveTo(event->position().toPoint());
    // The rectangle is read before Finish ends the band.
    const TRect band = m_selector.Rect();
    m_selector.Finish();
    overlayChanged();
    // Rows grow downwards, so the band's bottom gives the low y. Equal edges give a span of 0,
    // which SetView ignores; OnChange then passes on the unchanged view.
    SetView(PixelToX(band.Left), PixelToX(band.Right), PixelToY(band.Bottom), PixelToY(band.Top));
    if (OnChange)
        OnChange();
}

// ------------------------------------------------------------------ x axis

TXScale::TXScale(QWidget* parent) : TChartAxis(parent)
{
    setCursor(Qt::SizeHorCursor);
}

// Takes the ends as they come, without ordering or checking them; TGraf::SetZoom has done that
// before.
void TXScale::SetRange(double xLow, double xHigh)
{
    XLow = xLow;
    XHigh = xHigh;
    ComputeStep();
}

void TXScale::ComputeStep()
{
    Step = chart::XStep(XLow, XHigh, TimeMode, [this](double x) { return XToPixel(x); }, false);
}

int TXScale::XToPixel(double x) const
{
    return CurveXToPixel(x, XLow, XHigh, width());
}

void TXScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFont font = BoardFont(12);
    p.setFont(font);
    p.setPen(toQColor(AxisColour));
    // Labels are collected first and drawn after the loop, since the spacing is decided over a
    // whole row.
    std::vector<TAxisLabel> times, dates;
    for (double x : Ticks(XLow, XHigh, Step, true)) {
        const int c = XToPixel(x);
        p.drawLine(c, 0, c, 2);
        const QString label = XTickLabel(x, TimeMode, XLow, XHigh, StartZeit);
        if (label.isEmpty())
            continue;
        const int labelWidth = TextWidth(font, label);
        // Without a place for its label a tick keeps its line but gets neither time nor date.
        const std::optional<int> left = XLabelLeft(c, labelWidth, width());
        if (!left)
            continue;
        times.push_back({*left, labelWidth, label});
        if (TimeMode == tmUhrzeit && x > 0) {
            const QString date = XTickDate(x, StartZeit);
            const int dateWidth = TextWidth(font, date);
            // If no place is found for the date, it is centred on the tick: 40 pixels wide at
            // column 100, it starts at 80.
            dates.push_back({XLabelLeft(c, dateWidth, width()).value_or(c - dateWidth / 2), dateWidth, date});
        }
    }
    // Times stand at row 2 and dates at row 12, each row thinned on its own, so a date can drop
    // out while its time stays. The vectors are moved from and not used again.
    for (const auto& [row, labels] : {std::pair{2, &times}, std::pair{12, &dates}})
        for (const TAxisLabel& l : SpacedLabels(std::move(*labels), kLabelGap))
            DrawTextAt(p, l.Left, row, l.Text);
}

// ------------------------------------------------------------------ y axis

TYScale::TYScale(QWidget* parent) : TChartAxis(parent)
{
    setCursor(Qt::SizeVerCursor);
}

void TYScale::SetRange(double yLow, double yHigh)
{
    YLow = yLow;
    YHigh = yHigh;
    ComputeStep();
}

void TYScale::ComputeStep()
{
    Step = chart::YStep(YLow, YHigh, [this](double y) { return YToPixel(y); });
}

// The axis also runs down beside the x axis strip and is therefore higher than the plot area, so
// it has a mapping of its own.
int TYScale::YToPixel(double y) const
{
    return YScaleYToPixel(y, YLow, YHigh, height());
}

void TYScale::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), toQColor(Color));
    const QFont font = BoardFont(12);
    p.setFont(font);
    p.setPen(toQColor(AxisColour));
    const int w = width();
    for (double y : Ticks(YLow, YHigh, Step, true)) {
        // The label starts 10 pixels above its tick, and labels too near the top are left out: a
        // tick at row 18 gives 8 and is skipped, one at 19 is labelled.
        const int row = YToPixel(y) - 10;
        if (row <= 8)
            continue;
        const QString label = YTickLabel(y, YLow, YHigh);
        // Right-aligned with one pixel to spare: a text 12 wide on an axis 30 wide starts at
        // column 17.
        DrawTextAt(p, w - TextWidth(font, label) - 1, row, label);
    }
}

// ------------------------------------------------------------------ curve

TKurve::TKurve(QWidget* parent) : QWidget(parent)
{
    // The curve covers the plot area, which would otherwise get no mouse events for the rubber
    // band, the read-out and new comments.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnabled(false);
}

void TKurve::SetRange(double xLow, double xHigh, double yLow, double yHigh)
{
    XLow = xLow;
    XHigh = xHigh;
    YLow = yLow;
    YHigh = yHigh;
}

// Uses the same function as the x axis, while YToPixel uses that of the plot area.
int TKurve::XToPixel(double x) const
{
    return CurveXToPixel(x, XLow, XHigh, width());
}

int TKurve::YToPixel(double y) const
{
    return RasterYToPixel(y, YLow, YHigh, height());
}

void TKurve::paintEvent(QPaintEvent* event)
{
    // A line needs two points; this also guards the access to the first one below.
    if (CurvePoints.size() < 2)
        return;
    const QRect r = event->rect();
    QPainter p(this);
    // A width of 0 is Qt's cosmetic pen, one pixel wide at whatever scale.
    p.setPen(QPen(toQColor(Color), PenWidth));
    // Only the segments that reach the columns asked for: a scroll asks for
    // the new strip at the right.
    QPoint last(XToPixel(CurvePoints[0]->t), YToPixel(CurvePoints[0]->y));
    for (std::size_t i = 1; i < CurvePoints.size(); ++i) {
        const QPoint next(XToPixel(CurvePoints[i]->t), YToPixel(CurvePoints[i]->y));
        // For a strip of columns 150 to 160 a segment from 140 to 149 is drawn and one from 130 to
        // 148 is not.
        if (std::max(last.x(), next.x()) >= r.left() - 1 && std::min(last.x(), next.x()) <= r.right() + 1)
            p.drawLine(last, next);
        // Moves on after a skipped segment too, or the next one drawn would start at the wrong
        // point.
        last = next;
    }
}

// ------------------------------------------------------------------ chart

// Lies over the plot area and the curves and shows the rubber band by XOR.
class TGraf::TBandLayer : public QWidget {
public:
    TBandLayer(QWidget* parent, TRaster* raster) : QWidget(parent), m_raster(raster)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_raster->BandActive())
            return;
        QPainter p(this);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // The overlay holds device pixels, so its size is first converted to the widget's units;
        // the part painted never reaches beyond the image.
        const QRect r = event->rect() & QRect(QPoint(), LogicalSize(m_raster->Overlay()));
        DrawPart(p, r.topLeft(), m_raster->Overlay(), r);
    }

private:
    TRaster* m_raster;
};

TGraf::TGraf(QWidget* parent) : QWidget(parent)
{
    YScale = new TYScale(this);
    YScale->OnMouse = [this](QMouseEvent* e) { yAxisMouse(e); };
    ClientPanel = new QWidget(this);
    ClientPanel->setAutoFillBackground(true);
    Raster = new TRaster(ClientPanel);
    Raster->OnChange = [this] { RasterChanged(); };
    XScalePanel = new QWidget(ClientPanel);
    XScale = new TXScale(XScalePanel);
    XScale->OnMouse = [this](QMouseEvent* e) { xAxisMouse(e); };
    auto unitLabel = [this](const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), ClientPanel);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::gray);
        l->setPalette(pal);
        return l;
    };
    XUnitLabel = unitLabel("t");
    YUnitLabel = unitLabel("mAh");
    PlayCursor = new QFrame(ClientPanel);
    PlayCursor->setAutoFillBackground(true);
    PlayCursor->setPalette(QPalette(Qt::green, Qt::green));
    PlayCursor->hide();
    // Made after the other parts, so it lies above them; it must exist before AddCurve or
    // layoutParts runs.
    m_band = new TBandLayer(ClientPanel, Raster);
    SetPlotColour(clBtnFace);
    PrintSettings.Scale = 1.0L;
    PrintSettings.ZoomPosition = 100;
    PrintSettings.BlackWhite = false;
    setGeometry(5, 5, 200, 100);
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // done directly.
    layoutParts();
}

// The parts are child widgets and are freed by Qt; the pointers held here own nothing.
TGraf::~TGraf() = default;

// Only passes the mode on. The steps chosen for the old mode stay until the next SetZoom or
// layout.
void TGraf::SetTimeMode(TTimeMode mode)
{
    m_timeMode = mode;
    XScale->TimeMode = mode;
    Raster->TimeMode = mode;
}

void TGraf::SetStartZeit(const QDateTime& start)
{
    m_startZeit = start;
    XScale->StartZeit = start;
    Raster->StartZeit = start;
    // The clock-time labels count from it.
    XScale->update();
}

void TGraf::SetPlotColour(TColor colour)
{
    // The same colour asks for no repaint.
    const QColor wanted = toQColor(colour);
    // The stored colour alone is not enough: it starts as clBtnFace, and the constructor's call
    // with that colour must still set the palette.
    if (colour == m_plotColour && ClientPanel->palette().color(QPalette::Window) == wanted)
        return;
    m_plotColour = colour;
    QPalette pal = ClientPanel->palette();
    pal.setColor(QPalette::Window, wanted);
    ClientPanel->setPalette(pal);
    ClientPanel->update();
}

void TGraf::SetLocked(bool locked)
{
    Locked = locked;
    Raster->Locked = locked;
    XScale->setCursor(locked ? Qt::ArrowCursor : Qt::SizeHorCursor);
    // The y axis is held only when locked and zooming automatically, as in yAxisMouse. AutoZoomOn
    // is read at this moment, so it has to be set before the call for the cursor to match.
    YScale->setCursor(locked && AutoZoomOn ? Qt::ArrowCursor : Qt::SizeVerCursor);
}

// When the view is refused, the parts keep their ranges, no callback fires and the result is
// false.
bool TGraf::SetZoom(double xLow, double xHigh, double yLow, double yHigh)
{
    TView v;
    if (!ApplyChartView(v, {xLow, xHigh, yLow, yHigh}, {XMinLimit, XMaxLimit, YMinLimit, YMaxLimit}))
        return false;
    Raster->SetView(v.XLow, v.XHigh, v.YLow, v.YHigh);
    XScale->SetRange(v.XLow, v.XHigh);
    YScale->SetRange(v.YLow, v.YHigh);
    for (TKurve* c : Curves)
        c->SetRange(v.XLow, v.XHigh, v.YLow, v.YHigh);
    if (OnZoomChanged)
        OnZoomChanged();
    return true;
}

TKurve& TGraf::AddCurve()
{
    auto* c = new TKurve(ClientPanel);
    c->setGeometry(Raster->geometry());
    // SetZoom and layoutParts reach only curves already in the list, so a new one takes over the
    // current range and place here.
    c->SetRange(XScale->XLow, XScale->XHigh, YScale->YLow, YScale->YHigh);
    // Above the plot and the curves before it, under the rubber band.
    c->stackUnder(m_band);
    // Qt leaves a child added to a visible parent hidden until it is shown.
    c->show();
    Curves.push_back(c);
    return *c;
}

void TGraf::RasterChanged()
{
    // The plot area already has the new view; this applies the chart's limits and gives the
    // outcome to the other parts and back to the plot area.
    SetZoom(Raster->XLow, Raster->XHigh, Raster->YLow, Raster->YHigh);
    ClientPanel->update();
    XScale->update();
    YScale->update();
}

// Moves each end by its distance from the middle times the factor. For 0 to 10 the middle is 5:
// -0.5 gives 2.5 to 7.5, and 0.5 gives -2.5 to 12.5.
void TGraf::zoomY(double factor)
{
    const double c = (Raster->YHigh + Raster->YLow) / 2;
    SetZoom(XScale->XLow, XScale->XHigh, Raster->YLow + (Raster->YLow - c) * factor,
            Raster->YHigh + (Raster->YHigh - c) * factor);
    ClientPanel->update();
    YScale->update();
}

void TGraf::ZoomYIn()
{
    zoomY(-0.5);
}

void TGraf::ZoomYOut()
{
    zoomY(0.5);
}

// The view is not changed here. The uncovered strip is drawn with the view in force, so it joins
// the moved pixels only if that view already lies n pixels further on.
void TGraf::ScrollBy(int n)
{
    const QRect plot = Raster->geometry();
    const int w = plot.width();
    const int h = plot.height();
    // Only the inside of the plot's border moves; a shift as wide as that
    // leaves nothing worth moving.
    if (!SoftScroll || n <= 0 || n >= w - 4 || h < 3) {
        // With a plot 200 wide, shifts from 196 upwards end here, as do shifts of 0 or less.
        ClientPanel->update();
        XScale->update();
        return;
    }
    // The drawn plot inside the border moves left. Drawn anew: the n
    // uncovered columns, the column of the newest point before (the new
    // segments start there) and the right border, which the move would
    // otherwise copy into the plot. The plot area and the curves draw only
    // what reaches these columns. A move before the next paint carries
    // what is still due along with the pixels.
    const QRect inside = plot.adjusted(1, 1, -1, -1);
    ClientPanel->scroll(-n, 0, inside);
    // With a plot 200 wide at column 0 and n = 5 this is columns 193 to 199: 193 for the newest
    // point before, 194 to 198 uncovered, 199 the border.
    ClientPanel->update(QRect(plot.left() + w - n - 2, plot.top(), n + 2, h));
    // The labels over the plot (unit, comments) stay where they are, but
    // the move took their pixels along: draw them and where their pixels
    // went anew.
    for (QObject* o : ClientPanel->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isHidden() || child == Raster || child == m_band || child == XScalePanel ||
            std::find(Curves.begin(), Curves.end(), child) != Curves.end())
            continue;
        // A label on columns 10 to 29 moved by 5 leaves a copy from column 5 on, so columns 5 to
        // 29 are painted. A visible playback cursor is treated the same way.
        const QRect covered = child->geometry() & inside;
        if (!covered.isEmpty())
            ClientPanel->update(covered.united(covered.translated(-n, 0)));
    }
    XScale->update();
}

void TGraf::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintPanelFrame(p, rect(), clBtnFace, BevelOuter, BevelInner, BevelWidth, BorderWidth);
}

void TGraf::resizeEvent(QResizeEvent*)
{
    layoutParts();
}

void TGraf::layoutParts()
{
    // The frame is computed from the values paintEvent draws it with; a change of them moves the
    // parts only at the next layout.
    const int e = FrameExtent(BorderWidth, BevelWidth, BevelOuter, BevelInner);
    const QRect inside = rect().adjusted(e, e, -e, -e);
    YScale->setGeometry(inside.left(), inside.top(), 30, inside.height());
    ClientPanel->setGeometry(inside.left() + 30, inside.top(), std::max(inside.width() - 30, 0), inside.height());
    const int cw = ClientPanel->width();
    const int ch = ClientPanel->height();
    // An inside 100 high gives a plot of 75 and the strip below it; under 25 the strip takes all
    // and the plot has height 0.
    XScalePanel->setGeometry(0, std::max(ch - 25, 0), cw, std::min(25, ch));
    XScale->setGeometry(0, 0, cw, XScalePanel->height());
    const QRect plot(0, 0, cw, std::max(ch - 25, 0));
    Raster->setGeometry(plot);
    for (TKurve* c : Curves)
        c->setGeometry(plot);
    m_band->setGeometry(plot);
    // Comment labels raise themselves when made; each layout puts the band back on top.
    m_band->raise();
    // The steps follow the new size.
    Raster->SetView(Raster->XLow, Raster->XHigh, Raster->YLow, Raster->YHigh);
    XScale->SetRange(XScale->XLow, XScale->XHigh);
    YScale->SetRange(YScale->YLow, YScale->YHigh);
    // A chart 100 high gives 3 + 9 = 12, one 600 high gives 29.
    m_unitFontHeight = height() / 30 + 9;
    QFont f = BoardFont(m_unitFontHeight, 1);
    for (QLabel* l : {XUnitLabel, YUnitLabel}) {
        l->setFont(f);
        l->adjustSize();
    }
    YUnitLabel->move(3, 3);
    // Placed by its right and bottom edges, so the label must have its new size first.
    XUnitLabel->move(plot.width() - XUnitLabel->width() - 5, plot.height() - XUnitLabel->height() - 5);
    PlayCursor->setGeometry(PlayCursor->x(), 0, 1, plot.height());
}

void TGraf::yAxisMouse(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton && !(Locked && AutoZoomOn)) {
            m_yDrag = true;
            m_last = at;
        }
        break;
    case QEvent::MouseMove:
        if (m_yDrag) {
            // Rows become y units: with a plot 100 high and a view of 0 to 10, 5 rows down give
            // 0.5. The view becomes 0.5 to 10.5 and the picture follows the mouse; with Shift it
            // becomes -0.5 to 10.5. The lower bound of 1 prevents a division by zero.
            const double f = (at.y() - m_last.y()) * (Raster->YHigh - Raster->YLow) / std::max(Raster->height(), 1);
            const bool stretch = event->modifiers() & Qt::ShiftModifier;
            SetZoom(XScale->XLow, XScale->XHigh, Raster->YLow + (stretch ? -f : f), Raster->YHigh + f);
            ClientPanel->update();
            YScale->update();
            // Each move counts from the one before, because the view has already taken up the
            // earlier steps.
            m_last = at;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_yDrag = false;
        break;
    default:
        break;
    }
}

void TGraf::xAxisMouse(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton && !Locked) {
            m_xDrag = true;
            m_last = at;
        }
        break;
    case QEvent::MouseMove:
        if (m_xDrag) {
            const double wdt = std::max(Raster->width(), 1);
            // With a plot 200 wide and a view of 0 to 10, 20 columns to the right give 1: the view
            // becomes -1 to 9, or 1 to 9 with Shift.
            const double f = (at.x() - m_last.x()) * (Raster->XHigh - Raster->XLow) / wdt;
            const bool stretch = event->modifiers() & Qt::ShiftModifier;
            const double lo = Raster->XLow + (stretch ? f : -f);
            const double hi = Raster->XHigh - f;
            const double perPixel = (hi - lo) / wdt;
            // Shift-dragging far enough makes the ends meet or cross; the width per pixel is then
            // 0 or negative and the step is dropped. The bounds also stop extreme zooms.
            if (perPixel > 1e-6 && perPixel < 1e6) {
                SetZoom(lo, hi, YScale->YLow, YScale->YHigh);
                ClientPanel->update();
                XScale->update();
            }
            // Moves on even after a dropped step, so the next one is measured from here.
            m_last = at;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_xDrag = false;
        break;
    default:
        break;
    }
}

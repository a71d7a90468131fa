#pragma once
// The recorder chart: a y axis on the left, the plot area with its grid and
// zero lines, an x axis under it, curves laid over the plot, two unit
// labels and a playback cursor, all sharing one view. The owner (a
// recorder) fills the curves' point lists and decides the view; the chart
// never changes data. The user zooms with a rubber band on the plot, pans
// and stretches by dragging an axis and reads values under the mouse.

#include "core/Colors.h"
#include "core/PrintSettings.h"
#include "core/XorAids.h"
#include "recorders/ChartScale.h"

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFrame;
class TGraf;

// One recorded point as its owner keeps it.
struct TCurvePoint {
    double t = 0;
    double y = 0;
};

// A comment: a text label on the plot joined by a thin line to the point it
// marks. The user drags the label; a double-click opens its dialog (text,
// point, font, delete). Values are plot values, so labels move with the
// view.
class TKommentar : public QLabel {
public:
    explicit TKommentar(QWidget* parent);
    // The text, the label sized to it.
    void SetText(const QString& text);

    double LabelX = 0;
    double LabelY = 0;
    double PointX = 0;
    double PointY = 0;
    bool Deleted = false;
    // After a drag ends and after the dialog's OK; after the dialog's
    // delete button.
    std::function<void()> OnPosChange;
    std::function<void()> OnDelete;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    bool m_ignoreNextMove = false;
    QPoint m_dragStart;
};

// The plot area: background, frame, grid and zero lines, the rubber band,
// the read-out and the comments.
class TRaster : public QWidget {
public:
    explicit TRaster(QWidget* parent);

    QDateTime StartZeit;
    double XStep = 2.0;
    double YStep = 5.0;
    double XLow = -1.2;
    double XHigh = 11.2;
    double YHigh = 11.2;
    double YLow = -1.5;
    TTimeMode TimeMode = tmZeit;
    bool Locked = false;
    bool RubberBandOff = false;
    TColor GridLineColour = TColor(0xC0C0C0);
    TColor ZeroColour = clBlack;
    QString XReadout;
    QString YReadout;
    // After a rubber-band zoom (the chart applies the view) and after every
    // read-out update.
    std::function<void()> OnChange;
    std::function<void()> OnReadout;

    // The view, ordered; a span below 1e-15 or above 1e15 is ignored. A
    // span narrower than a thousandth of the lower end is widened.
    void SetView(double xLow, double xHigh, double yLow, double yHigh);
    chart::TView View() const { return {XLow, XHigh, YLow, YHigh}; }
    int XToPixel(double x) const;
    int YToPixel(double y) const;
    double PixelToX(int column) const;
    double PixelToY(int row) const;
    // The grid steps for the view and the size.
    void ComputeSteps();

    // The comments, in creation order; labels are children of the plot
    // area's parent, freed with it or by ClearComments.
    std::vector<TKommentar*> Comments;
    // A comment for the pixel (column, row): its text names the point, its
    // label lies 10 pixels right of and below it.
    TKommentar& AddComment(int column, int row);
    // A dragged label's values follow its new place.
    void CommentMoved(TKommentar& comment);
    // A comment marked deleted goes at the next tick of the 50 ms deletion
    // timer, after the label's own event handling has returned.
    void DeleteMarkedComment();
    // The deletion timer's tick: the first marked comment is freed.
    void DeletionTimerTick();
    bool DeletionPending() const { return m_deletion.isActive(); }
    void ClearComments();
    // Draws the plot area onto a printout at scale s with its top-left
    // corner at the painter's origin: grid, zero lines where zero lies in
    // the view, comments whose point lies in the view, the frame.
    void PlotTo(QPainter& p, double s, bool background, bool blackWhite) const;
    // The print mapping at scale s.
    int PrintColumn(double x, double s) const;
    int PrintRow(double y, double s) const;
    // The label's top-left corner on the plot area's parent.
    void PlaceComment(TKommentar& comment) const;

    // The rubber band's XOR image, drawn over the curves by the chart.
    const QImage& Overlay() const { return m_overlay; }
    bool BandActive() const { return m_selector.Active(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void overlayChanged();

    TSelector m_selector;
    QImage m_overlay;
    QTimer m_deletion;
};

// An axis hands its mouse presses, moves and releases to the chart, which
// pans or stretches the view.
class TChartAxis : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QMouseEvent*)> OnMouse;

protected:
    void mousePressEvent(QMouseEvent* event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent* event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { forward(event); }

private:
    void forward(QMouseEvent* event)
    {
        if (OnMouse)
            OnMouse(event);
    }
};

// The x axis: ticks and their labels (numbers, durations or clock times
// with the date).
class TXScale : public TChartAxis {
public:
    explicit TXScale(QWidget* parent);

    // The least space between two labels of a row (pixels at scale 1).
    static constexpr int kLabelGap = 3;

    QDateTime StartZeit;
    double Step = 10.0;
    double XLow = -1.2;
    double XHigh = 11.2;
    TTimeMode TimeMode = tmZeit;
    TColor AxisColour = clBlack;

    void SetRange(double xLow, double xHigh);
    void ComputeStep();
    int XToPixel(double x) const;
    // Ticks and labels on a printout at scale s (every clock-time tick with
    // its date), the strip filled with `plotColour` with background.
    void PlotTo(QPainter& p, double s, bool background, bool blackWhite, const QColor& plotColour) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The y axis: labels at the ticks, on its own colour.
class TYScale : public TChartAxis {
public:
    explicit TYScale(QWidget* parent);

    double Step = 5.0;
    double YHigh = 11.2;
    double YLow = -1.5;
    TColor Color = clBtnFace;
    TColor PlotBackColour = clBtnFace;
    TColor AxisColour = clBlack;

    void SetRange(double yLow, double yHigh);
    void ComputeStep();
    int YToPixel(double y) const;
    // The labels on a printout at scale s, not snapped to 0.
    void PlotTo(QPainter& p, double s, bool background, bool blackWhite) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A curve: a polyline through its owner's points, over the plot area and
// transparent for the mouse.
class TKurve : public QWidget {
public:
    explicit TKurve(QWidget* parent);

    double XLow = -1.2;
    double XHigh = 11.2;
    double YHigh = 11.2;
    double YLow = -1.5;
    QString CurveName = QStringLiteral("Kurve");
    QString CurveText;
    TColor Color = clRed;
    int PenWidth = 0;
    // The owner's point records, in drawing order; never freed here.
    std::vector<const TCurvePoint*> CurvePoints;

    void SetRange(double xLow, double xHigh, double yLow, double yHigh);
    int XToPixel(double x) const;
    int YToPixel(double y) const;
    // The polyline on a printout at scale s over the plot area `raster`,
    // leaving out segments that reach beyond the print mapping.
    void PlotTo(QPainter& p, double s, bool blackWhite, const TRaster& raster) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Where TGraf::PlotTo draws.
enum class TPlotTarget { Printer, Preview, Clipboard };

class TGraf : public QWidget {
public:
    explicit TGraf(QWidget* parent = nullptr);
    ~TGraf() override;

    TYScale* YScale;
    QWidget* ClientPanel;
    TRaster* Raster;
    QWidget* XScalePanel;
    TXScale* XScale;
    QLabel* XUnitLabel;
    QLabel* YUnitLabel;
    QFrame* PlayCursor;
    // The curves, in creation order (children of the client panel).
    std::vector<TKurve*> Curves;

    // The panel frame around the chart (owners usually remove it).
    int BevelOuter = 2;  // raised
    int BevelInner = 1;  // lowered
    int BorderWidth = 4;
    int BevelWidth = 1;

    double YMinLimit = -1e20;
    double YMaxLimit = 1e20;
    double XMinLimit = -1e33;
    double XMaxLimit = 1e33;
    bool AutoZoomOn = false;
    bool Locked = false;
    bool SoftScroll = true;
    // Fired at the end of every accepted SetZoom.
    std::function<void()> OnZoomChanged;

    TTimeMode TimeMode() const { return m_timeMode; }
    void SetTimeMode(TTimeMode mode);
    QDateTime StartZeit() const { return m_startZeit; }
    void SetStartZeit(const QDateTime& start);
    // The panel colour of the plot area and the x axis strip.
    void SetPlotColour(TColor colour);
    TColor PlotColour() const { return m_plotColour; }
    void SetLocked(bool locked);

    // The view of every part, by the chart's rules (clamped into the limits,
    // ordered, refused when a span is below 1e-15 or above 1e15, widened to
    // a ten-thousandth of the lower end); fires OnZoomChanged when taken.
    // Nothing is repainted here.
    bool SetZoom(double xLow, double xHigh, double yLow, double yHigh);
    TKurve& AddCurve();
    // The plot area's rubber band was released: its view for every part.
    void RasterChanged();
    // The y span halved or made 1.5 times as wide about its middle.
    void ZoomYIn();
    void ZoomYOut();
    // The plot inside its border moved n pixels to the left and only the
    // uncovered strip, the column before it and the right border painted
    // (with SoftScroll; else everything repainted).
    void ScrollBy(int n);

    // The chart's print settings (scale 1, zoom position 100, in colour,
    // centred, without background; owners set their own).
    TPrintSettings PrintSettings;
    // Draws the whole chart onto a printout, the preview's sheet (`area`
    // pixels) or the clipboard image at the scale and place the target
    // and the settings give; the preview writes the place it used back.
    void PlotTo(QPainter& p, QSize area, TPlotTarget target, bool blackWhite, bool background,
                TPrintSettings& settings) const;
    // The print preview with the chart's settings; "Drucken" prints.
    void ShowPrintPreview();
    // One page titled "Plot" with the stored settings.
    bool PrintChart();
    // The chart in colour with background at scale 1, as the clipboard
    // gets it.
    QImage ClipboardImage() const;
    void CopyToClipboard();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TBandLayer;
    void layoutParts();
    void yAxisMouse(QMouseEvent* event);
    void xAxisMouse(QMouseEvent* event);
    void zoomY(double factor);

    TBandLayer* m_band = nullptr;
    // The unit labels' font height.
    int m_unitFontHeight = 12;
    TTimeMode m_timeMode = tmZeit;
    QDateTime m_startZeit;
    TColor m_plotColour = clBtnFace;
    bool m_yDrag = false;
    bool m_xDrag = false;
    QPoint m_last;
};

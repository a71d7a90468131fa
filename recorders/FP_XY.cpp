/*
 * Plots measured points by pixel column: AddPoint turns x into a slot number through ColumnOf,
 * stores the point there, and rebuildCurve gives the chart's curve pointers to the filled slots.
 * Clear sizes the slots to the plot's width and has to empty the curve first, because the curve
 * points into them. The ranges are plain public fields, so code that changes them must call
 * ShowRanges to bring them to the chart, and Clear when the old points no longer fit their
 * columns. The marker is independent of the slots and is placed anew from its stored value.
 */
#include "recorders/FP_XY.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Handed to both the writing and the reading of the unit strings, so the two must stay equal;
// LoadState cuts to the same length.
constexpr int kXYUnitLength = 10;

void setLabelColour(QLabel& label, TColor colour)
{
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, toQColor(colour));
    label.setPalette(pal);
}

} // namespace

// ---------------------------------------------------------------- marker

TMarkerDot::TMarkerDot(QWidget* parent, int diameter, TColor colour) : QWidget(parent), m_colour(colour)
{
    resize(diameter, diameter);
    // Clicks on the dot go through to the plot beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TMarkerDot::SetColour(TColor colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void TMarkerDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(toQColor(m_colour));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so 7 x 7 fills a widget
    // of 8 x 8 without cutting the rim.
    p.drawEllipse(QRect(0, 0, width() - 1, height() - 1));
}

// ---------------------------------------------------------------- element

TFPXY::TFPXY(QWidget* parent) : TPanelElement(parent)
{
    m_graf = new TGraf(this);
    m_graf->BevelOuter = bvNone;
    m_graf->BevelInner = bvNone;
    m_graf->BorderWidth = 0;
    m_graf->SetTimeMode(tmNone);
    m_graf->Raster->RubberBandOff = true;
    m_graf->PrintSettings.Scale = 0.5L;
    m_graf->PrintSettings.ZoomPosition = 120;
    m_curve = &m_graf->AddCurve();
    m_curve->Color = clRed;
    // As a child of the client panel, the dot is moved in the plot's own pixel coordinates.
    m_marker = new TMarkerDot(m_graf->ClientPanel, 8, clYellow);
    BevelOuter = bvLowered;
    BevelWidth = 1;
    BackgroundFollowsPanel = false;
    setMinimumSize(115, 92);
    SetHint(Lang3("XY-Schreiber", "XY-Plotter", "Plotteur-XY"));
    for (int i = 0; i < 10; ++i)
        AddHotkey();
    // The order follows enum Action, whose value is the index here: 1 is Reset ("= RST"), 4 is
    // Print ("= PRT").
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= RST"), QStringLiteral("= ADD"), QStringLiteral("= CPY"),
                     QStringLiteral("= PRT")};
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Reset"), this, [this] { Clear(); });
    m_menu->addSeparator();
    m_menu->addAction(Translate(QStringLiteral("Eigenschaften")) + QStringLiteral("..."), this,
                      [this] { EditProperties(); });
    m_menu->addSeparator();
    QAction* print = m_menu->addAction(Lang3("Drucken...", "Print...", "Imprimer..."), this,
                                       [this] { m_graf->ShowPrintPreview(); });
    QAction* copy = m_menu->addAction(Lang3("Zwischenablage", "Clipboard", "Presse-papiers"), this,
                                      [this] { m_graf->CopyToClipboard(); });
    OfferAfterRun({print, copy});
    resize(320, 192);
    SetHintergrundFarbe(clWhite);
    // Passing the colour it already has is no waste: this call is what brings the default to the
    // labels and axes.
    SetUnitColour(m_unitColour);
    ShowRanges();
    // Slots for the width the plot has now; AddPoint makes new ones if the width differs later.
    Clear();
}

TFPXY::~TFPXY() = default;

int TFPXY::PlotWidth() const
{
    return m_graf->ClientPanel->width();
}

// With -10 .. 10 on 20 pixels a column is 1 wide: x = -9.5 gives 0.5 and column 0, x = -8.5 gives
// 1.5 and column 2, x = 10 gives 20, one past the last slot.
int TFPXY::ColumnOf(double x) const
{
    const int width = PlotWidth();
    // An empty or reversed range has no columns (and would divide by zero).
    if (width <= 0 || !(xRangeHigh > xRangeLow))
        return -1;
    // Written as a negated test so that a NaN is turned away too; it would fail a plain "outside"
    // comparison and reach the cast to int.
    if (!(x >= xRangeLow && x <= xRangeHigh))
        return -1;
    return int(std::nearbyint((x - xRangeLow) / ((xRangeHigh - xRangeLow) / width)));
}

void TFPXY::Clear()
{
    // Held at 0 or more because it becomes an unsigned size below; at 0 the loop does not run, so
    // nothing is divided by zero.
    const int width = std::max(PlotWidth(), 0);
    // Must come before m_points is assigned, which may move or drop the records the curve points
    // to.
    m_curve->CurvePoints.clear();
    m_points.assign(std::size_t(width), TCurvePoint{});
    // Empty slots get the x of their column's start: with -10 .. 10 on 200 pixels, slot 50 gets
    // -5. AddPoint replaces it with the real x.
    for (int i = 0; i < width; ++i)
        m_points[std::size_t(i)].t = xRangeLow + i * (xRangeHigh - xRangeLow) / width;
    // Kept apart from the slots, because an empty slot's y could not be told from a measured one.
    m_filled.assign(std::size_t(width), false);
    m_graf->Raster->ClearComments();
    m_graf->SetZoom(xRangeLow, xRangeHigh, yRangeLow, yRangeHigh);
    m_curve->update();
    m_graf->ClientPanel->update();
    m_graf->Raster->update();
    m_graf->XScale->update();
    m_graf->YScale->update();
}

void TFPXY::AddPoint(double x, double y)
{
    // After a change of width the old columns no longer match the pixels, so the first new point
    // drops all earlier ones.
    if (PlotWidth() != SlotCount())
        Clear();
    const int c = ColumnOf(x);
    // Besides -1 this catches x = xRangeHigh, whose column equals the slot count.
    if (c < 0 || c >= SlotCount())
        return;
    TCurvePoint& slot = m_points[std::size_t(c)];
    // An unchanged y leaves the slot as it is, with its earlier x, and saves the rebuild.
    if (m_filled[std::size_t(c)] && slot.y == y)
        return;
    slot.t = x;
    slot.y = y;
    m_filled[std::size_t(c)] = true;
    rebuildCurve();
}

// Walks the slots from left to right, so the curve is in order of x however the points came in.
// The pointers stay valid until Clear assigns m_points again.
void TFPXY::rebuildCurve()
{
    m_curve->CurvePoints.clear();
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (m_filled[i])
            m_curve->CurvePoints.push_back(&m_points[i]);
    m_curve->update();
    m_graf->ClientPanel->update();
}

void TFPXY::MoveMarker(double x, double y)
{
    // The value is kept, not the pixel, so that a new size or new ranges can place the marker
    // again.
    m_markerPoint = QPointF(x, y);
    placeMarker();
}

void TFPXY::placeMarker()
{
    // The marker stands on its point's pixel in the present ranges and size.
    if (!m_markerPoint)
        return;
    const int px = m_graf->Raster->XToPixel(m_markerPoint->x());
    const int py = m_graf->Raster->YToPixel(m_markerPoint->y());
    // The corner ends up 2 pixels left of and above the point: px = 100 gives 98.
    m_marker->move(px - 4 + 2, py - 4 + 2);
    m_marker->raise();
}

// Does not compare with the present colour, since the constructor relies on a call with the same
// value.
void TFPXY::SetUnitColour(TColor colour)
{
    m_unitColour = colour;
    setLabelColour(*m_graf->XUnitLabel, colour);
    setLabelColour(*m_graf->YUnitLabel, colour);
    m_graf->XScale->AxisColour = colour;
    m_graf->YScale->AxisColour = colour;
    m_graf->XScale->update();
    m_graf->YScale->update();
}

void TFPXY::ShowRanges()
{
    m_graf->XUnitLabel->setText(xRangeUnit);
    m_graf->YUnitLabel->setText(yRangeUnit);
    // The labels keep their places: the y unit top left, the x unit at the
    // plot's bottom right.
    const QSize plot = m_graf->Raster->size();
    // The sizes must fit the new texts first, because the x label's place is reckoned from its
    // width and height: a label 20 wide on a plot 300 wide goes to 275.
    for (QLabel* l : {m_graf->XUnitLabel, m_graf->YUnitLabel})
        l->adjustSize();
    m_graf->XUnitLabel->move(plot.width() - m_graf->XUnitLabel->width() - 5,
                             plot.height() - m_graf->XUnitLabel->height() - 5);
    m_graf->SetZoom(xRangeLow, xRangeHigh, yRangeLow, yRangeHigh);
    // After SetZoom, so that the marker's pixel comes from the new view.
    placeMarker();
    m_graf->ClientPanel->update();
    m_graf->Raster->update();
    m_graf->XScale->update();
    m_graf->YScale->update();
}

void TFPXY::SetHintergrundFarbe(TColor color)
{
    TPanelElement::SetHintergrundFarbe(color);
    m_graf->SetPlotColour(color);
    if (m_graf->YScale->Color != color) {
        m_graf->YScale->Color = color;
        m_graf->YScale->update();
    }
}

void TFPXY::HotkeyPressed(THotkey& hotkey)
{
    // Print falls to the default here; it runs in HotkeyReleased, when the key is let go.
    switch (hotkey.Action) {
    case Reset: Clear(); break;
    case Add:
        // Empty until SetOnAdd is called, and calling an empty std::function throws.
        if (m_onAdd)
            m_onAdd();
        break;
    case Copy: m_graf->CopyToClipboard(); break;
    default: break;
    }
}

void TFPXY::HotkeyReleased(THotkey& hotkey)
{
    if (hotkey.Action == Print)
        m_graf->PrintChart();
}

void TFPXY::resizeEvent(QResizeEvent* event)
{
    const int e = BevelExtent();
    // The chart takes the area inside the bevel. The slots stay as they are until the next
    // AddPoint notices the new width.
    m_graf->setGeometry(rect().adjusted(e, e, -e, -e));
    placeMarker();
    m_marker->raise();
    TPanelElement::resizeEvent(event);
}

void TFPXY::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once, so the event handler does not wait for the choice.
    m_menu->popup(event->globalPos());
}

// ---------------------------------------------------------------- files

void TFPXY::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    WriteClientSize(w, size());
    // ReadFromStream takes the fields in this same order, y before x and low before high; a change
    // here needs the same change there.
    w.writeRawReal48(yRangeLow);
    w.writeRawReal48(yRangeHigh);
    w.writeShortString(yRangeUnit, kXYUnitLength);
    w.writeRawReal48(xRangeLow);
    w.writeRawReal48(xRangeHigh);
    w.writeShortString(xRangeUnit, kXYUnitLength);
    w.writeInteger(std::int32_t(m_graf->Raster->GridLineColour));
    w.writeInteger(std::int32_t(m_graf->Raster->ZeroColour));
    w.writeInteger(std::int32_t(m_unitColour));
    m_graf->PrintSettings.Write(w);
}

void TFPXY::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const QSize size = ReadClientSize(r);
    const double yLow = double(r.readRawReal48());
    const double yHigh = double(r.readRawReal48());
    const QString yUnit = r.readShortString(kXYUnitLength);
    const double xLow = double(r.readRawReal48());
    const double xHigh = double(r.readRawReal48());
    const QString xUnit = r.readShortString(kXYUnitLength);
    // Files below version 40 end before the colours and print settings, so the present ones stand
    // in for them.
    TColor grid = m_graf->Raster->GridLineColour;
    TColor zero = m_graf->Raster->ZeroColour;
    TColor unit = m_unitColour;
    TPrintSettings print = m_graf->PrintSettings;
    if (fileVersion >= 40) {
        grid = TColor(std::uint32_t(r.readInteger()));
        zero = TColor(std::uint32_t(r.readInteger()));
        unit = TColor(std::uint32_t(r.readInteger()));
        print.Read(r);
    }
    // Applied after the last read: if one throws, the size, ranges, units and colours set below
    // keep their old values.
    resize(size);
    yRangeLow = yLow;
    yRangeHigh = yHigh;
    yRangeUnit = yUnit;
    xRangeLow = xLow;
    xRangeHigh = xHigh;
    xRangeUnit = xUnit;
    m_graf->Raster->GridLineColour = grid;
    m_graf->Raster->ZeroColour = zero;
    SetUnitColour(unit);
    m_graf->PrintSettings = print;
    ShowRanges();
}

void TFPXY::SaveState(IniFile& ini, const QString& section)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    ini.writeFloat(s, QStringLiteral("yRangeLow"), yRangeLow);
    ini.writeFloat(s, QStringLiteral("yRangeHigh"), yRangeHigh);
    ini.writeString(s, QStringLiteral("yRangeUnit"), yRangeUnit);
    ini.writeFloat(s, QStringLiteral("xRangeLow"), xRangeLow);
    ini.writeFloat(s, QStringLiteral("xRangeHigh"), xRangeHigh);
    ini.writeString(s, QStringLiteral("xRangeUnit"), xRangeUnit);
}

bool TFPXY::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    // A check changes nothing and succeeds if all six keys are there; a real load also accepts
    // missing ones.
    if (checkOnly) {
        for (const char* key : {"yRangeLow", "yRangeHigh", "yRangeUnit", "xRangeLow", "xRangeHigh", "xRangeUnit"})
            if (!ini.valueExists(s, QString::fromLatin1(key)))
                return false;
        return true;
    }
    // The present value is the default, so a missing key leaves its range end alone.
    auto number = [&](const char* key, double& value) {
        value = double(ini.readFloat(s, QString::fromLatin1(key), value));
    };
    auto unit = [&](const char* key, QString& value) {
        // An ini text can be longer than the unit's limit, so it is cut here.
        value = ini.readString(s, QString::fromLatin1(key), value).left(kXYUnitLength);
    };
    number("yRangeLow", yRangeLow);
    number("yRangeHigh", yRangeHigh);
    unit("yRangeUnit", yRangeUnit);
    number("xRangeLow", xRangeLow);
    number("xRangeHigh", xRangeHigh);
    unit("xRangeUnit", xRangeUnit);
    ShowRanges();
    return true;
}

/*
 * Turns fourteen inputs into one pen state per step and hands it to the plotter element, which
 * does the drawing. Calculate sends the first thirteen through PenStateOf, which scales and limits
 * them, and watches the last for the edge that clears the sheet. Fading runs apart from the steps,
 * on ClockTick.
 */
#include "recorders/components/BT_Stiftplotter.h"

#include "recorders/components/BT_XY.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlotterInputs = 14;

// 0 .. 5 V as 0 .. top; anything not at least 0 (NaN too) gives 0.
int Level(double v, int top)
{
    // The scale is 255 for either top, which only caps the result: 2.5 V gives 127.5, rounded to
    // 128, and 5 V gives 255, which the fade holds at 254.
    const double scaled = v / 5 * 255;
    if (!(scaled >= 0))
        return 0;
    return int(std::nearbyint(std::min(double(top), scaled)));
}

} // namespace

TPenState PenStateOf(double x, double y, double ox, double oy, double rx, double ry, bool down, double width,
                     double red, double green, double blue, double fade, bool marker)
{
    TPenState s;
    s.X = x;
    s.Y = y;
    // A range of 0 would put both limits at the same place, so it counts as 1.
    if (rx == 0)
        rx = 1;
    if (ry == 0)
        ry = 1;
    // The offset is subtracted from both limits: rx = 2 and ox = 3 show -23 to 17.
    s.XMin = -10 * rx - ox;
    s.XMax = 10 * rx - ox;
    s.YMin = -10 * ry - oy;
    s.YMax = 10 * ry - oy;
    s.Down = down;
    s.MarkerVisible = marker;
    s.Red = Level(red, 255);
    s.Green = Level(green, 255);
    s.Blue = Level(blue, 255);
    s.Fade = Level(fade, 254);
    // A negative or NaN width fails the test and gives 0, so no NaN reaches the conversion to int;
    // 72 is held at 50.
    s.Width = width >= 0 ? int(std::nearbyint(std::min(50.0, width))) : 0;
    return s;
}

TBTStiftplotter::TBTStiftplotter()
{
    SetFPElementClass(QStringLiteral("TStiftplotter"));
    SetTypePrefix(QStringLiteral("PLOT"));
    HelpContext = 18081;
    WantsClockTick = true;
    SetInputCount(kPlotterInputs);
    NameInputs();
}

QString TBTStiftplotter::GetTypeName() const
{
    return Lang3("Stiftplotter", "Pen plotter", "Plotteur");
}

void TBTStiftplotter::NameInputs()
{
    static const char* const names[kPlotterInputs] = {"X",  "Y", "OX", "OY", "RX",  "RY",  "D/U",
                                               "PW", "R", "G",  "B",  "FAD", "CRS", "|RST"};
    for (int i = 0; i < InputCount() && i < kPlotterInputs; ++i)
        Input(i).SetName(QString::fromLatin1(names[i]));
}

void TBTStiftplotter::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = recorderkit::BodyCentre(*this);
    const int cx = m.x(), cy = m.y();
    painter.save();
    recorderkit::DrawTitleAndAxisPen(*this, painter, cx - 30, cy - 119);
    painter.drawLine(cx, cy + 36, cx, cy - 70);
    painter.drawPolyline(QPolygon({{cx - 6, cy - 64}, {cx, cy - 70}, {cx + 6, cy - 64}}));
    painter.drawLine(cx - 48, cy - 14, cx + 48, cy - 14);
    painter.drawPolyline(QPolygon({{cx + 42, cy - 8}, {cx + 48, cy - 14}, {cx + 42, cy - 20}}));
    painter.setPen(BoardPen(BlackWhite ? clBlack : clRed, 3));
    painter.drawEllipse(QRect(QPoint(cx - 30, cy - 34), QPoint(cx + 30, cy + 6)));
    painter.restore();
}

void TBTStiftplotter::SimStart()
{
    // A run resumed after a change of settings keeps the drawing and the
    // pen where they are.
    if (SimResuming())
        return;
    if (IPlotterElement* e = element()) {
        // Starts from the element's present state, so range, colours and width stay as they are.
        // The pen is lifted so that the jump to the origin draws no line.
        TPenState pen = e->Pen();
        pen.X = 0;
        pen.Y = 0;
        pen.Down = false;
        e->MovePen(pen);
        e->Clear();
    }
    // Starting from true, a low "|RST" in the first step already counts as a falling edge.
    m_lastReset = true;
}

void TBTStiftplotter::Calculate()
{
    IPlotterElement* e = element();
    if (!e)
        return;
    auto v = [this](int i) { return double(GetInputValue(i)); };
    e->MovePen(PenStateOf(v(0), v(1), v(2), v(3), v(4), v(5), GetInputBool(6), v(7), v(8), v(9), v(10), v(11),
                          GetInputBool(12)));
    const bool reset = GetInputBool(13);
    // Tested after MovePen, so a line drawn in this same step is cleared too.
    if (m_lastReset && !reset)
        e->Clear();
    m_lastReset = reset;
}

void TBTStiftplotter::ClockTick()
{
    if (IPlotterElement* e = element())
        e->Fade();
}

void TBTStiftplotter::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    // Calculate reads indexes 0 to 13 without checking the count, so a loaded component must have
    // all fourteen inputs.
    recorderkit::KeepPinCounts(*this, kPlotterInputs, 0);
}

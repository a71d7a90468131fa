/*
 * Passes a pair of inputs to an X/Y element as points or as a marker position, and supplies the
 * drawing and pin helpers the pen plotter shares. Points come from an edge in Calculate or from
 * the element's callback, both through AddCurrentPoint, while ClockTick moves only the marker.
 * Edges are found by comparing with the levels of the step before.
 */
#include "recorders/components/BT_XY.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

namespace {

constexpr int kXYInputs = 4;

} // namespace

QPoint recorderkit::BodyCentre(const TIOBauteil& c)
{
    const TRect& b = c.Body();
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

// Leaves the axis pen and an empty brush set on the painter for the lines the caller draws next,
// so the caller must save and restore the painter around it.
void recorderkit::DrawTitleAndAxisPen(const TIOBauteil& c, QPainter& painter, int x, int y)
{
    painter.setFont(BoardFont(40, TFont::Bold | TFont::Italic));
    painter.setPen(toQColor(clGray));
    DrawTextAt(painter, x, y, QStringLiteral("X/Y"));
    const TColor line = c.BlackWhite ? clBlack : (c.GetSelected() ? clRed : c.SymbolColor);
    painter.setPen(BoardPen(line, 3));
    painter.setBrush(Qt::NoBrush);
}

// Touches only a count that differs. The inputs are named again after a change, so that restored
// pins get their names.
void recorderkit::KeepPinCounts(TIOBauteil& c, int inputs, int outputs)
{
    if (c.InputCount() != inputs) {
        c.SetInputCount(inputs);
        c.NameInputs();
    }
    if (c.OutputCount() != outputs)
        c.SetOutputCount(outputs);
}

TBTXY::TBTXY()
{
    SetFPElementClass(QStringLiteral("TFPXY"));
    SetTypePrefix(QStringLiteral("XY"));
    HelpContext = 18070;
    WantsClockTick = true;
    SetInputCount(kXYInputs);
    NameInputs();
}

TBTXY::~TBTXY()
{
    // Expires the token before the rest of the object goes, so a callback the element still holds
    // does nothing.
    m_alive.reset();
}

QString TBTXY::GetTypeName() const
{
    return Lang3("X/Y-Schreiber", "X/Y plotter", "Plotteur X/Y");
}

void TBTXY::NameInputs()
{
    static const char* const names[] = {"Xin", "Yin", "|Add", "|RST"};
    for (int i = 0; i < InputCount() && i < kXYInputs; ++i)
        Input(i).SetName(QString::fromLatin1(names[i]));
}

void TBTXY::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = recorderkit::BodyCentre(*this);
    const int cx = m.x(), cy = m.y();
    painter.save();
    recorderkit::DrawTitleAndAxisPen(*this, painter, cx - 26, cy - 75);
    painter.drawPolyline(QPolygon({{cx - 20, cy - 30}, {cx - 26, cy - 36}, {cx - 32, cy - 30}}));
    painter.drawLine(cx - 26, cy + 34, cx - 26, cy - 36);
    painter.drawLine(cx - 30, cy + 30, cx + 22, cy + 30);
    painter.drawPolyline(QPolygon({{cx + 16, cy + 36}, {cx + 22, cy + 30}, {cx + 16, cy + 24}}));
    painter.setPen(BoardPen(BlackWhite ? clBlack : clYellow, 3));
    painter.drawPolyline(QPolygon({{cx - 26, cy + 15}, {cx - 6, cy + 15}, {cx + 9, cy - 25}}));
    painter.restore();
}

void TBTXY::SimStart()
{
    // The callback captures a bare this, which it may use only while the token is alive. It is set
    // before the resume check, so resumed runs connect it too.
    if (IXYElement* e = element())
        e->SetOnAdd([token = std::weak_ptr<int>(m_alive), this] {
            if (!token.expired())
                AddCurrentPoint();
        });
    // A run resumed after a change of settings keeps the inputs' last
    // levels, so no edge is seen twice.
    if (SimResuming())
        return;
    // Starting from false, inputs that are low in the first step are no falling edge.
    m_lastAdd = false;
    m_lastReset = false;
}

void TBTXY::AddCurrentPoint()
{
    if (IXYElement* e = element())
        e->AddPoint(double(GetInputValue(0)), double(GetInputValue(1)));
}

void TBTXY::Calculate()
{
    const bool add = GetInputBool(2);
    const bool reset = GetInputBool(3);
    // Reset is handled before add: when both fall in the same step, the old points go and the new
    // one stays.
    if (m_lastReset && !reset)
        if (IXYElement* e = element())
            e->Clear();
    if (m_lastAdd && !add)
        AddCurrentPoint();
    m_lastAdd = add;
    m_lastReset = reset;
}

void TBTXY::ClockTick()
{
    if (IXYElement* e = element())
        e->MoveMarker(double(GetInputValue(0)), double(GetInputValue(1)));
}

bool TBTXY::AllowsPinCounts(int inputs, int outputs) const
{
    // Three inputs pass as well as four; after loading, KeepPinCounts brings three up to four.
    return (inputs == kXYInputs || inputs == kXYInputs - 1) && outputs == 0;
}

void TBTXY::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    recorderkit::KeepPinCounts(*this, kXYInputs, 0);
}

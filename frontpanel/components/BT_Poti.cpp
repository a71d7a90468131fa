/*
 * Carries the value of a knob or slider element to a component's outputs and draws the symbols of
 * the two knobs. The analog base writes the value as it is, the digital base rounds it and spreads
 * the low eight bits over eight outputs. Each Calculate compares with the value written last and
 * leaves the outputs alone when nothing changed, so whatever resets or keeps m_last decides
 * whether a new run writes at once. The drawing helpers save and restore the painter, so their
 * pens and fonts do not leak into the caller.
 */
#include "frontpanel/components/BT_Poti.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDigitalOutputs = 8;

// Inputs none, outputs n: what a damaged file gave is put back.
void ImposePins(TIOBauteil& c, int outputs)
{
    // Counts are set only where they differ, so a sound file causes no pin change.
    if (c.InputCount() != 0)
        c.SetInputCount(0);
    if (c.OutputCount() != outputs)
        c.SetOutputCount(outputs);
}

TColor LineColour(const TIOBauteil& c)
{
    return c.BlackWhite ? clBlack : (c.GetSelected() ? clRed : clBlack);
}

} // namespace

QPoint AdjustorCentre(const TIOBauteil& c)
{
    const TRect& b = c.Body();
    return {b.Left + (b.Right - b.Left) / 2, b.Top + (b.Bottom - b.Top) / 2};
}

void DrawAdjustorLines(const TIOBauteil& c, QPainter& painter, std::initializer_list<QPoint> points, int width)
{
    painter.save();
    painter.setPen(BoardPen(LineColour(c), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon(QList<QPoint>(points)));
    painter.restore();
}

void DrawAdjustorBox(const TIOBauteil& c, QPainter& painter, const QRect& box, int width)
{
    painter.save();
    painter.setPen(BoardPen(LineColour(c), width));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.restore();
}

void DrawAdjustorRange(QPainter& painter, int x, int y)
{
    painter.save();
    painter.setFont(BoardFont(25));
    painter.setPen(toQColor(clGray));
    DrawTextAt(painter, x, y, QStringLiteral("h00...hFF"));
    painter.restore();
}

// ---- analog

TBTAnalogAdjustor::TBTAnalogAdjustor()
{
    SetOutputCount(1);
    NameOutputs();
}

void TBTAnalogAdjustor::Calculate()
{
    const IAdjustorElement* element = m_element;
    // Without an element the output keeps its value and m_last stays, so the comparison carries on
    // from there once one is bound.
    if (!element)
        return;
    const double value = element->AdjustorValue();
    // NaN never equals anything: it would be written in every step.
    if (value == m_last || (std::isnan(value) && std::isnan(m_last)))
        return;
    SetOutputValue(0, value);
    m_last = value;
}

void TBTAnalogAdjustor::NameOutputs()
{
    for (TBauteilPin& p : Outputs())
        p.SetName(QString());
}

void TBTAnalogAdjustor::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    // Has to follow the base class's reading, which may bring in other pin counts.
    ImposePins(*this, 1);
}

// ---- digital

TBTDigitalAdjustor::TBTDigitalAdjustor()
{
    SetOutputCount(kDigitalOutputs);
    NameOutputs();
}

std::int32_t TBTDigitalAdjustor::ElementNumber(double value)
{
    // Must come before the conversion below, as turning NaN into an integer is undefined in C++.
    if (std::isnan(value))
        return 0;
    // The limits are the ends of the 32-bit range, both exact in a double, so the conversion
    // cannot overflow: 1e12 gives 2147483647.
    const double limited = std::clamp(value, -2147483648.0, 2147483647.0);
    // nearbyint rounds halves to even in the default rounding mode.
    return std::int32_t(std::nearbyint(limited));
}

void TBTDigitalAdjustor::Calculate()
{
    const IAdjustorElement* element = m_element;
    if (!element)
        return;
    const std::int32_t n = ElementNumber(element->AdjustorValue());
    // Compares the rounded number, so a move from 7.1 to 7.3 writes nothing.
    if (n == m_last)
        return;
    // Output 0 is D7, output 7 is D0.
    for (int k = 0; k < kDigitalOutputs; ++k)
        SetOutputBool(kDigitalOutputs - 1 - k, (n >> k) & 1);
    m_last = n;
}

void TBTDigitalAdjustor::NameOutputs()
{
    for (int i = 0; i < OutputCount(); ++i)
        Output(i).SetName(QStringLiteral("D%1").arg(kDigitalOutputs - 1 - i));
}

void TBTDigitalAdjustor::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    ImposePins(*this, kDigitalOutputs);
}

void TBTDigitalAdjustor::SetUpElement(TFP_Element& element)
{
    // An element that is no adjustor gives null here and is left as it is.
    if (auto* adjustor = dynamic_cast<IAdjustorElement*>(&element))
        adjustor->SetAdjustorDigital(true);
}

// ---- the knobs

TBTPoti::TBTPoti()
{
    SetFPElementClass(QStringLiteral("TPoti"));
    SetTypePrefix(QStringLiteral("PT"));
    HelpContext = 18150;
}

QString TBTPoti::GetTypeName() const
{
    return Lang3("Einsteller analog\r(Potentiometer)", "Adjustor analogue\r(Potentiometer)",
                 "Ajusteur analog.\r(Potentiomètre)");
}

void TBTPoti::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = AdjustorCentre(*this);
    const int mx = m.x(), my = m.y();
    // The box comes first because its white fill would cover the slanted line that crosses it.
    DrawAdjustorBox(*this, painter, QRect(QPoint(mx - 25, my - 22), QPoint(mx + 25, my - 2)), 2);
    DrawAdjustorLines(*this, painter, {{mx - 35, my - 12}, {mx - 25, my - 12}}, 1);
    DrawAdjustorLines(*this, painter, {{mx + 25, my - 12}, {mx + 35, my - 12}}, 1);
    DrawAdjustorLines(*this, painter, {{mx - 20, my + 10}, {mx + 20, my - 34}}, 1);
    // The bend at (mx + 20, my - 34) is the end of the slanted line, so these two strokes form its
    // arrow head.
    DrawAdjustorLines(*this, painter, {{mx + 12, my - 34}, {mx + 20, my - 34}, {mx + 20, my - 26}}, 1);
}

TBTDPoti::TBTDPoti()
{
    SetFPElementClass(QStringLiteral("TDPoti"));
    SetTypePrefix(QStringLiteral("DPT"));
    HelpContext = 18110;
}

QString TBTDPoti::GetTypeName() const
{
    return Lang3("Einsteller digital\r(Potentiometer)", "Adjustor digital\r(Potentiometer)",
                 "Ajusteur digital\r(Potentiomètre)");
}

void TBTDPoti::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const QPoint m = AdjustorCentre(*this);
    const int mx = m.x(), my = m.y();
    // Drawn before the lines for the same reason as in TBTPoti::Paint: the slanted line runs
    // across the filled box.
    DrawAdjustorBox(*this, painter, QRect(QPoint(mx - 18, my - 60), QPoint(mx + 18, my + 40)), 5);
    DrawAdjustorLines(*this, painter, {{mx, my - 78}, {mx, my - 60}}, 2);
    DrawAdjustorLines(*this, painter, {{mx, my + 40}, {mx, my + 58}}, 2);
    DrawAdjustorLines(*this, painter, {{mx - 36, my + 22}, {mx + 36, my - 42}}, 2);
    // The middle point (mx + 36, my - 42) matches the upper end of the slanted line; moving one
    // means moving the other.
    DrawAdjustorLines(*this, painter, {{mx + 24, my - 42}, {mx + 36, my - 42}, {mx + 36, my - 30}}, 2);
    DrawAdjustorRange(painter, mx - 45, my + 90);
}

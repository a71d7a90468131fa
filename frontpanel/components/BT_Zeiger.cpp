#include "frontpanel/components/BT_Zeiger.h"

#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr Extended kStartValue = -1e8L;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kSelectedRed = 0x0000FF;

} // namespace

TBTZeiger::TBTZeiger()
{
    SetFPElementClass(QStringLiteral("TMeter"));
    SetTypePrefix(QStringLiteral("M"));
    HelpContext = 18055;
    SetInputCount(1);
    SetOutputCount(0);
}

QString TBTZeiger::GetTypeName() const
{
    return Lang3("Zeigerinstrument", "Meter", "Afficheur\ranalogique");
}

void TBTZeiger::NameInputs()
{
    Input(0).SetName(QString());
}

void TBTZeiger::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    if (InputCount() != 1)
        SetInputCount(1);
    if (OutputCount() != 0)
        SetOutputCount(0);
}

void TBTZeiger::SimStart()
{
    m_last = kStartValue;
    if (IMeterElement* element = meter())
        element->SetMWert(double(kStartValue));
}

void TBTZeiger::Calculate()
{
    const Extended v = GetInputValue(0);
    // NaN counts as equal to NaN, so a NaN input does not redraw each step.
    if (v == m_last || (std::isnan(v) && std::isnan(m_last)))
        return;
    m_last = v;
    if (IMeterElement* element = meter())
        element->SetMWert(double(v));
}

void TBTZeiger::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& body = Body();
    const int cx = body.Left + (body.Right - body.Left) / 2;
    const int cy = body.Top + (body.Bottom - body.Top) / 2 - 14;
    painter.save();
    const QColor frame = toQColor(GetSelected() ? kSelectedRed : clBlack);
    painter.setPen(QPen(frame, 2));
    painter.setBrush(GetSelected() ? frame : QColor(Qt::white));
    painter.drawRect(QRect(QPoint(cx - 32, cy - 20), QPoint(cx + 32, cy + 20)));
    painter.setPen(QPen(toQColor(kSilver), 2));
    painter.setBrush(Qt::NoBrush);
    // The upper half of the ellipse (cx - 25, cy - 8) .. (cx + 25, cy + 30),
    // counter-clockwise from its right to its left end at height cy + 4;
    // the ellipse's middle is at cy + 11, so the arc starts above it.
    const QRectF ellipse(cx - 25, cy - 8, 50, 38);
    const double start = std::asin((cy + 11 - (cy + 4)) / 19.0) * 180 / M_PI;
    painter.drawArc(ellipse, int(start * 16), int((180 - 2 * start) * 16));
    painter.drawLine(cx, cy + 16, cx - 18, cy - 6);
    painter.restore();
}

/*
 * Shows the value of one input inside the component's own frame. Calculate stores the value, Paint
 * draws the whole symbol, and DrawPinStates repaints only the inside of the frame when the value
 * differs from the one last shown. Both drawing paths end in drawFace, so they show the same text.
 */
#include "components/digital/BT_TestPunkt.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"

#include <QPainter>

TBTTestpunkt::TBTTestpunkt()
{
    SetPins({QString()}, {});
    SetTypePrefix(QStringLiteral("TP"));
    HelpContext = 18531;
}

QString TBTTestpunkt::ValueText() const
{
    return FormatGeneral(m_value, 3, 3, DesktopDecimalSeparator());
}

TRect TBTTestpunkt::GetBounds() const
{
    TRect r = TGrundBT::GetBounds();
    // Paint insets its frame by the same 20 units, so the two must change together.
    r.Top += 20;
    r.Bottom -= 20;
    return r;
}

void TBTTestpunkt::Paint(QPainter& painter)
{
    painter.save();
    painter.setFont(BoardFont(26, TFont::Italic));
    for (const TBauteilPin& p : Inputs())
        DrawPin(painter, p, true);
    painter.setPen(BoardPen(InkColor(SymbolColor), 3));
    painter.setBrush(Qt::NoBrush);
    const TRect& b = Body();
    painter.drawRect(QRect(b.Left, b.Top + 20, b.Width(), b.Height() - 40));
    painter.restore();
    drawFace(painter);
}

void TBTTestpunkt::drawFace(QPainter& painter) const
{
    const bool live = SimulationRunning && ShowStates;
    const QString text = live ? ValueText() : QStringLiteral("TEST");
    painter.save();
    painter.setFont(BoardFont(25));
    painter.setPen(toQColor(live ? clRed : clGray));
    DrawTextAt(painter, CentreX() - TextWidth(painter, text) / 2, CentreY() - 12, text);
    painter.restore();
}

void TBTTestpunkt::DrawPinStates(QPainter& painter)
{
    // Not equal also for NaN, which never equals itself: such a value is
    // simply redrawn at every refresh.
    if (SimulationRunning && ShowStates && !(m_value == m_shown)) {
        m_shown = m_value;
        const TRect& b = Body();
        // The fill starts 2 units inside the frame, beyond the 1.5 units that its pen of width 3
        // reaches inward, so wiping the old text spares the outline.
        painter.fillRect(QRect(b.Left + 2, b.Top + 22, b.Width() - 4, b.Height() - 44), painter.background());
        drawFace(painter);
    }
    // Outside the condition, so the pin states are refreshed even while the value stands still.
    TGrundBT::DrawPinStates(painter);
}

QString TBTTestpunkt::GetTypeName() const
{
    return QStringLiteral("Test");
}

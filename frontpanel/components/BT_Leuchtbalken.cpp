/*
 * Gives the luminous bar its type name, prefix, element class and symbol; the rest of its
 * behaviour is inherited from TBTLevelBar.
 */
#include "frontpanel/components/BT_Leuchtbalken.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"

#include <QPainter>

TBTLeuchtbalken::TBTLeuchtbalken()
{
    SetTypePrefix(QStringLiteral("LE"));
    SetFPElementClass(QStringLiteral("TLeuchtbalken"));
    HelpContext = 18025;
}

QString TBTLeuchtbalken::GetTypeName() const
{
    return Lang3("Leuchtbalken", "Luminous row", "Rampe lumineuse");
}

void TBTLeuchtbalken::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    const int cx = b.Left + b.Width() / 2, cy = SymbolY();
    painter.save();
    painter.setPen(BoardPen(BlackWhite ? clBlack : clGray, 0));
    painter.setBrush(toQColor(clLime));
    painter.drawRect(QRect(QPoint(cx - 30, cy - 8), QPoint(cx + 15, cy + 8)));
    painter.setBrush(toQColor(clRed));
    // Starts at cx + 15, where the lime part ends, so the two share one edge; 45 units of lime and
    // 15 of red split the bar 3 to 1.
    painter.drawRect(QRect(QPoint(cx + 15, cy - 8), QPoint(cx + 30, cy + 8)));
    painter.restore();
}

/*
 * Sets up and draws the threshold trigger; the comparison itself is in the header and uses
 * m_parameter, which the base class holds.
 */
#include "components/analog/BT_Trigger.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/BoardPaint.h"
#include "core/Colors.h"
#include "core/Globals.h"

TBTTrigger::TBTTrigger() : ParameterComponent(0.0L, Storage::Raw, "Schwelle", false)
{
    SetPins({QStringLiteral("E")}, {QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("TRG"));
    HasDialog = true;
    HelpContext = 18415;
}

void TBTTrigger::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const QColor ink = toQColor(InkColor(clBlack));
    painter.save();
    painter.setPen(BoardPen(InkColor(clBlack), 2));
    painter.setBrush(ink);
    // A QRect made from two corner points includes both, so this block is 17 units wide and 32
    // high before the pen is added.
    painter.drawRect(QRect(QPoint(CentreX() - 8, CentreY() - 29), QPoint(CentreX() + 8, CentreY() + 2)));
    painter.restore();
    analog::DrawLinesFromCentre(*this, painter, {QPoint(-8, 1), QPoint(-18, 1)}, clBlack);
    analog::DrawLinesFromCentre(*this, painter, {QPoint(8, -29), QPoint(18, -29)}, clBlack);
}

QString TBTTrigger::GetTypeName() const
{
    return QStringLiteral("Trigger");
}

/*
 * Builds ground as a part with no inputs and one unnamed output, drawn as a stem on a wide bar;
 * its level comes from SimStart, not from painting.
 */
#include "components/digital/Bt_masse.h"

#include "core/Globals.h"

#include <QPainter>

TBTMasse::TBTMasse()
{
    SetPins({}, {QString()});
    HelpContext = 18525;
}

void TBTMasse::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int cy = CentreY();
    // Save and restore keep the missing pen and the ink brush from leaking into later drawing.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(InkColor(SymbolColor)));
    painter.drawRect(QRect(cx - 3, cy - 24, 6, 30));
    painter.drawRect(QRect(cx - 25, cy + 6, 50, 16));
    painter.restore();
}

QString TBTMasse::GetTypeName() const
{
    return Lang3("Masse", "Ground", "Masse");
}

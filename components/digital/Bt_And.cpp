/*
 * Names the AND gate and draws its ampersand over the inherited symbol; the logic is inline in the
 * class.
 */
#include "components/digital/Bt_And.h"

#include "core/Globals.h"

TBTAnd::TBTAnd() : GateBase("AND", 18235) {}

void TBTAnd::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int cy = CentreY();
    DrawGlyphText(painter, QStringLiteral("&"), 60, cx - 20, cy - 30, SymbolColor);
}

QString TBTAnd::GetTypeName() const
{
    return Lang3("AND", "AND", "AND");
}

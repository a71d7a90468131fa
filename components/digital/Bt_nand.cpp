/*
 * Draws the NAND gate as "&" plus the negation stroke outside the body; the logic sits inline in
 * the header.
 */
#include "components/digital/Bt_nand.h"

#include "core/Globals.h"

TBTNand::TBTNand() : GateBase("NAND", 18240) {}

void TBTNand::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int cy = CentreY();
    DrawGlyphText(painter, QStringLiteral("&"), 60, cx - 20, cy - 30, SymbolColor);
    DrawNegationStroke(painter);
}

QString TBTNand::GetTypeName() const
{
    return Lang3("NAND", "NAND", "NAND");
}

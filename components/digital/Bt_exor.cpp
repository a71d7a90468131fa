/*
 * Draws the EXOR gate as "=1" on the standard body, in two glyphs of different size; the parity
 * logic sits inline in the header.
 */
#include "components/digital/Bt_exor.h"

#include "core/Globals.h"

TBTExor::TBTExor() : GateBase("EXOR", 18255) {}

void TBTExor::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int cy = CentreY();
    DrawGlyphText(painter, QStringLiteral("1"), 60, cx - 5, cy - 30, SymbolColor);
    DrawGlyphText(painter, QStringLiteral("="), 40, cx - 28, cy - 20, SymbolColor);
}

QString TBTExor::GetTypeName() const
{
    return Lang3("EXOR", "EXOR", "EXOR");
}

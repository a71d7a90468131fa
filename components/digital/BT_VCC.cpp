/*
 * Sets up a source with one unnamed output and no inputs, and draws a plus sign over the inherited
 * symbol.
 */
#include "components/digital/BT_VCC.h"

TBTVcc::TBTVcc()
{
    SetPins({}, {QString()});
    HelpContext = 18530;
}

void TBTVcc::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("+"), 80, CentreX() - 22, CentreY() - 38, SymbolColor);
}

QString TBTVcc::GetTypeName() const
{
    return QStringLiteral("Vcc (+5V)");
}

/*
 * Gives the inverter one unnamed input and output and draws it as the standard body with a
 * negation stroke and a "1".
 */
#include "components/digital/BT_Inverter.h"

#include "core/Globals.h"

TBTInverter::TBTInverter()
{
    SetPins({QString()}, {QString()});
    SetTypePrefix(QStringLiteral("INV"));
    HelpContext = 18230;
}

void TBTInverter::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawNegationStroke(painter);
    DrawGlyphText(painter, QStringLiteral("1"), 48, CentreX() - 10, CentreY() - 34, SymbolColor);
}

QString TBTInverter::GetTypeName() const
{
    return Lang3("Inverter", "Inverter", "Inverseur");
}

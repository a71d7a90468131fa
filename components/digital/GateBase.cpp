/*
 * Gives the gates a variable number of unnamed inputs and one unnamed output, and draws the OR
 * sign from three glyphs placed relative to the centre, so they move together.
 */
#include "components/digital/GateBase.h"

GateBase::GateBase(const char* prefix, int helpContext)
{
    SetInputRange(kMinInputs, kMaxInputs);
    SetPins({}, {QString()});
    SetTypePrefix(QString::fromLatin1(prefix));
    HasDialog = true;
    HelpContext = helpContext;
}

void GateBase::DrawAtLeastOneSign(QPainter& painter) const
{
    const int cx = CentreX();
    const int cy = CentreY();
    DrawGlyphText(painter, QStringLiteral("1"), 60, cx - 5, cy - 30, SymbolColor);
    DrawGlyphText(painter, QStringLiteral(">"), 40, cx - 28, cy - 28, SymbolColor);
    DrawGlyphText(painter, QStringLiteral("="), 40, cx - 28, cy - 10, SymbolColor);
}

/*
 * Sets up a block with two inputs and one output on top of StoredValueBlock and paints its label.
 */
#include "components/analog/BT_Sample_and_Hold.h"

#include "core/Globals.h"

TBTSample::TBTSample() : StoredValueBlock("Hold", true)
{
    SetPins({QStringLiteral("E"), QStringLiteral("/Hld")}, {QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("S&H"));
    HelpContext = 18425;
}

void TBTSample::Paint(QPainter& painter)
{
    // The inherited painting comes first, so that it cannot cover the label.
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("S&H"), 40, CentreX() - 35, CentreY() - 32, clBlack);
}

QString TBTSample::GetTypeName() const
{
    return Lang3("Sample & Hold", "Sample & Hold", "Echantilloneur\rbloqueur");
}

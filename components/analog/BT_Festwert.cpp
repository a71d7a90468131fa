/*
 * Sets up and draws a constant source. Without inputs it has nothing to compute per step: the
 * header's SimStart copies m_parameter, the number painted here, to the output.
 */
#include "components/analog/BT_Festwert.h"

#include "core/Globals.h"

TBTFest::TBTFest() : ParameterComponent(1.0L, Storage::Raw, "Wert", false)
{
    SetPins({}, {QString()});
    SetTypePrefix(Lang3("FW", "FV", "VF"));
    HasDialog = true;
    HelpContext = 18440;
}

void TBTFest::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCentredText(painter, analog::ShortNumber(m_parameter), 30, CentreY() - 32);
}

QString TBTFest::GetTypeName() const
{
    return Lang3("Festwert", "Fixed value", "Valeur fixe");
}

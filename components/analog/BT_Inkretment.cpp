/*
 * Sets up the pins, caption and name of a block that steps a stored value on a clock edge; the pin
 * order here fixes the indexes 0 to 4 that Calculate reads.
 */
#include "components/analog/BT_Inkretment.h"

#include "core/Globals.h"

TBT_Inkretment::TBT_Inkretment() : StoredValueBlock("Z", false)
{
    SetPins({QStringLiteral("INC"), QStringLiteral("U/D"), QStringLiteral("|CLK"), QStringLiteral("/RST"),
             QStringLiteral("RES")},
            {QStringLiteral("Z")});
    SetTypePrefix(QStringLiteral("INC"));
    HelpContext = 18426;
}

void TBT_Inkretment::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCaption(painter, QStringLiteral("INC"), clBlack);
}

QString TBT_Inkretment::GetTypeName() const
{
    return Lang3("Inkrementation", "Incrementation", "Incrémentation");
}

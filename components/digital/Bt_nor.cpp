/*
 * Draws the NOR gate as the OR sign plus the negation stroke; the logic is in the header.
 */
#include "components/digital/Bt_nor.h"

#include "core/Globals.h"

TBTNor::TBTNor() : GateBase("NOR", 18250) {}

void TBTNor::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawAtLeastOneSign(painter);
    DrawNegationStroke(painter);
}

QString TBTNor::GetTypeName() const
{
    return Lang3("NOR", "NOR", "NOR");
}

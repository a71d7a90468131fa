/*
 * Draws the OR gate's sign on the standard body; the logic is in the header.
 */
#include "components/digital/Bt_or.h"

#include "core/Globals.h"

TBTOr::TBTOr() : GateBase("OR", 18245) {}

void TBTOr::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawAtLeastOneSign(painter);
}

QString TBTOr::GetTypeName() const
{
    return Lang3("OR", "OR", "OR");
}

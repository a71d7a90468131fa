/*
 * Sets up the pins and draws the symbol of the dead zone. Calculate, in the header, reads the
 * inputs by index, so the order X, XL, XH must stay as it is here.
 */
#include "components/analog/BT_Totzone.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/Globals.h"

TBT_Totzone::TBT_Totzone()
{
    SetPins({QStringLiteral("X"), QStringLiteral("XL"), QStringLiteral("XH")}, {QStringLiteral("Y")});
    SetTypePrefix(QStringLiteral("DZN-"));
    HelpContext = 18429;
}

void TBT_Totzone::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    analog::DrawAxes(*this, painter);
    analog::DrawLinesFromCentre(*this, painter,
                                {QPoint(-30, 16), QPoint(-15, -14), QPoint(15, -14), QPoint(30, -44)}, clRed);
}

QString TBT_Totzone::GetTypeName() const
{
    return Lang3("Totzone", "Dead zone", "Zone morte");
}

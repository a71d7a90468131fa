/*
 * Compares a value with an upper and a lower bound and reports the result on three outputs. The
 * comparisons are in the header's Calculate, which relies on the pin order set here.
 */
#include "components/analog/BT_RangeCheck.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/BoardPaint.h"
#include "core/Colors.h"
#include "core/Globals.h"

using analog::DrawLinesFromCentre;

TBTRangeCheck::TBTRangeCheck()
{
    // Calculate reads these inputs as 0, 1, 2 and writes these outputs as 0, 1, 2, so reordering
    // the names would swap their meaning.
    SetPins({QStringLiteral("XH"), QStringLiteral("X"), QStringLiteral("XL")},
            {QStringLiteral("OL"), QStringLiteral("OK"), QStringLiteral("OH")});
    SetTypePrefix(QStringLiteral("RGC"));
    HelpContext = 18416;
}

void TBTRangeCheck::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int cy = CentreY();
    // Saving and restoring keeps the missing pen and the silver brush from affecting later
    // drawing.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(clSilver));
    // A QRect made from two points includes both corners, so the band is 61 by 21 units.
    painter.drawRect(QRect(QPoint(cx - 30, cy - 14), QPoint(cx + 30, cy + 6)));
    painter.restore();
    // The three segments share end points and change colour at y = 6 and y = -14, the lower and
    // upper edge of the band.
    DrawLinesFromCentre(*this, painter, {QPoint(-28, 24), QPoint(-10, 6)}, clBlue);
    DrawLinesFromCentre(*this, painter, {QPoint(-10, 6), QPoint(10, -14)}, clLime);
    DrawLinesFromCentre(*this, painter, {QPoint(10, -14), QPoint(28, -32)}, clRed);
    // Arrows at the band: from above and from below.
    DrawLinesFromCentre(*this, painter, {QPoint(0, -32), QPoint(0, -14)}, clBlack, 1);
    DrawLinesFromCentre(*this, painter, {QPoint(-5, -19), QPoint(0, -14), QPoint(5, -19)}, clBlack, 1);
    DrawLinesFromCentre(*this, painter, {QPoint(0, 24), QPoint(0, 6)}, clBlack, 1);
    DrawLinesFromCentre(*this, painter, {QPoint(-5, 11), QPoint(0, 6), QPoint(5, 11)}, clBlack, 1);
    DrawLinesFromCentre(*this, painter,
                        {QPoint(-30, -34), QPoint(30, -34), QPoint(30, 26), QPoint(-30, 26), QPoint(-30, -34)},
                        clBlack);
}

QString TBTRangeCheck::GetTypeName() const
{
    return Lang3("Bereichsprüfung", "Range check", "Testeur de limites");
}

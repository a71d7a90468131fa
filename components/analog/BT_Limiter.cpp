/*
 * Sets up, resets and draws a block that holds a value between two limits; the output order fixed
 * here, low flag, high flag, value, is the one Calculate writes by index.
 */
#include "components/analog/BT_Limiter.h"

#include "components/analog/RelativeGlyphs.h"
#include "core/Globals.h"

using analog::DrawLinesFromCentre;

TBTLimiter::TBTLimiter()
{
    SetPins({QStringLiteral("EN"), QStringLiteral("IN"), QStringLiteral("LiH"), QStringLiteral("LiL")},
            {QStringLiteral("ClpL"), QStringLiteral("ClpH"), QStringLiteral("A")});
    SetTypePrefix(QStringLiteral("LIM"));
    HelpContext = 18450;
}

void TBTLimiter::SimStart()
{
    // Index 2 is the value output, so it also starts at 0, whatever the input, until Calculate
    // runs.
    for (int i = 0; i < 3; ++i)
        SetOutputValue(i, 0.0L);
}

void TBTLimiter::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    analog::DrawAxes(*this, painter);
    DrawLinesFromCentre(*this, painter, {QPoint(-30, 16), QPoint(-15, 16), QPoint(15, -44), QPoint(30, -44)}, clRed);
}

QString TBTLimiter::GetTypeName() const
{
    return Lang3("Begrenzer\rLimiter", "Limiter", "Limiteur");
}

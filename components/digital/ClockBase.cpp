/*
 * Sets up the pins, the tick request and the square-wave glyph that the clocks share; timing is
 * left to the derived classes.
 */
#include "components/digital/ClockBase.h"

ClockBase::ClockBase(const QString& inputName, const QString& prefix, int helpContext, bool hasDialog)
{
    // The list holding one empty name still creates an output; the empty list creates no input.
    if (inputName.isEmpty())
        SetPins({}, {QString()});
    else
        SetPins({inputName}, {QStringLiteral("CLK")});
    SetTypePrefix(prefix);
    HasDialog = hasDialog;
    HelpContext = helpContext;
    WantsClockTick = true;
}

void ClockBase::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    const int cx = CentreX();
    const int t = Body().Top;
    // With y growing downwards, t + 20 is the high level and t + 40 the low one.
    DrawGlyphLines(painter,
                   {{cx - 25, t + 20}, {cx - 20, t + 20}, {cx - 20, t + 40}, {cx - 10, t + 40}, {cx - 10, t + 20},
                    {cx, t + 20}, {cx, t + 40}, {cx + 10, t + 40}, {cx + 10, t + 20}, {cx + 20, t + 20},
                    {cx + 20, t + 40}, {cx + 25, t + 40}},
                   kBodyLineColor);
}

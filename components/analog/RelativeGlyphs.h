#pragma once
// Symbol strokes given relative to the body centre (board units, y
// downwards), for the analog blocks whose pictures are fixed line drawings.

#include "components/common/ComponentKit.h"

#include <QPainter>

#include <initializer_list>

namespace analog {

// A polyline through points relative to c's body centre, in
// c.InkColor(colour) (red while selected).
inline void DrawLinesFromCentre(const KitComponent& c, QPainter& painter, std::initializer_list<QPoint> points,
                                TColor colour, int width = 2)
{
    painter.save();
    painter.translate(c.CentreX(), c.CentreY());
    c.DrawGlyphLines(painter, points, colour, width);
    painter.restore();
}

} // namespace analog

namespace analog {

// The black axes of a characteristic: from (-40, -14) to (40, -14) and from
// (0, -54) to (0, 26).
inline void DrawAxes(const KitComponent& c, QPainter& painter)
{
    DrawLinesFromCentre(c, painter, {QPoint(-40, -14), QPoint(40, -14)}, clBlack);
    DrawLinesFromCentre(c, painter, {QPoint(0, -54), QPoint(0, 26)}, clBlack);
}

} // namespace analog

#pragma once
// The two-colour body fill of schematic symbols, panel elements and the
// library strip.

#include "core/Colors.h"
#include "core/Geometry.h"

class QPainter;

// Bodies are drawn with a gradient; cleared only while the board prints in
// black and white, which makes the bodies plain.
extern bool GradientBodies;

// Fills the rectangle: with `gradient` from colour 1 to colour 2, left to
// right when `horizontal`, else top to bottom; without it plainly in colour 1.
// A gradient that would span only a few device pixels is filled plainly in
// the colour halfway between (the same to the eye, and much quicker). No
// outline. Always true.
bool GradientRect(QPainter& painter, const TRect& rect, TColor colour1, TColor colour2, bool horizontal,
                  bool gradient);

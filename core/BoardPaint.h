#pragma once
// Pens and text on a board painter, in board units.
//
// Pen widths are board units and scale with the zoom; width 1 (or less) is
// the thinnest line the device draws. Wide pens have round ends and joins.
//
// Font heights follow one convention: a positive height is the
// height of the text cell (ascent + descent), a negative one the height of
// the characters alone (the em size). Text is placed by the top-left corner
// of its cell, as the board's drawing code measures it.

#include "core/Colors.h"

#include <QFont>
#include <QPen>
#include <QString>

class QPainter;

QPen BoardPen(TColor colour, int width);

// Height of pin names on element and macro symbols, in board units.
inline constexpr int kPinFontHeight = 26;

// A font of `height` board units (see above) in the given family and style
// bits (TFont::Bold, Italic, Underline, StrikeOut). Hinting is off so that
// measured widths hold at every zoom. Made once per height, style and
// family.
QFont BoardFont(int height, std::uint8_t style = 0, const QString& family = QStringLiteral("Arial"));
QFont BoardFont(const TFont& font);

// Measurements in the painter's current font (board units, rounded); the
// width of each text is measured once per font.
int TextWidth(const QFont& font, const QString& text);
int TextHeight(const QFont& font);  // ascent + descent
int TextWidth(const QPainter& painter, const QString& text);
int TextHeight(const QPainter& painter);

// Whether text in the painter's font comes out readable at the painter's
// scale (characters at least 5 device pixels high).
bool TextReadable(const QPainter& painter);
// The same for text in the font.
bool TextReadable(const QPainter& painter, const QFont& font);

// Draws the text with the top-left corner of its cell at (x, y), in the
// painter's font and pen colour, without background; nothing when it would
// be too small to read (TextReadable).
void DrawTextAt(QPainter& painter, int x, int y, const QString& text);

#pragma once
// What the display elements share: checked reading of the sizes, numbers and
// font fields of their streams, and the widget font of a TFont.

#include "core/Colors.h"

#include <QFont>
#include <QSize>

#include <cstdint>

class StreamReader;
class StreamWriter;

namespace display {

// The largest side an element may have; a larger stored size is damage.
inline constexpr int kMaxSide = 8192;

// A stored width and height (16-bit raw or Int) in 0..kMaxSide, else
// StreamError(BadValue).
QSize ReadRawSize(StreamReader& r);
QSize ReadIntSize(StreamReader& r);
// An Int in lo..hi, else StreamError(BadValue) naming `what`.
int ReadIntIn(StreamReader& r, int lo, int hi, const QString& what);
// A raw byte in lo..hi, else StreamError(BadValue).
int ReadByteIn(StreamReader& r, int lo, int hi, const QString& what);

// Font style bits as stored: bold 1, italic 2, underline 4, strike-out 8.
inline std::uint8_t StyleByte(const TFont& f) { return f.Style & 0x0F; }

// The point size of a font from its height (96 pixels per inch), and the
// height after the dialog changed the point size.
int PointSize(const TFont& font);
void TakePointSize(TFont& font);

// The widget font of a panel font: a negative height is the character
// height in pixels, a positive one the cell height.
QFont WidgetFont(const TFont& font);
// The bold Arial of a digit or button caption whose text cell (ascent and
// descent) is `height` pixels high (at least 1).
QFont BoldArialCell(int height);

} // namespace display

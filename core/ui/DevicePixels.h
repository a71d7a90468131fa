#pragma once
// Back buffers at the screen's device pixel ratio. On a scaled desktop (a
// scale factor of 2 or 1.5) a picture kept in logical pixels and enlarged
// comes out in blocks; one kept at the ratio is as sharp as a direct paint.
// A painter on such a picture works in logical pixels as on the widget.

#include <QImage>
#include <QPixmap>
#include <QRect>

class QPainter;

// An image or pixmap of `logical` size (at least 1 x 1) with `ratio`
// device pixels to the logical pixel.
QImage DeviceImage(QSize logical, qreal ratio, QImage::Format format);
QPixmap DevicePixmap(QSize logical, qreal ratio);

// The picture's size in logical pixels.
QSize LogicalSize(const QImage& image);

// Draws the part `source` (in the picture's logical pixels) with its top
// left at `target`, at the same size.
void DrawPart(QPainter& painter, QPoint target, const QImage& image, const QRect& source);
void DrawPart(QPainter& painter, QPoint target, const QPixmap& pixmap, const QRect& source);

// The picture at its logical size, one pixel to the logical pixel (for a
// file, the clipboard or a print, which keep the size the element shows).
QImage AtLogicalSize(const QImage& image);

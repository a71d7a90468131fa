#pragma once
// TViewport: how a board is shown, as a plain value. A board of W x H board
// units appears at a zoom as a paint box of W x round(Zoom x 16) div 254
// pixels (254 board units to round(Zoom x 16) pixels); the visible area
// starts at the paint-box pixel Scroll. Copy it freely: the board editor
// keeps one per board, the printing and the library strip compute with
// their own.

#include "core/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>

inline constexpr double kMinZoom = 0.5;
inline constexpr double kMaxZoom = 20.0;
inline constexpr double kDefaultZoom = 5.0;

struct TViewport {
    double Zoom = kDefaultZoom;
    // round(Zoom x 16): the pixels of 254 board units.
    int PixelsPer254 = 80;
    QSize PaintBox;
    // The paint-box pixel at the top left of the visible area.
    QPoint Scroll;

    // Zoom clamped to 0.5 .. 20 (NaN gives 0.5); the paint box of a board
    // of the given size in board units.
    void SetZoom(double zoom, QSize boardSize);
    // The scroll position kept where the visible area (client pixels large)
    // lies inside the paint box.
    QPoint ClampedScroll(QPoint scroll, QSize client) const;

    // Board units to paint-box pixels.
    QTransform Mapping() const;
    // Board units to the pixels of the visible area (its top left is 0, 0).
    QTransform ClientMapping() const;
    // Paint-box pixels to board units (rounded) and back.
    QPoint ScreenToBoard(QPoint pixel) const;
    QPoint BoardToScreen(QPoint board) const;
    QRect BoardToScreen(const TRect& board) const;
};

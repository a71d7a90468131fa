#pragma once
// Temporary figures drawn with an exclusive-or raster operation, so that
// drawing the same figure a second time restores the pixels underneath:
// the rubber-band rectangle of selection and zoom (TSelector), the line of a
// wire being drawn (TTempline) and a crosshair across the surface
// (TFadenKreuz).
//
// They draw onto a raster image (the owner's overlay or back buffer) given
// as Canvas, in the owner's coordinates: Mapping turns them into image
// pixels (the board gives its board-to-device mapping). The colour comes
// from the owner's palette (entry 1 for the rubber band and the crosshair,
// entry 2 for the line), white when there is none.

#include "core/Colors.h"
#include "core/Geometry.h"

#include <QPoint>
#include <QTransform>

#include <vector>

class QImage;

// True when both coordinates are equal.
inline bool PointsEqual(QPoint a, QPoint b)
{
    return a.x() == b.x() && a.y() == b.y();
}

// The owner's surface and palette, shared by the three aids.
struct XorSurface {
    QImage* Canvas = nullptr;  // nothing is drawn without one
    QTransform Mapping;
    std::vector<TColor> Palette;

    // Palette entry i, or white when the palette lacks it.
    TColor PaletteEntry(size_t i) const { return i < Palette.size() ? Palette[i] : clWhite; }
};

class TSelector : public XorSurface {
public:
    // Anchor and both corners := point; active; square and centred modes off.
    void StartAt(QPoint point);
    // Only while active: the free corner follows the point (made square in
    // square mode; the anchor is the centre in centred mode); the last
    // rectangle is erased and the new one drawn.
    void MoveTo(QPoint point);
    // Erases the last rectangle and ends.
    void Finish();
    // Draws (or erases) a frame around the rectangle: dotted, one unit
    // outside on the top and left, two on the right and bottom. Nothing
    // when its left is -1.
    void DrawFrame(const TRect& rect);

    bool Active() const { return m_active; }
    // Start corner as left/top, free corner as right/bottom, unordered.
    const TRect& Rect() const { return m_rect; }
    const TRect& LastDrawn() const { return m_last; }
    QPoint Anchor() const { return m_anchor; }

    bool SquareMode = false;
    bool CentredMode = false;

private:
    QPoint m_anchor;
    TRect m_rect;
    TRect m_last{-1, -1, -1, -1};
    bool m_active = false;
};

class TTempline : public XorSurface {
public:
    // A solid line of PenWidth in palette entry 2.
    void DrawLine(QPoint from, QPoint to);
    // Draws the line between From and To when it is not shown.
    void Show();
    // Draws it again (erasing it) when it is shown.
    void Hide();
    bool Shown() const { return m_shown; }

    // Change the points only while the line is hidden.
    QPoint From;
    QPoint To;
    int PenWidth = 2;

private:
    bool m_shown = false;
};

class TFadenKreuz : public XorSurface {
public:
    // A horizontal line across the surface at the point's y and a vertical
    // one at its x, in palette entry 1.
    void DrawAt(QPoint point);
    // Draws at Wanted when not shown and remembers it.
    void Show();
    // Erases the drawn crosshair when shown.
    void Hide();
    // Hide, then show: moves the crosshair to Wanted.
    void Update();
    bool Shown() const { return m_shown; }
    QPoint Drawn() const { return m_drawn; }

    QPoint Wanted;

private:
    QPoint m_drawn;
    bool m_shown = false;
};

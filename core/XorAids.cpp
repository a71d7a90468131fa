/*
 * Every figure here is drawn by a short-lived painter that combines the pen colour with the pixels
 * of Canvas, so one routine serves for drawing and for erasing. Each class therefore remembers
 * what is on the surface: the selector its last rectangle, the line and the crosshair a shown
 * flag. An erase restores the pixels only if Canvas, Mapping, the palette entry and the pen width
 * are as they were when the figure was drawn. An owner that changes one of them hides the figure
 * first and shows it again afterwards.
 */
#include "core/XorAids.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// A painter on the surface in exclusive-or mode, without anti-aliasing (so
// that every pixel is combined exactly once and a second drawing undoes the
// first).
class XorPainter {
public:
    explicit XorPainter(const XorSurface& s) : m_painter(s.Canvas)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.setTransform(s.Mapping);
        m_painter.setBrush(Qt::NoBrush);
    }
    QPainter* operator->() { return &m_painter; }

private:
    QPainter m_painter;
};

} // namespace

// ------------------------------------------------------------------ TSelector

void TSelector::StartAt(QPoint p)
{
    m_anchor = p;
    m_rect = {p.x(), p.y(), p.x(), p.y()};
    m_active = true;
    SquareMode = false;
    CentredMode = false;
}

void TSelector::MoveTo(QPoint c)
{
    if (!m_active)
        return;
    if (SquareMode) {
        int dx = c.x() - m_anchor.x();
        int dy = c.y() - m_anchor.y();
        if (dx < dy)
            dx = dy;
        else
            dy = dx;
        // The larger signed difference serves both axes: anchor (10,10) and pointer (30,15) give
        // 20 and 5, so the corner becomes (30,30).
        c = m_anchor + QPoint(dx, dy);
    }
    // The anchor stays the midpoint: anchor (10,10) and corner (14,13) give the rectangle 6, 7,
    // 14, 13.
    if (CentredMode)
        m_rect = {2 * m_anchor.x() - c.x(), 2 * m_anchor.y() - c.y(), c.x(), c.y()};
    else
        m_rect = {m_anchor.x(), m_anchor.y(), c.x(), c.y()};
    // On the first move m_last still has -1 as its left, so this erases nothing.
    DrawFrame(m_last);
    DrawFrame(m_rect);
    m_last = m_rect;
}

void TSelector::Finish()
{
    // m_rect is left as it is, so Rect() still gives the chosen area afterwards.
    DrawFrame(m_last);
    m_last = {-1, -1, -1, -1};
    m_active = false;
}

void TSelector::DrawFrame(const TRect& rect)
{
    if (rect.Left == -1 || !Canvas)
        return;
    // Dragging left or up leaves the corners swapped; the one-unit border below needs them in
    // order.
    const TRect r = rect.Normalized();
    XorPainter p(*this);
    QPen pen(toQColor(PaletteEntry(1)), 0, Qt::DotLine);
    p->setPen(pen);
    p->drawRect(QRect(QPoint(r.Left - 1, r.Top - 1), QPoint(r.Right + 1, r.Bottom + 1)));
}

// ------------------------------------------------------------------ TTempline

void TTempline::DrawLine(QPoint from, QPoint to)
{
    if (!Canvas)
        return;
    XorPainter p(*this);
    // Width 0 is a cosmetic pen, one pixel wide at any scale of Mapping; larger widths scale with
    // it.
    QPen pen(toQColor(PaletteEntry(2)), PenWidth <= 1 ? 0 : PenWidth);
    pen.setCapStyle(Qt::FlatCap);
    p->setPen(pen);
    p->drawLine(from, to);
}

void TTempline::Show()
{
    if (m_shown)
        return;
    DrawLine(From, To);
    m_shown = true;
}

void TTempline::Hide()
{
    if (!m_shown)
        return;
    DrawLine(From, To);
    m_shown = false;
}

// ---------------------------------------------------------------- TFadenKreuz

void TFadenKreuz::DrawAt(QPoint point)
{
    if (!Canvas)
        return;
    XorPainter p(*this);
    p->setPen(QPen(toQColor(PaletteEntry(1)), 0));
    // The surface's extent in the owner's coordinates (a surface at a device
    // pixel ratio is drawn on in logical pixels).
    const QRectF extent = Mapping.inverted().mapRect(QRectF(QPointF(), Canvas->deviceIndependentSize()));
    const int right = int(std::ceil(extent.right()));
    const int bottom = int(std::ceil(extent.bottom()));
    p->drawLine(QPoint(0, point.y()), QPoint(right, point.y()));
    p->drawLine(QPoint(point.x(), 0), QPoint(point.x(), bottom));
}

void TFadenKreuz::Show()
{
    if (m_shown)
        return;
    DrawAt(Wanted);
    // Wanted may change while the crosshair is shown, so Hide() erases at this copy.
    m_drawn = Wanted;
    m_shown = true;
}

void TFadenKreuz::Hide()
{
    if (!m_shown)
        return;
    DrawAt(m_drawn);
    m_shown = false;
}

void TFadenKreuz::Update()
{
    Hide();
    Show();
}

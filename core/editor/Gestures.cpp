/*
 * Turns mouse presses, drags and releases into selection changes, moves and band selections. Press
 * settles the selection and then starts a move, a band or neither; Drag feeds whichever is running
 * and Release finishes it. Only the move's anchor and flags are kept here, while the band and the
 * selection live behind the two interfaces.
 */
#include "core/editor/Gestures.h"

#include <algorithm>

bool TSelectGesture::Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
{
    const bool toggle = shift.testFlag(Qt::ShiftModifier);
    std::vector<int> near;
    // Both ways visit the items in paint order, so the last hit is the one painted on top.
    const bool narrowed = m_surface.ItemsNear(pixel, near);
    const int count = narrowed ? int(near.size()) : m_surface.ItemCount();
    std::vector<int> hits;
    for (int k = 0; k < count; ++k) {
        const int i = narrowed ? near[size_t(k)] : k;
        if (m_surface.ItemHit(i, pixel))
            hits.push_back(i);
    }
    const bool hit = !hits.empty();
    if (toggle) {
        for (const int i : hits)
            m_surface.SelectItem(i, !m_surface.ItemSelected(i));
    } else if (std::any_of(hits.begin(), hits.end(), [this](int i) { return !m_surface.ItemSelected(i); })) {
        // Each item hit that is not selected becomes the only selection in
        // turn, and every later one is then not selected: the last one hit
        // is left. (Ending the selection may change the surface's items.)
        m_surface.SelectOnly(hits.back());
    }
    if (button != Qt::LeftButton)
        return false;
    if (hit) {
        // A Shift press that has just deselected the only item still begins a move; Drag then
        // finds empty bounds and takes no step.
        m_surface.BeginMove();
        BeginMove(pixel);
        return true;
    }
    if (!toggle)
        m_surface.SelectAll(false);
    m_band.StartBand(m_surface.PixelToUnits(pixel));
    return false;
}

void TSelectGesture::BeginMove(QPoint anchorPixel)
{
    m_anchor = anchorPixel;
    m_moving = true;
    m_moved = false;
    m_firstStep = true;
}

void TSelectGesture::Drag(Qt::KeyboardModifiers shift, QPoint pixel)
{
    if (m_band.BandActive())
        m_band.MoveBand(m_surface.PixelToUnits(pixel), shift);
    if (!m_moving)
        return;
    const QPoint d = m_surface.Snap(m_surface.PixelToUnits(pixel) - m_surface.PixelToUnits(m_anchor));
    const TRect u = m_surface.SelectionBounds();
    if (u.IsEmpty())
        return;
    const TRect area = m_surface.Area();
    // A step that would cross an edge is dropped whole, not shortened, and the anchor stays where
    // it was.
    if (u.Left + d.x() < area.Left || u.Top + d.y() < area.Top || u.Right + d.x() > area.Right ||
        u.Bottom + d.y() > area.Bottom)
        return;
    if (d != QPoint(0, 0)) {
        m_moved = true;
        m_surface.MoveSelectionBy(d, m_firstStep);
        m_firstStep = false;
    }
    // The anchor advances by the snapped step, not to the mouse, so the remainder counts towards
    // the next one. If a distance of 14 units snaps to 10, about 4 are carried over.
    m_anchor += m_surface.UnitsToPixel(d);
}

void TSelectGesture::Release(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    if (m_band.BandActive())
        m_surface.SelectInRect(m_band.FinishBand());
    if (m_moving)
        EndMove(button);
}

void TSelectGesture::EndMove(Qt::MouseButton button)
{
    // The state is cleared before the surface is told, so Moving() is already false there and a
    // move begun from that call is not undone.
    const bool moved = m_moved;
    m_moving = false;
    m_moved = false;
    m_firstStep = true;
    m_surface.EndMove(moved, button);
}

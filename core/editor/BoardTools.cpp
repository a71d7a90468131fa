/*
 * Turns mouse input in paint-box pixels into edits of the board, one tool for each mouse mode. The
 * select and placing tools pass their input to the gesture object they share through the editor,
 * which works on the board's objects by way of the surface at the end. The wire tool alone keeps
 * state between clicks: whether a wire is being drawn and where its next segment starts. Lines and
 * crosshair are drawn by exclusive-or, so they have to be hidden before the board under them or
 * their own position changes, and shown again afterwards.
 */
#include "core/editor/BoardTools.h"

#include "core/editor/BoardEditor.h"
#include "core/editor/EditorAids.h"
#include "core/BauteilPin.h"
#include "core/Iobt.h"
#include "core/Schaltung.h"
#include "core/Text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

bool isStub(const TBauteil* o)
{
    auto* s = dynamic_cast<const TSegment*>(o);
    return s && s->IsStub();
}

// The corner of a horizontal and a vertical line from s towards p: the
// longer way first.
QPoint orthoCorner(QPoint s, QPoint p)
{
    // On a tie the vertical line wins. From (0,0) towards (30,50) the corner is (0,50), towards
    // (50,30) it is (50,0).
    if (std::abs(p.y() - s.y()) >= std::abs(p.x() - s.x()))
        return {s.x(), p.y()};
    return {p.x(), s.y()};
}

// How close, in screen pixels, a wire's end must come to a pin to end on
// it. Where the snap grid is finer than this on screen (low zoom), a click
// beside a pin would otherwise end the wire a grid step short of it.
constexpr int kPinCatchPixels = 6;

} // namespace

// Returns nothing when the grid is coarse enough or no component pin is in reach; callers then
// fall back on the snapped point.
std::optional<QPoint> TWireTool::PinNear(QPoint b) const
{
    // The catch distance in board units grows as the zoom shrinks: at 100 pixels per 254 units it
    // is 1524 / 100 = 15, at 50 it is 30. The lower bound of 1 keeps the division from failing on
    // zero.
    const int reach = kPinCatchPixels * 254 / std::max(1, m_editor.Viewport().PixelsPer254);
    // Within half a grid step the snap finds the pin by itself.
    if (reach <= board().Grid / 2)
        return std::nullopt;
    std::optional<QPoint> best;
    long long bestDistance = 0;
    // The widened rectangle only gathers candidates; the exact test is made below on the pins
    // themselves.
    for (TBauteil* o : board().ObjectsIn(TRect{b.x(), b.y(), b.x() + 1, b.y() + 1}.Inflated(reach + 200))) {
        auto* component = dynamic_cast<TIOBauteil*>(o);
        if (!component)
            continue;
        for (std::span<const TBauteilPin> pins : {std::as_const(*component).Inputs(),
                                                  std::as_const(*component).Outputs()})
            for (const TBauteilPin& pin : pins) {
                const long long dx = pin.X - b.x(), dy = pin.Y - b.y();
                // The reach is a square around the point, so with a reach of 15 a pin 15 units off
                // in both directions still counts.
                if (std::abs(dx) > reach || std::abs(dy) > reach)
                    continue;
                const long long distance = dx * dx + dy * dy;
                // Squared distances order the pins as well as true ones would. At equal distance
                // the pin found first stays.
                if (!best || distance < bestDistance) {
                    best = QPoint(pin.X, pin.Y);
                    bestDistance = distance;
                }
            }
    }
    return best;
}

TPlatine& TBoardTool::board() const
{
    return m_editor.Board();
}

// ================================================================ select

void TSelectTool::Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
{
    const QPoint b = m_editor.ScreenToBoard(pixel);
    if (button == Qt::LeftButton) {
        // A wire end: a wire starts there.
        if (m_editor.ConnectionAt(b)) {
            // The mode changes first, then the wire tool gets this same press, so one click on a
            // wire end already starts the wire.
            m_editor.SwitchMode(TBoardMode::Wire, true);
            m_editor.WireTool().Press(button, shift, pixel);
            return;
        }
        if (TBauteilPin* pin = m_editor.InvertSpotAt(b)) {
            // The press is not used up by the inversion: it goes on to the gesture below.
            pin->Inverted = !pin->Inverted;
            if (TSegment* stub = pin->Stub; stub && stub->Component)
                board().InvalidateObject(*stub->Component);
        }
        if (m_editor.Selecting().Press(button, shift, pixel))
            m_editor.ConfineCursor(true);
    } else if (button == Qt::RightButton) {
        // The gesture sees the press before the popup is requested, so the handler finds the
        // selection as the press left it.
        m_editor.Selecting().Press(button, shift, pixel);
        if (m_editor.OnPopupRequest)
            m_editor.OnPopupRequest(board());
    }
}

void TSelectTool::Move(Qt::KeyboardModifiers shift, QPoint pixel)
{
    const QPoint b = m_editor.ScreenToBoard(pixel);
    TBoardCursor shape = TBoardCursor::Default;
    if (m_editor.InvertSpotAt(b))
        shape = TBoardCursor::Invert;
    else if (m_editor.ConnectionAt(b))
        shape = TBoardCursor::Connect;
    if (shape != m_editor.CursorShape())
        m_editor.SetCursor(shape);
    m_editor.Selecting().Drag(shift, pixel);
    m_editor.ShowHintAt(pixel);
}

void TSelectTool::Release(Qt::MouseButton button, QPoint)
{
    m_editor.Selecting().Release(button);
}

// =============================================================== placing

void TPlacingTool::Press(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint)
{
    // Only the right button acts on the press; a left press is ignored because the objects are
    // placed on its release.
    if (button == Qt::RightButton)
        m_editor.Selecting().EndMove(button);
}

void TPlacingTool::Move(Qt::KeyboardModifiers shift, QPoint pixel)
{
    if (m_editor.CursorShape() != TBoardCursor::Hand)
        m_editor.SetCursor(TBoardCursor::Hand);
    m_editor.Selecting().Drag(shift, pixel);
}

void TPlacingTool::Release(Qt::MouseButton button, QPoint)
{
    m_editor.Selecting().Release(button);
}

// ================================================================== zoom

void TZoomTool::Press(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pixel)
{
    if (button == Qt::LeftButton) {
        // The band starts in board units, not pixels, and so does not depend on the zoom or scroll
        // position.
        m_editor.Aids().StartBand(m_editor.ScreenToBoard(pixel));
    } else if (button == Qt::RightButton) {
        m_editor.ZoomOutAt(pixel);
        // ZoomOutAt, unlike the other zoom operations, leaves the repaint to its caller.
        board().Repaint();
    }
}

void TZoomTool::Move(Qt::KeyboardModifiers shift, QPoint pixel)
{
    if (m_editor.Aids().BandActive())
        m_editor.Aids().MoveBand(m_editor.ScreenToBoard(pixel), shift);
}

void TZoomTool::Release(Qt::MouseButton button, QPoint pixel)
{
    if (button == Qt::LeftButton)
        m_editor.ZoomToRect(pixel);
}

// ================================================================== wire

void TWireTool::Press(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pixel)
{
    TEditorAids& aids = m_editor.Aids();
    const QPoint b = m_editor.ScreenToBoard(pixel);
    if (button == Qt::LeftButton) {
        if (!m_drawing) {
            m_drawing = true;
            board().SelectAll(false);
            // A pin in reach is taken exactly, even off the grid; otherwise the wire starts on the
            // grid.
            m_anchor = PinNear(b).value_or(m_editor.Snap(b));
            aids.SetLine(m_anchor, m_anchor);
            aids.ShowLine();
            m_editor.ConfineCursor(true);
            return;
        }
        // Both aids go before the board changes: drawing them a second time over altered pixels
        // would leave traces instead of erasing them.
        aids.HideCrosshair();
        aids.HideLine();
        QPoint c = m_editor.Snap(orthoCorner(m_anchor, b));
        // A click still close to the pin the wire starts from finds that same pin; it is not taken
        // as an end, and the plain segment is laid.
        if (const std::optional<QPoint> pin = PinNear(b); pin && *pin != m_anchor) {
            // The wire ends on the pin: straight when the pin lies on the
            // line being drawn, else with a short second leg.
            const QPoint corner = c.y() == m_anchor.y() ? QPoint(pin->x(), m_anchor.y())
                                                        : QPoint(m_anchor.x(), pin->y());
            // With the anchor at (0,0), a click at (98,3) and a pin at (103,4), the line runs
            // horizontally, the corner is (103,0) and two wires are laid: to the corner, then to
            // the pin. With the pin at (103,0) the corner is the pin and one wire is enough. A
            // corner on the anchor also leaves one wire.
            if (corner != m_anchor && corner != *pin)
                board().AddDrawnWire(m_anchor, corner);
            c = *pin;
            board().AddDrawnWire(corner != *pin ? corner : m_anchor, c);
        } else {
            board().AddDrawnWire(m_anchor, c);
        }
        // The next segment starts where this one ended. Drawing goes on even after a pin was
        // reached, until EndWire is called.
        m_anchor = c;
        aids.SetLine(c, c);
        aids.ShowCrosshair();
        return;
    }
    if (button != Qt::RightButton)
        return;
    // The first right click ends the wire but stays in wire mode; the next one returns to select
    // mode.
    if (m_drawing) {
        EndWire();
    } else {
        aids.HideCrosshair();
        m_editor.SwitchMode(TBoardMode::Select, true);
    }
}

void TWireTool::Move(Qt::KeyboardModifiers, QPoint pixel)
{
    TEditorAids& aids = m_editor.Aids();
    const QPoint b = m_editor.ScreenToBoard(pixel);
    if (m_editor.CursorShape() != TBoardCursor::None)
        m_editor.SetCursor(TBoardCursor::None);
    if (m_drawing) {
        // The line shown follows the grid only. A pin is looked for on the click, so the laid wire
        // can end slightly beside the line seen before.
        const QPoint end = m_editor.Snap(orthoCorner(m_anchor, b));
        if (aids.LineFrom() != m_anchor || aids.LineTo() != end) {
            // The old line has to be erased while its end points are still stored. An unchanged
            // line is left alone, which avoids flicker.
            aids.HideLine();
            aids.SetLine(m_anchor, end);
            aids.ShowLine();
        }
    }
    aids.ShowCrosshairAt(m_editor.Snap(b));
}

// Segments already laid stay on the board; only the line at the mouse is dropped, and the mouse
// and auto-scroll are released.
void TWireTool::EndWire()
{
    m_editor.Aids().HideLine();
    m_drawing = false;
    m_editor.ConfineCursor(false);
    m_editor.ArmAutoScroll(false);
    m_editor.Aids().HideCrosshair();
}

void TWireTool::Leave()
{
    if (m_drawing)
        EndWire();
    m_editor.Aids().HideCrosshair();
}

// ================================================================== text

void TTextTool::Press(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pixel)
{
    if (button == Qt::RightButton) {
        // The mode changes before the popup is requested, so the handler already finds the editor
        // in select mode.
        m_editor.SwitchMode(TBoardMode::Select, false);
        if (m_editor.OnPopupRequest)
            m_editor.OnPopupRequest(board());
        return;
    }
    if (button != Qt::LeftButton)
        return;
    auto label = std::make_unique<TText>();
    const QPoint at = m_editor.Snap(m_editor.ScreenToBoard(pixel));
    label->X = at.x();
    label->Y = at.y();
    // The board takes ownership and label is empty from here on, so the text is reached through
    // the returned reference.
    TText& text = board().Insert(std::move(label));
    board().SelectAll(false);
    board().SelectObject(&text, true);
    board().EditObjectProperties(text);
    // Each left click ends text mode, so one visit places one label.
    m_editor.SwitchMode(TBoardMode::Select, true);
}

// ========================================================= board surface

int TBoardSurface::ItemCount() const
{
    return m_editor.Board().ObjectCount();
}

bool TBoardSurface::ItemHit(int i, QPoint pixel) const
{
    const TBauteil* o = m_editor.Board().Object(i);
    // Stubs go with their component.
    return !isStub(o) && o->HitTest(pixel, m_editor.Viewport().Mapping());
}

// Relies on the near objects coming in list order, as each step waits for the next one of them.
// With the list A, B, C, D and B and D near, the result is 1, 3. When nothing is near, items is
// empty and the result is still true.
bool TBoardSurface::ItemsNear(QPoint pixel, std::vector<int>& items) const
{
    // Found through the board's index, in list order: their places in the
    // list in one walk.
    const TPlatine& board = m_editor.Board();
    const std::vector<TBauteil*> near = board.ObjectsAtPixel(pixel);
    items.clear();
    for (int i = 0; i < board.ObjectCount() && items.size() < near.size(); ++i)
        if (board.Object(i) == near[items.size()])
            items.push_back(i);
    return true;
}

bool TBoardSurface::ItemSelected(int i) const
{
    return m_editor.Board().Object(i)->GetSelected();
}

void TBoardSurface::SelectItem(int i, bool selected)
{
    TPlatine& board = m_editor.Board();
    board.SelectObject(board.Object(i), selected);
}

void TBoardSurface::SelectAll(bool selected)
{
    m_editor.Board().SelectAll(selected);
}

void TBoardSurface::SelectOnly(int i)
{
    TPlatine& board = m_editor.Board();
    board.SelectOnly(board.Object(i));
}

// Adds to the selection without clearing it first. An object need not lie wholly inside; bounds
// that intersect the rectangle are enough.
void TBoardSurface::SelectInRect(const TRect& rect)
{
    TPlatine& board = m_editor.Board();
    for (int i = 0; i < board.ObjectCount(); ++i) {
        TBauteil* o = board.Object(i);
        if (!isStub(o) && o->GetBounds().Intersects(rect))
            board.SelectObject(o, true);
    }
}

TRect TBoardSurface::SelectionBounds() const
{
    return m_editor.Board().SelectionBounds();
}

TRect TBoardSurface::Area() const
{
    const TPlatine& board = m_editor.Board();
    return {0, 0, board.BoardWidth, board.BoardHeight};
}

QPoint TBoardSurface::Snap(QPoint units) const
{
    return m_editor.Snap(units);
}

QPoint TBoardSurface::PixelToUnits(QPoint pixel) const
{
    return m_editor.ScreenToBoard(pixel);
}

QPoint TBoardSurface::UnitsToPixel(QPoint units) const
{
    return m_editor.BoardToScreen(units);
}

void TBoardSurface::BeginMove()
{
    m_editor.Board().CollectBandPoints();
}

void TBoardSurface::MoveSelectionBy(QPoint delta, bool first)
{
    m_editor.Board().MoveSelectionBy(delta, first);
}

void TBoardSurface::EndMove(bool moved, Qt::MouseButton button)
{
    TPlatine& board = m_editor.Board();
    // The rubber-band connections are settled before the selection is normalised or deleted, while
    // the moved objects are still there. The editor is told last, once the board is finished. A
    // button other than left or right neither normalises nor deletes.
    board.EndBandMove(moved);
    if (button == Qt::LeftButton)
        board.NormalizeSelection();
    else if (button == Qt::RightButton)
        board.DeleteSelected();
    m_editor.MoveEnded(button);
}

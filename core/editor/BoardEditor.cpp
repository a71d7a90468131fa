/*
 * Mouse events go to the tool of the current mode, while zooming and scrolling change one viewport
 * over the board. The view is optional: cursor shape, confinement and auto-scroll state are kept
 * here and handed over when a view is set. A zoom change is followed by scrollTo(), which fits the
 * scroll position to the new size, and usually by changed(), which informs the view and the
 * listener. An AidsHidden object spans such changes, because exclusive-or figures can be erased
 * only with the mapping they were drawn with. Placing is a temporary mode that MoveEnded() leaves
 * for the one before it.
 */
#include "core/editor/BoardEditor.h"

#include "core/editor/BoardTools.h"
#include "core/editor/EditorAids.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Makro.h"
#include "core/Schaltung.h"

#include <QTimer>

namespace {

constexpr double kZoomFactor = 1.4;
constexpr double kWheelFactor = 1.1;
// In pixels, measured inwards from each edge of the client area.
constexpr int kAutoScrollMargin = 20;
constexpr int kAutoScrollInterval = 20;  // ms

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// m_selecting is built from *m_surface and *m_aids, so both must be declared before it.
TBoardEditor::TBoardEditor(TPlatine& board)
    : m_board(board),
      m_aids(std::make_unique<TEditorAids>(*this)),
      m_surface(std::make_unique<TBoardSurface>(*this)),
      m_selecting(std::make_unique<TSelectGesture>(*m_surface, *m_aids))
{
    // The mode's number is the index, and tool() dereferences the entry unchecked: a new mode
    // needs its tool here before it can be set.
    m_tools[int(TBoardMode::Zoom)] = std::make_unique<TZoomTool>(*this);
    m_tools[int(TBoardMode::Select)] = std::make_unique<TSelectTool>(*this);
    m_tools[int(TBoardMode::Wire)] = std::make_unique<TWireTool>(*this);
    m_tools[int(TBoardMode::Placing)] = std::make_unique<TPlacingTool>(*this);
    m_tools[int(TBoardMode::Text)] = std::make_unique<TTextTool>(*this);
    setZoomValue(kDefaultZoom);
}

TBoardEditor::~TBoardEditor() = default;

TBoardTool& TBoardEditor::tool() const
{
    return *m_tools[int(m_mode)];
}

TWireTool& TBoardEditor::WireTool() const
{
    // The cast needs no check because the constructor puts a TWireTool into this slot.
    return static_cast<TWireTool&>(*m_tools[int(TBoardMode::Wire)]);
}

// Ends what is under way: a wire being drawn, or a placing, which ends as with the right button.
// Returns false when there was neither; an ordinary move in select mode is not touched.
bool TBoardEditor::LetGo()
{
    if (m_mode == TBoardMode::Wire && WireTool().Drawing()) {
        WireTool().EndWire();
        return true;
    }
    if (m_mode == TBoardMode::Placing) {
        m_selecting->EndMove(Qt::RightButton);
        return true;
    }
    return false;
}

void TBoardEditor::BoardDestroyed()
{
    // The timer goes first, since its tick works on the board.
    if (m_autoScrollTimer)
        m_autoScrollTimer->stop();
    if (m_view)
        m_view->BoardDestroyed();
    m_view = nullptr;
}

// =================================================================== view

void TBoardEditor::SetView(TBoardView* view)
{
    if (view == m_view)
        return;
    // Done while the old view is still set, as is the release of its cursor below.
    HideXorAids();
    if (m_view)
        m_view->ConfineCursor(false);
    m_view = view;
    if (m_autoScrollTimer)
        m_autoScrollTimer->stop();
    // The armed state outlasts a time without a view, so the timer is started again here for the
    // new one.
    if (m_view && m_autoScrollArmed)
        ArmAutoScroll(true);
    RestoreXorAids();
    if (m_view) {
        // The same position is passed through the limits again, because the new view may have
        // another client size.
        scrollTo(m_viewport.Scroll, false);
        m_view->GeometryChanged();
        m_view->SetCursorShape(m_cursor);
        if (m_confined)
            m_view->ConfineCursor(true);
    }
}

// Sets the zoom alone. Callers adjust the scroll position and inform the view themselves, so that
// they can do it once, after the last step.
void TBoardEditor::setZoomValue(double zoom)
{
    m_viewport.SetZoom(zoom, QSize(m_board.BoardWidth, m_board.BoardHeight));
}

void TBoardEditor::SetZoom(double zoom)
{
    AidsHidden hidden(*m_aids);
    setZoomValue(zoom);
    scrollTo(m_viewport.Scroll, false);
    if (m_view)
        m_view->GeometryChanged();
}

QSize TBoardEditor::ClientSize() const
{
    // Without a view a substitute size keeps zooming and centring computable.
    return m_view ? m_view->ClientSize() : HiddenClientSize;
}

void TBoardEditor::SetScroll(QPoint scroll)
{
    scrollTo(scroll, false);
}

// The position is limited to what the viewport allows, and the aids are hidden only if it really
// changes. With fire set, changed() runs even when the position stayed the same.
void TBoardEditor::scrollTo(QPoint scroll, bool fire)
{
    scroll = m_viewport.ClampedScroll(scroll, ClientSize());
    if (scroll != m_viewport.Scroll) {
        AidsHidden hidden(*m_aids);
        m_viewport.Scroll = scroll;
    }
    if (fire)
        changed();
}

void TBoardEditor::changed()
{
    if (m_view)
        m_view->GeometryChanged();
    if (OnChange)
        OnChange(m_board);
}

void TBoardEditor::centreOn(QPoint boardPoint)
{
    const QSize client = ClientSize();
    // Half the client area is taken off to get the top left corner: a point at pixel 1000 in a
    // client 800 wide asks for scroll 600. Near the board's edge the limits in scrollTo() can keep
    // the point off the centre.
    scrollTo(BoardToScreen(boardPoint) - QPoint(client.width() / 2, client.height() / 2), false);
}

void TBoardEditor::ZoomAll()
{
    AidsHidden hidden(*m_aids);
    const QSize client = ClientSize();
    // The smaller value lets both directions fit: a client of 800 x 600 and a board of 2000 x 1000
    // give 6 and 9, so 6 is taken.
    setZoomValue(std::min(client.width() * 15.0 / m_board.BoardWidth, client.height() * 15.0 / m_board.BoardHeight));
    scrollTo(QPoint(0, 0), false);
    m_board.Repaint();
    changed();
}

void TBoardEditor::ZoomToFit(bool selectedOnly)
{
    const TRect u = m_board.GetObjectsRect(selectedOnly);
    if (u.IsEmpty())
        return;
    AidsHidden hidden(*m_aids);
    const QSize client = ClientSize();
    // Pixels per board unit at the present zoom; w and h are thus the size of the objects on the
    // screen now, and the zoom is scaled by how much larger they may become.
    const double f = m_viewport.PixelsPer254 / 254.0;
    const double w = u.Width() * f;
    const double h = u.Height() * f;
    const double zoom = m_viewport.Zoom;
    // The 30 pixels leave a margin of 15 on each side. Objects of 400 x 100 pixels in a client of
    // 830 x 430 could grow 2 or 4 times, so the zoom doubles.
    setZoomValue(std::min((client.width() - 30) / w * zoom, (client.height() - 30) / h * zoom));
    // Only after the zoom is set, as centreOn() converts the point with the current zoom.
    centreOn(QPoint(u.Left + u.Width() / 2, u.Top + u.Height() / 2));
    m_board.Repaint();
    changed();
}

// Zooms by the factor and brings the board point under the pixel to the middle of the client area,
// as far as the scroll limits allow.
void TBoardEditor::zoomKeeping(QPoint pixel, double factor)
{
    AidsHidden hidden(*m_aids);
    // Taken before the zoom changes; afterwards the same pixel belongs to another board point.
    const QPoint b = ScreenToBoard(pixel);
    setZoomValue(m_viewport.Zoom * factor);
    const QSize client = ClientSize();
    // The board point in the middle at the new zoom and the old scroll position. Scrolling back by
    // its distance from b puts b there: with c at 140 and b at 100, the view moves left by 40
    // board units.
    const QPoint c = ScreenToBoard(QPoint(client.width() / 2, client.height() / 2) + m_viewport.Scroll);
    scrollTo(m_viewport.Scroll - BoardToScreen(c - b), false);
    changed();
}

void TBoardEditor::ZoomInAt(QPoint pixel)
{
    zoomKeeping(pixel, kZoomFactor);
}

void TBoardEditor::ZoomOutAt(QPoint pixel)
{
    zoomKeeping(pixel, 1.0 / kZoomFactor);
}

void TBoardEditor::ZoomToRect(QPoint pixel)
{
    if (!m_aids->BandActive())
        return;
    const TRect band = m_aids->FinishBand();
    const QRect r = m_viewport.BoardToScreen(band);
    // A band narrower or lower than 5 pixels counts as a click and zooms in one step; it would
    // otherwise give a huge factor.
    if (r.width() < 5 || r.height() < 5) {
        ZoomInAt(pixel);
        m_board.Repaint();
        return;
    }
    AidsHidden hidden(*m_aids);
    const QSize client = ClientSize();
    const double zoom = m_viewport.Zoom;
    // The band's size in pixels at the old zoom is compared with the client: 200 x 100 in 800 x
    // 600 gives 4 and 6, so the zoom grows 4 times and the whole band stays visible.
    setZoomValue(std::min(double(client.width()) / r.width() * zoom, double(client.height()) / r.height() * zoom));
    centreOn(QPoint(band.Left + band.Width() / 2, band.Top + band.Height() / 2));
    m_board.Repaint();
    changed();
}

void TBoardEditor::ZoomStep(bool in)
{
    const QSize client = ClientSize();
    std::optional<QPoint> cursor = m_view ? m_view->CursorPos() : std::nullopt;
    // Without a view or a cursor position the middle of the client area takes its place, which
    // keeps the picture centred.
    ZoomStep(in, cursor.value_or(m_viewport.Scroll + QPoint(client.width() / 2, client.height() / 2)));
}

void TBoardEditor::ZoomStep(bool in, QPoint cursorPixel)
{
    AidsHidden hidden(*m_aids);
    const QPoint b = ScreenToBoard(cursorPixel);
    setZoomValue(in ? m_viewport.Zoom * kWheelFactor : m_viewport.Zoom / kWheelFactor);
    centreOn(b);
    m_board.Repaint();
    changed();
    if (m_view)
        m_view->MoveCursor(BoardToScreen(b));
}

void TBoardEditor::HideXorAids()
{
    m_aids->Hide();
}

void TBoardEditor::RestoreXorAids()
{
    m_aids->Restore();
}

void TBoardEditor::HideCrosshair()
{
    m_aids->HideCrosshair();
}

// =================================================================== modes

QPoint TBoardEditor::Snap(QPoint p) const
{
    const int grid = m_board.Grid;
    // Dividing as double keeps the fraction for rounding: with a grid of 10, 27 gives 2.7, then 3,
    // then 30, where an integer division would end at 20.
    return {grid * roundEven(double(p.x()) / grid), grid * roundEven(double(p.y()) / grid)};
}

void TBoardEditor::SetCursor(TBoardCursor shape)
{
    // Remembered even without a view; SetView() passes it on.
    m_cursor = shape;
    if (m_view)
        m_view->SetCursorShape(shape);
}

// Confining also arms auto-scroll, but releasing does not disarm it: callers that want both ended
// call ArmAutoScroll(false) as well.
void TBoardEditor::ConfineCursor(bool confine)
{
    m_confined = confine;
    if (m_view)
        m_view->ConfineCursor(confine);
    if (confine)
        ArmAutoScroll(true);
}

// The timer runs only while auto-scroll is armed and there is a view. It is created at the first
// need; disarming also forgets the direction, so that a later arming does not scroll before the
// cursor is checked again.
void TBoardEditor::ArmAutoScroll(bool armed)
{
    m_autoScrollArmed = armed;
    if (!armed)
        m_autoScrollDirection = 0;
    if (armed && m_view) {
        if (!m_autoScrollTimer) {
            m_autoScrollTimer = std::make_unique<QTimer>();
            m_autoScrollTimer->setInterval(kAutoScrollInterval);
            QObject::connect(m_autoScrollTimer.get(), &QTimer::timeout, [this] { AutoScrollTick(); });
        }
        m_autoScrollTimer->start();
    } else if (m_autoScrollTimer) {
        m_autoScrollTimer->stop();
    }
}

void TBoardEditor::SetMode(TBoardMode mode)
{
    // Before m_mode changes, because tool() picks the tool by it. Setting the current mode again
    // neither leaves the tool nor ends the band, but sets the cursor anew.
    if (mode != m_mode)
        tool().Leave();
    if (m_aids->BandActive() && mode != m_mode)
        m_aids->FinishBand();
    m_mode = mode;
    switch (mode) {
    case TBoardMode::Zoom: SetCursor(TBoardCursor::Zoom); break;
    case TBoardMode::Select: SetCursor(TBoardCursor::Default); break;
    case TBoardMode::Wire: SetCursor(TBoardCursor::None); break;
    case TBoardMode::Placing: SetCursor(TBoardCursor::Hand); break;
    case TBoardMode::Text: SetCursor(TBoardCursor::Text); break;
    }
}

void TBoardEditor::SwitchMode(TBoardMode mode, bool fire)
{
    SetMode(mode);
    if (fire && OnModeChange)
        OnModeChange(m_board);
}

// ================================================================== mouse

namespace {

// Connection points are found within 10 board units of a stub, whose
// bounds lie within this distance of the point ...
constexpr int kSpotReach = 24;
// ... and inversion spots within 10 units of the body edge, which the stub
// of the pin (at the pin's far end) lies well within this distance of.
constexpr int kInvertReach = 200;

TRect around(QPoint p, int d)
{
    return {p.x() - d, p.y() - d, p.x() + d, p.y() + d};
}

} // namespace

TSegment* TBoardEditor::ConnectionAt(QPoint boardPoint) const
{
    // The area search only narrows the candidates; HitWireEnd() decides, and the first segment it
    // accepts is returned.
    for (TBauteil* o : m_board.ObjectsIn(around(boardPoint, kSpotReach)))
        if (auto* s = dynamic_cast<TSegment*>(o); s && s->HitWireEnd(boardPoint))
            return s;
    return nullptr;
}

TBauteilPin* TBoardEditor::InvertSpotAt(QPoint boardPoint) const
{
    for (TBauteil* o : m_board.ObjectsIn(around(boardPoint, kInvertReach)))
        if (TBauteilPin* pin = o->HitInvertMark(boardPoint))
            return pin;
    return nullptr;
}

void TBoardEditor::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
{
    // DblClick() sets this flag when it opens something; exactly one press is then dropped,
    // whichever button it comes from.
    if (m_suppressMouseDown) {
        m_suppressMouseDown = false;
        return;
    }
    // A right press ends an open band before the tool sees the press.
    if (button == Qt::RightButton && m_aids->BandActive())
        m_aids->FinishBand();
    tool().Press(button, shift, pixel);
}

void TBoardEditor::MouseMove(Qt::KeyboardModifiers shift, QPoint pixel)
{
    tool().Move(shift, pixel);
    // After the tool, since near an edge this hides the crosshair and the line, which the tool may
    // just have drawn.
    CheckAutoScroll();
}

void TBoardEditor::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, QPoint pixel)
{
    tool().Release(button, pixel);
    if (m_board.OnAktTools)
        m_board.OnAktTools(m_board);
}

// The Run functions go to the zoom tool whatever the current mode is, and do not look at
// m_suppressMouseDown.
void TBoardEditor::RunMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
{
    if (button == Qt::RightButton && m_aids->BandActive())
        m_aids->FinishBand();
    m_tools[int(TBoardMode::Zoom)]->Press(button, shift, pixel);
}

void TBoardEditor::RunMouseMove(Qt::KeyboardModifiers shift, QPoint pixel)
{
    m_tools[int(TBoardMode::Zoom)]->Move(shift, pixel);
}

void TBoardEditor::RunMouseUp(Qt::MouseButton button, QPoint pixel)
{
    m_tools[int(TBoardMode::Zoom)]->Release(button, pixel);
}

void TBoardEditor::MoveEnded(Qt::MouseButton button)
{
    if (m_mode == TBoardMode::Placing) {
        // Set directly, as in EnterPlacingMode(), so neither the Leave() of a tool nor the band
        // handling of SetMode() runs.
        m_mode = PreviousMode;
        SetCursor(m_savedCursor);
        m_board.UpdateNow();
        if (ConfigureAfterPlacing && button == Qt::LeftButton) {
            // The cursor must be free before the settings open, or it could not leave the board to
            // reach them.
            ConfineCursor(false);
            // The placed component is the selected object whose settings
            // EditSelection opens (its pin stubs follow it in the list).
            TIOBauteil* placed = nullptr;
            for (const auto& o : m_board.Objects())
                if (o->GetSelected() && o->HasDialog) {
                    // The first selected object with a dialog decides; if it is no TIOBauteil,
                    // placed stays null and nothing opens.
                    placed = dynamic_cast<TIOBauteil*>(o.get());
                    break;
                }
            if (placed && placed->EditAfterPlacing())
                m_board.EditSelection();
        }
    }
    ArmAutoScroll(false);
    // Cleared only here, after the branch above has read it, so that it holds for one placing.
    ConfigureAfterPlacing = false;
    ConfineCursor(false);
}

void TBoardEditor::DblClick()
{
    // A macro opens its inner board when its owner shows boards as pages.
    if (auto* macro = dynamic_cast<TMakro*>(m_board.SelectedObject());
        macro && m_mode == TBoardMode::Select && macro->OnShowBoard) {
        // Set before the call, so that it already holds if a press arrives while the call is
        // running.
        m_suppressMouseDown = true;
        macro->OnShowBoard(*macro);
        return;
    }
    if (m_mode == TBoardMode::Select && m_board.CanEditSelection()) {
        m_suppressMouseDown = true;
        m_board.EditSelection();
    }
}

bool TBoardEditor::Dragging() const
{
    return m_selecting->Moving() || WireTool().Drawing();
}

QPoint TBoardEditor::Anchor() const
{
    return m_mode == TBoardMode::Wire ? WireTool().Anchor() : m_selecting->Anchor();
}

bool TBoardEditor::RubberBandActive() const
{
    return m_aids->BandActive();
}

QPoint TBoardEditor::TempLineStart() const
{
    return m_aids->LineFrom();
}

QPoint TBoardEditor::TempLineEnd() const
{
    return m_aids->LineTo();
}

void TBoardEditor::CheckAutoScroll()
{
    if (!m_view)
        return;
    const std::optional<QPoint> cursor = m_view->CursorPos();
    if (!cursor)
        return;
    // The cursor position counts from the board's origin, not from the window, so the rectangle
    // starts at the scroll position.
    const QRect client(m_viewport.Scroll, ClientSize());
    // Later tests override earlier ones, so in a corner up or down wins over left or right. With
    // scroll 100 and a width of 400 the right edge is 499, and the cursor scrolls right from 480
    // on.
    int direction = 0;
    if (cursor->x() > client.right() - kAutoScrollMargin)
        direction = 4;
    if (cursor->x() < client.left() + kAutoScrollMargin)
        direction = 3;
    if (cursor->y() > client.bottom() - kAutoScrollMargin)
        direction = 2;
    if (cursor->y() < client.top() + kAutoScrollMargin)
        direction = 1;
    m_autoScrollDirection = direction;
    if (direction != 0) {
        m_aids->HideCrosshair();
        m_aids->HideLine();
    }
}

void TBoardEditor::AutoScrollTick()
{
    // The direction stays as CheckAutoScroll() last set it, so scrolling goes on while the mouse
    // rests near an edge.
    if (!m_autoScrollArmed || m_autoScrollDirection == 0)
        return;
    // The step grows with the zoom: at 10 it is 20 pixels per tick.
    const int step = roundEven(m_viewport.Zoom * 2);
    QPoint to = m_viewport.Scroll;
    switch (m_autoScrollDirection) {
    case 1: to.ry() -= step; break;
    case 2: to.ry() += step; break;
    case 3: to.rx() -= step; break;
    case 4: to.rx() += step; break;
    default: break;
    }
    m_aids->HideLine();
    const QPoint before = m_viewport.Scroll;
    scrollTo(to, false);
    // At the end of the board the limits hold the position, and no change is reported at every
    // tick.
    if (m_viewport.Scroll != before)
        changed();
    m_board.UpdateNow();
}

void TBoardEditor::ShowHintAt(QPoint pixel)
{
    QString hint;
    if (ComponentHintsOn) {
        const QTransform mapping = m_viewport.Mapping();
        for (TBauteil* o : m_board.ObjectsAtPixel(pixel)) {
            // The first object hit decides, even if its own hint is empty.
            if (o->HitTest(pixel, mapping)) {
                hint = o->GetHint();
                break;
            }
        }
    }
    // Also called with an empty text when hints are off or nothing is hit, so that the receiver
    // can clear an earlier one.
    if (OnShowHint)
        OnShowHint(m_board, hint);
}

// ------------------------------------------------------------- placing

void TBoardEditor::EnterPlacingMode()
{
    PreviousMode = m_mode;
    m_savedCursor = m_cursor;
    m_mode = TBoardMode::Placing;
    SetCursor(TBoardCursor::Hand);
    // The old selection must go, since BeginPlacingDrag() drags whatever is selected.
    m_board.SelectAll(false);
}

void TBoardEditor::BeginPlacingDrag()
{
    const TRect u = m_board.GetObjectsRect(true);
    // The move is anchored at the centre of the selected objects, and the cursor then goes to the
    // middle of the client area.
    m_selecting->BeginMove(BoardToScreen(QPoint(u.Left + u.Width() / 2, u.Top + u.Height() / 2)));
    ConfineCursor(true);
    // Must follow ConfineCursor(true), which arms auto-scroll: when the settings are to open after
    // placing, it is switched off again here.
    ArmAutoScroll(!ConfigureAfterPlacing);
    const QSize client = ClientSize();
    if (m_view)
        m_view->MoveCursor(m_viewport.Scroll + QPoint(client.width() / 2, client.height() / 2));
    // Selected again: the design selects their elements too.
    std::vector<TBauteil*> placed;
    // Collected first, because the second loop changes the very selection this one reads.
    for (const auto& o : m_board.Objects())
        if (o->GetSelected())
            placed.push_back(o.get());
    for (TBauteil* o : placed) {
        m_board.SelectObject(o, false);
        m_board.SelectObject(o, true);
    }
}

#include "core/ui/PlatineView.h"

#include "core/Schaltung.h"
#include "core/ui/Cursors.h"
#include "core/ui/DevicePixels.h"
#include "core/ui/ScrollBoxEx.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Beyond this many rectangles the region to paint becomes one rectangle.
constexpr int kMaxDirtyRects = 24;

} // namespace

TPlatineView::TPlatineView(TScrollBoxEx* scrollBox) : m_box(scrollBox)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_box->setWidgetResizable(false);
    m_box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_box->setWidget(this);
    m_viewport = m_box->viewport();
    m_viewport->installEventFilter(this);
    connect(m_box->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TPlatineView::onScrolled);
    connect(m_box->verticalScrollBar(), &QScrollBar::valueChanged, this, &TPlatineView::onScrolled);
    resize(100, 100);
    resizeOverlay();
}

TPlatineView::~TPlatineView()
{
    if (m_board)
        m_board->Editor().SetView(nullptr);
}

void TPlatineView::SetBoard(TPlatine* board)
{
    if (board == m_board)
        return;
    if (m_board)
        m_board->Editor().SetView(nullptr);
    m_board = board;
    m_scale = 0;
    if (m_board)
        m_board->Editor().SetView(this);  // calls GeometryChanged
    update();
}

// ------------------------------------------------------------ geometry

QSize TPlatineView::ClientSize() const
{
    return m_viewport ? m_viewport->size() : size();
}

QRect TPlatineView::VisibleArea() const
{
    const QPoint origin(m_box->horizontalScrollBar()->value(), m_box->verticalScrollBar()->value());
    return QRect(origin, ClientSize()) & rect();
}

bool TPlatineView::IsShowing() const
{
    return isVisible();
}

void TPlatineView::GeometryChanged()
{
    if (!m_board)
        return;
    const QSize size = m_board->Editor().Viewport().PaintBox;
    const QPoint scroll = m_board->Editor().Viewport().Scroll;
    const QSize client = ClientSize();
    m_syncing = true;
    if (size != this->size())
        resize(size);
    QScrollBar* h = m_box->horizontalScrollBar();
    QScrollBar* v = m_box->verticalScrollBar();
    h->setRange(0, std::max(0, size.width() - client.width()));
    v->setRange(0, std::max(0, size.height() - client.height()));
    h->setValue(scroll.x());
    v->setValue(scroll.y());
    m_syncing = false;
    // The bars hold what they can; the board keeps the same.
    if (QPoint(h->value(), v->value()) != scroll)
        m_board->Editor().SetScroll(QPoint(h->value(), v->value()));
    if (m_board->Editor().Viewport().PixelsPer254 != m_scale) {
        m_scale = m_board->Editor().Viewport().PixelsPer254;
        m_dirty = QRegion(VisibleArea());
        update();
    }
}

void TPlatineView::onScrolled()
{
    if (m_syncing || !m_board)
        return;
    m_board->Editor().SetScroll(QPoint(m_box->horizontalScrollBar()->value(), m_box->verticalScrollBar()->value()));
    // The aids were drawn again for the new position.
    update(VisibleArea());
}

bool TPlatineView::eventFilter(QObject* watched, QEvent* event)
{
    // (While the scroll box is destroyed it is no scroll area any more.)
    if (watched == m_viewport && event->type() == QEvent::Resize && qobject_cast<QAbstractScrollArea*>(m_box)) {
        resizeOverlay();
        if (m_board)
            GeometryChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void TPlatineView::resizeOverlay()
{
    const QSize size = ClientSize().expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    if (LogicalSize(m_overlay) == size && m_overlay.devicePixelRatio() == ratio)
        return;
    if (m_board)
        m_board->Editor().HideXorAids();
    m_overlay = DeviceImage(size, ratio, QImage::Format_RGB32);
    m_overlay.fill(Qt::black);
    if (m_board)
        m_board->Editor().RestoreXorAids();
}

// ----------------------------------------------------------- repainting

void TPlatineView::addDirty(const QRect& pixels)
{
    // Only the visible part is kept; what comes into view later is painted
    // then anyway.
    const QRect r = pixels & VisibleArea();
    if (r.isEmpty())
        return;
    m_dirty += r;
    if (m_dirty.rectCount() > kMaxDirtyRects)
        m_dirty = QRegion(m_dirty.boundingRect());
}

void TPlatineView::InvalidateBoard(const TRect& boardRect)
{
    if (!m_board)
        return;
    // Two pixels more for anti-aliased edges.
    const QRect r = m_board->Editor().Viewport().BoardToScreen(boardRect).adjusted(-2, -2, 2, 2) & VisibleArea();
    if (r.isEmpty())
        return;
    addDirty(r);
    update(r);
}

void TPlatineView::RepaintAll()
{
    m_dirty = QRegion(VisibleArea());
    update(VisibleArea());
}

void TPlatineView::UpdateNow()
{
    if (!isVisible())
        return;
    const QRect r = (m_dirty & VisibleArea()).boundingRect();
    if (!r.isEmpty())
        repaint(r);
}

void TPlatineView::OverlayChanged(const QRect& paintBoxPixels)
{
    const QRect r = paintBoxPixels & VisibleArea();
    if (!r.isEmpty())
        update(r);
}

void TPlatineView::BoardDestroyed()
{
    m_board = nullptr;
    m_dirty = QRegion();
    update();
}

void TPlatineView::prepareBuffer(const QRect& visible)
{
    // The buffer holds the screen's pixels, so the board is drawn as sharp
    // as on a screen at the scale factor 1.
    const qreal ratio = devicePixelRatioF();
    const QPoint shift = visible.topLeft() - m_bufferOrigin;
    const QPointF deviceShift = QPointF(shift) * ratio;
    const bool whole = deviceShift == QPointF(deviceShift.toPoint());
    if (LogicalSize(m_buffer) != visible.size() || m_buffer.devicePixelRatio() != ratio || !whole) {
        m_buffer = DeviceImage(visible.size(), ratio, QImage::Format_RGB32);
        m_buffer.fill(palette().color(QPalette::Base));
        m_bufferOrigin = visible.topLeft();
        m_dirty = QRegion(visible);
        return;
    }
    if (shift.isNull())
        return;
    // Scrolled: keep what is still visible, paint what came into view.
    const QRect before(m_bufferOrigin, visible.size());
    m_buffer = m_buffer.copy(QRect(deviceShift.toPoint(), m_buffer.size()));
    m_bufferOrigin = visible.topLeft();
    m_dirty += QRegion(visible).subtracted(QRegion(before));
}

void TPlatineView::renderDirty(const QRect& visible)
{
    const QRegion todo = m_dirty & visible;
    if (todo.isEmpty() || m_board->PaintingSuppressed)
        return;
    QPainter p(&m_buffer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-m_bufferOrigin);
    for (const QRect& r : todo) {
        p.save();
        p.setClipRect(r);
        m_board->Paint(p, r);
        p.restore();
        m_paintedPixels += qint64(r.width()) * r.height();
    }
    // The buffer is the visible part: nothing else is kept.
    m_dirty = QRegion();
}

void TPlatineView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!m_board) {
        p.fillRect(event->rect(), palette().color(QPalette::Window));
        return;
    }
    const QRect visible = VisibleArea();
    if (visible.isEmpty())
        return;
    // (The screen may have changed the device pixel ratio.)
    resizeOverlay();
    prepareBuffer(visible);
    renderDirty(visible);
    const QRegion shown = event->region() & visible;
    for (const QRect& r : shown)
        DrawPart(p, r.topLeft(), m_buffer, r.translated(-m_bufferOrigin));
    // The aids: the overlay's (0, 0) is the board's scroll position.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QPoint overlayOrigin = m_board->Editor().Viewport().Scroll;
    for (const QRect& r : shown) {
        const QRect source = r.translated(-overlayOrigin) & QRect(QPoint(), LogicalSize(m_overlay));
        if (!source.isEmpty())
            DrawPart(p, source.topLeft() + overlayOrigin, m_overlay, source);
    }
}

// ---------------------------------------------------------------- mouse

QPoint TPlatineView::confined(QPoint pixel)
{
    if (!m_confined)
        return pixel;
    const QRect area = VisibleArea();
    if (area.isEmpty())
        return pixel;
    const QPoint inside(std::clamp(pixel.x(), area.left(), area.right()), std::clamp(pixel.y(), area.top(), area.bottom()));
    if (inside != pixel) {
        QCursor::setPos(mapToGlobal(inside));
        m_lastGlobal = QPointF(mapToGlobal(inside));
    }
    return inside;
}

bool TPlatineView::pressOffBoard(const QMouseEvent& event) const
{
    // While the view holds the mouse (a component hangs at it, a wire is
    // drawn) it receives every click, also one on another window of the
    // program over the board or beside it: that click is not the board's.
    // (The cursor itself is kept on the board, see confined.)
    if (!m_confined)
        return false;
    const QWindow* top = QGuiApplication::topLevelAt(event.globalPosition().toPoint());
    return top && top != window()->windowHandle();
}

void TPlatineView::mousePressEvent(QMouseEvent* event)
{
    if (pressOffBoard(*event)) {
        m_pressedOffBoard |= event->button();
        return;
    }
    m_lastGlobal = event->globalPosition();
    if (m_board)
        m_board->Editor().MouseDown(event->button(), event->modifiers(), confined(event->position().toPoint()));
}

void TPlatineView::mouseMoveEvent(QMouseEvent* event)
{
    m_lastGlobal = event->globalPosition();
    if (m_board)
        m_board->Editor().MouseMove(event->modifiers(), confined(event->position().toPoint()));
}

void TPlatineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedOffBoard.testFlag(event->button())) {
        m_pressedOffBoard &= ~Qt::MouseButtons(event->button());
        return;
    }
    m_lastGlobal = event->globalPosition();
    if (m_board)
        m_board->Editor().MouseUp(event->button(), event->modifiers(), confined(event->position().toPoint()));
}

void TPlatineView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_board)
        return;
    if (pressOffBoard(*event)) {
        m_pressedOffBoard |= event->button();
        return;
    }
    // The board expects the double click and then the second press. Both
    // go to the board that was clicked, also when the double click showed
    // another board in its place (a macro's inside): that board takes the
    // press it waits for, and the board now shown gets none.
    TPlatine* const clicked = m_board;
    clicked->Editor().DblClick();
    if (m_board)
        clicked->Editor().MouseDown(event->button(), event->modifiers(), confined(event->position().toPoint()));
}

void TPlatineView::wheelEvent(QWheelEvent* event)
{
    m_lastGlobal = event->globalPosition();
    event->accept();
    if (!m_board || event->angleDelta().y() == 0)
        return;
    const TBoardMode mode = m_board->Editor().Mode();
    if (mode == TBoardMode::Wire || mode == TBoardMode::Placing || mode == TBoardMode::Text)
        return;
    m_board->Editor().ZoomStep(event->angleDelta().y() > 0, event->position().toPoint());
}

void TPlatineView::leaveEvent(QEvent* event)
{
    if (m_board && !m_confined)
        m_board->Editor().HideCrosshair();
    QWidget::leaveEvent(event);
}

void TPlatineView::hideEvent(QHideEvent* event)
{
    if (m_confined)
        releaseMouse();
    QWidget::hideEvent(event);
}

// --------------------------------------------------------------- cursor

void TPlatineView::SetCursorShape(TBoardCursor shape)
{
    switch (shape) {
    case TBoardCursor::Default: unsetCursor(); break;
    case TBoardCursor::Connect: setCursor(ScreenCursor(crAnschluss)); break;
    case TBoardCursor::Invert: setCursor(ScreenCursor(crInvert)); break;
    case TBoardCursor::Hand: setCursor(ScreenCursor(crHand)); break;
    case TBoardCursor::Zoom: setCursor(ScreenCursor(crLupe)); break;
    case TBoardCursor::Text: setCursor(ScreenCursor(crText)); break;
    case TBoardCursor::None: setCursor(Qt::BlankCursor); break;
    }
}

void TPlatineView::ConfineCursor(bool confine)
{
    if (confine == m_confined)
        return;
    m_confined = confine;
    // The view takes every mouse movement, also beyond its visible part,
    // and keeps the cursor inside it.
    if (confine && isVisible())
        grabMouse();
    else if (!confine)
        releaseMouse();
}

void TPlatineView::MoveCursor(QPoint paintBoxPixel)
{
    m_lastGlobal = QPointF(mapToGlobal(paintBoxPixel));
    QCursor::setPos(mapToGlobal(paintBoxPixel));
}

std::optional<QPoint> TPlatineView::CursorPos() const
{
    // Where the last mouse event found it, in the view's present place.
    if (!m_lastGlobal)
        return std::nullopt;
    return mapFromGlobal(*m_lastGlobal).toPoint();
}

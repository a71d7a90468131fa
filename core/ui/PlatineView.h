#pragma once
// TPlatineView: the widget that shows a board (TPlatine) inside the board
// scroll box. It is the board's paint box: as large as the board's paint box
// (up to 25196 pixels at the highest zoom), placed in the scroll box, so its
// own coordinates are the board's paint-box pixels. One view serves the
// boards the main window shows in turn (SetBoard); the boards keep their
// zoom and scroll position.
//
// Painting: the visible part is kept in a back buffer. A board change
// repaints only the objects in the invalidated rectangles, and only within
// the visible part; scrolling moves the buffer and paints the newly shown
// strips; the exclusive-or aids live in an overlay combined by
// exclusive-or when the buffer is shown, so they never cost a repaint of
// the board.
//
// Mouse input becomes the mouse operations of the board's editor
// (TBoardEditor); the wheel zooms (except while a wire, a placement or a
// text label is being made).

#include "core/BoardView.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

class TPlatine;
class TScrollBoxEx;

class TPlatineView : public QWidget, public TBoardView {
    Q_OBJECT
public:
    // Puts itself into the scroll box (which then owns it).
    explicit TPlatineView(TScrollBoxEx* scrollBox);
    ~TPlatineView() override;

    // The board to show; none shows nothing. The view does not own it.
    void SetBoard(TPlatine* board);
    TPlatine* Board() const { return m_board; }
    TScrollBoxEx* ScrollBox() const { return m_box; }

    // TBoardView
    void InvalidateBoard(const TRect& boardRect) override;
    void RepaintAll() override;
    void UpdateNow() override;
    void GeometryChanged() override;
    QImage* OverlayCanvas() override { return &m_overlay; }
    void OverlayChanged(const QRect& paintBoxPixels) override;
    void SetCursorShape(TBoardCursor shape) override;
    void ConfineCursor(bool confine) override;
    void MoveCursor(QPoint paintBoxPixel) override;
    std::optional<QPoint> CursorPos() const override;
    QSize ClientSize() const override;
    bool IsShowing() const override;
    void BoardDestroyed() override;

    // The visible part of the paint box.
    QRect VisibleArea() const;
    // Board objects painted into the back buffer since the view was made
    // (for tests and measurements).
    qint64 PaintedAreaPixels() const { return m_paintedPixels; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScrolled();
    void addDirty(const QRect& pixels);
    void prepareBuffer(const QRect& visible);
    void renderDirty(const QRect& visible);
    void resizeOverlay();
    QPoint confined(QPoint pixel);
    // A press on another window of the program while the view holds the
    // mouse.
    bool pressOffBoard(const QMouseEvent& event) const;

    TScrollBoxEx* m_box;
    QPointer<QWidget> m_viewport;
    TPlatine* m_board = nullptr;
    QImage m_buffer;       // the visible part of the board, without the aids
    QPoint m_bufferOrigin; // paint-box pixel of the buffer's (0, 0)
    QRegion m_dirty;       // paint-box pixels of the buffer to paint again
    QImage m_overlay;      // the exclusive-or aids
    int m_scale = 0;       // the board's pixels per 254 units when last painted
    bool m_syncing = false;
    bool m_confined = false;
    // The buttons whose press went elsewhere than the board: their release
    // is not the board's either.
    Qt::MouseButtons m_pressedOffBoard;
    qint64 m_paintedPixels = 0;
    std::optional<QPointF> m_lastGlobal;  // the mouse at the last event
};

#pragma once
// Helpers for board tests: a view that records what the board asks of it
// (with a real overlay canvas for the exclusive-or aids), and a driver that
// puts components on a board and plays mouse sequences in the board's
// pixels, given in board units.

#include "core/BoardView.h"
#include "core/Schaltung.h"
#include "core/Segment.h"

#include <QImage>

#include <memory>
#include <vector>

class TestBoardView : public TBoardView {
public:
    explicit TestBoardView(QSize client = QSize(800, 600));

    void InvalidateBoard(const TRect& boardRect) override { Invalidated.push_back(boardRect); }
    void RepaintAll() override { ++Repaints; }
    void UpdateNow() override { ++Updates; }
    void GeometryChanged() override { ++GeometryChanges; }
    QImage* OverlayCanvas() override { return &Overlay; }
    void OverlayChanged(const QRect& pixels) override { OverlayRects.push_back(pixels); }
    void SetCursorShape(TBoardCursor shape) override { Cursor = shape; }
    void ConfineCursor(bool confine) override { Confined = confine; }
    void MoveCursor(QPoint pixel) override { Mouse = pixel; }
    std::optional<QPoint> CursorPos() const override { return Mouse; }
    QSize ClientSize() const override { return Client; }
    bool IsShowing() const override { return true; }
    void BoardDestroyed() override { Destroyed = true; }

    // Pixels of the overlay that are not black (what the aids left drawn).
    int OverlayInk() const;

    QSize Client;
    QImage Overlay;
    std::vector<TRect> Invalidated;
    std::vector<QRect> OverlayRects;
    int Repaints = 0;
    int Updates = 0;
    int GeometryChanges = 0;
    TBoardCursor Cursor = TBoardCursor::Default;
    bool Confined = false;
    bool Destroyed = false;
    // The mouse cursor (paint-box pixels).
    std::optional<QPoint> Mouse;
};

class BoardDriver {
public:
    explicit BoardDriver(TPlatine& board) : m_board(board) {}

    // A component at (x, y), its pins laid out, taken onto the board.
    template <class T, class... Args>
    T& Place(int x, int y, Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->X = x;
        c->Y = y;
        c->LayoutPins();
        return m_board.Insert(std::move(c));
    }

    // The pixel that shows a board point.
    QPoint Px(QPoint board) const { return m_board.BoardToScreen(board); }

    void Down(QPoint board, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void Move(QPoint board, Qt::KeyboardModifiers mods = {});
    void Up(QPoint board, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void Click(QPoint board, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    // Left button down at `from`, moves through `path`, up at its end.
    void Drag(QPoint from, const std::vector<QPoint>& path, Qt::KeyboardModifiers mods = {});

    // The ordinary segments (no stubs) in list order.
    std::vector<TSegment*> Wires() const;
    // The ordinary segments as "x1,y1-x2,y2" texts, sorted, with "*" after
    // an end that carries a junction mark.
    std::vector<std::string> WireTexts() const;
    std::vector<TSegment*> Stubs() const;

private:
    TPlatine& m_board;
};

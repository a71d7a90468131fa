#pragma once
// The mouse-mode tools of the board editor, one small object per mode, and
// the board as a surface for the select / move / rubber-band gestures.
//
// The editor sends every press, move and release to the tool of its present
// mode; what all modes share (a rubber band ends on a right press, the
// cursor is kept in the view, auto-scroll, OnAktTools after a release)
// stays in the editor.

#include "core/editor/Gestures.h"

#include <QPoint>
#include <Qt>

#include <optional>

class TBoardEditor;
class TPlatine;

class TBoardTool {
public:
    explicit TBoardTool(TBoardEditor& editor) : m_editor(editor) {}
    virtual ~TBoardTool() = default;
    TBoardTool(const TBoardTool&) = delete;
    TBoardTool& operator=(const TBoardTool&) = delete;

    virtual void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel) = 0;
    virtual void Move(Qt::KeyboardModifiers, QPoint) {}
    virtual void Release(Qt::MouseButton, QPoint) {}
    // The editor leaves this tool's mode.
    virtual void Leave() {}

protected:
    TBoardEditor& m_editor;
    TPlatine& board() const;
};

// Select mode: picking, moving, rubber-band selection; a press on a wire
// end starts a wire, a press on a pin's inversion spot inverts the pin; the
// right button asks for the popup menu.
class TSelectTool : public TBoardTool {
public:
    using TBoardTool::TBoardTool;
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Move(Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Release(Qt::MouseButton button, QPoint pixel) override;
};

// Placing pasted objects: they hang at the mouse until a left release
// places or a right press deletes them.
class TPlacingTool : public TBoardTool {
public:
    using TBoardTool::TBoardTool;
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Move(Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Release(Qt::MouseButton button, QPoint pixel) override;
};

// Zoom mode: a left drag zooms to its rubber band, a right press zooms out.
class TZoomTool : public TBoardTool {
public:
    using TBoardTool::TBoardTool;
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Move(Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Release(Qt::MouseButton button, QPoint pixel) override;
};

// Wire mode: the first left click starts a wire on the grid, every further
// one lays the segment (horizontal or vertical) up to the corner the mouse
// chose; a right click ends the wire, or without one goes back to select
// mode. The crosshair follows the mouse on the grid.
class TWireTool : public TBoardTool {
public:
    using TBoardTool::TBoardTool;
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Move(Qt::KeyboardModifiers shift, QPoint pixel) override;
    void Leave() override;

    bool Drawing() const { return m_drawing; }
    // The start of the next segment (board units).
    QPoint Anchor() const { return m_anchor; }
    void EndWire();
    // The end of the pin nearest to a board point when the screen shows it
    // within a few pixels and the snap grid alone would miss it.
    std::optional<QPoint> PinNear(QPoint board) const;

private:
    bool m_drawing = false;
    QPoint m_anchor;
};

// Text mode: a left click puts a text label on the grid and opens its
// properties; a right click goes back to select mode.
class TTextTool : public TBoardTool {
public:
    using TBoardTool::TBoardTool;
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel) override;
};

// The board's objects as a selection surface: stubs are never picked (they
// go with their component), the selection stays on the board, a move
// detaches the selection from the wires it leaves and keeps rubber-band
// connections that are laid as wires when it ends.
class TBoardSurface : public TSelectionSurface {
public:
    explicit TBoardSurface(TBoardEditor& editor) : m_editor(editor) {}

    int ItemCount() const override;
    bool ItemHit(int i, QPoint pixel) const override;
    bool ItemsNear(QPoint pixel, std::vector<int>& items) const override;
    bool ItemSelected(int i) const override;
    void SelectItem(int i, bool selected) override;
    void SelectAll(bool selected) override;
    void SelectOnly(int i) override;
    void SelectInRect(const TRect& rect) override;
    TRect SelectionBounds() const override;
    TRect Area() const override;
    QPoint Snap(QPoint units) const override;
    QPoint PixelToUnits(QPoint pixel) const override;
    QPoint UnitsToPixel(QPoint units) const override;
    void BeginMove() override;
    void MoveSelectionBy(QPoint delta, bool first) override;
    void EndMove(bool moved, Qt::MouseButton button) override;

private:
    TBoardEditor& m_editor;
};

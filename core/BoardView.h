#pragma once
// What a board (TPlatine) and its editor (TBoardEditor) ask of the widget
// that shows it.
//
// The editor does all its editing in board units and in the pixels of the
// board's paint box: a surface of PaintBoxSize() pixels whose pixel (0, 0)
// shows board point (0, 0). The widget shows the part of the paint box that
// starts at the editor's scroll position and is ClientSize() large, turns
// mouse input into the editor's mouse operations (in paint-box pixels) and
// paints through TPlatine::Paint. The main board and the board of a macro shown in
// the main window have a widget; hidden macro boards and tests have none,
// and the board then only keeps its numbers.
//
// The exclusive-or drawing aids (rubber band, temporary line, crosshair)
// draw into the widget's overlay canvas: an RGB32 image of the client size
// whose pixel (0, 0) is paint-box pixel (scroll x, scroll y). The widget
// combines it with the board picture by exclusive-or, so an aid drawn twice
// is gone. Before the widget replaces the canvas (a resize) it calls
// TBoardEditor::HideXorAids, and TBoardEditor::RestoreXorAids afterwards.

#include "core/Geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QImage;

// Mouse cursors of the board (quoted: the cursor images of core/ui/Cursors).
enum class TBoardCursor {
    Default,
    Connect,  // "ANSCHLUSS": over a pin's connection point
    Invert,   // "INVERT": over a pin's inversion spot
    Hand,     // "HAND": placing pasted objects
    Zoom,     // "LUPE": zoom mode
    Text,     // "TEXT": text mode
    None,     // wire mode: the crosshair replaces the cursor
};

class TBoardView {
public:
    virtual ~TBoardView() = default;

    // A board area (board units) must be painted again.
    virtual void InvalidateBoard(const TRect& boardRect) = 0;
    // Everything must be painted again.
    virtual void RepaintAll() = 0;
    // Paint what is pending now ("update the window").
    virtual void UpdateNow() = 0;
    // The board changed its zoom (and so its paint-box size) or its scroll
    // position itself; the widget follows and repaints.
    virtual void GeometryChanged() = 0;

    // The overlay canvas of the aids (see above), none while there is none.
    virtual QImage* OverlayCanvas() = 0;
    // The aids changed these paint-box pixels of the overlay.
    virtual void OverlayChanged(const QRect& paintBoxPixels) = 0;

    virtual void SetCursorShape(TBoardCursor shape) = 0;
    // Keeps the mouse cursor inside the client area (true) or lets it go.
    virtual void ConfineCursor(bool confine) = 0;
    // Puts the mouse cursor on a paint-box pixel.
    virtual void MoveCursor(QPoint paintBoxPixel) = 0;
    // Where the mouse cursor is, in paint-box pixels; none when unknown.
    virtual std::optional<QPoint> CursorPos() const = 0;
    // The size of the visible area (the scroll box's client area).
    virtual QSize ClientSize() const = 0;
    // The board is on screen.
    virtual bool IsShowing() const = 0;
    // The board is being destroyed; the widget forgets it.
    virtual void BoardDestroyed() = 0;
};

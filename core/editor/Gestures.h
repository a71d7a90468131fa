#pragma once
// The select, move and rubber-band gestures of an editing surface. They
// know nothing of boards: the surface they edit answers a small interface
// (items in paint order, hit test, selection, bounds, moving), the rubber
// band is whatever draws the frame. The board editor uses them over the
// board's objects; a design surface uses them over its elements the same
// way.
//
// Click: every item under the mouse is hit; with Shift each one hit toggles,
// without it a hit item that is not selected becomes the only selection. A
// left press on an item starts a move, a left press beside every item
// starts a rubber band (and, without Shift, clears the selection). The move
// goes in snapped steps and only as far as the selection stays inside the
// surface's area; where it cannot go the anchor waits, so the move catches
// up when the mouse comes back. The band selects every item it meets.

#include "core/Geometry.h"

#include <QPoint>
#include <Qt>

#include <vector>

// What the gestures ask of the surface they edit. Units are the surface's
// own (board units for a board); pixels are those of the mouse events.
class TSelectionSurface {
public:
    virtual ~TSelectionSurface() = default;

    virtual int ItemCount() const = 0;
    // The item is under the pixel (items the user cannot pick say no).
    virtual bool ItemHit(int i, QPoint pixel) const = 0;
    // The items that may be under the pixel, in paint order; false when the
    // surface cannot tell (every item is then asked).
    virtual bool ItemsNear(QPoint, std::vector<int>&) const { return false; }
    virtual bool ItemSelected(int i) const = 0;
    virtual void SelectItem(int i, bool selected) = 0;
    virtual void SelectAll(bool selected) = 0;
    // The item alone stays or becomes selected.
    virtual void SelectOnly(int i)
    {
        SelectAll(false);
        SelectItem(i, true);
    }
    // Every pickable item that meets the rectangle becomes selected.
    virtual void SelectInRect(const TRect& rect) = 0;

    // The union of the selected items' bounds; empty when none.
    virtual TRect SelectionBounds() const = 0;
    // The selection never leaves this area.
    virtual TRect Area() const = 0;
    // The point on the surface's grid.
    virtual QPoint Snap(QPoint units) const = 0;
    virtual QPoint PixelToUnits(QPoint pixel) const = 0;
    virtual QPoint UnitsToPixel(QPoint units) const = 0;

    // A move of the selection begins (a press on a selected item) ...
    virtual void BeginMove() {}
    // ... takes a step (first: the first step of this move) ...
    virtual void MoveSelectionBy(QPoint delta, bool first) = 0;
    // ... and ends with the button that ended it; moved: any step was taken.
    virtual void EndMove(bool moved, Qt::MouseButton button) = 0;
};

// The rubber-band frame as the gestures use it.
class TBandAid {
public:
    virtual ~TBandAid() = default;
    virtual void StartBand(QPoint units) = 0;
    // Shift makes the frame square, Ctrl centres it on its start.
    virtual void MoveBand(QPoint units, Qt::KeyboardModifiers shift) = 0;
    // Erases the frame; the rectangle it last had, normalised.
    virtual TRect FinishBand() = 0;
    virtual bool BandActive() const = 0;
};

class TSelectGesture {
public:
    TSelectGesture(TSelectionSurface& surface, TBandAid& band) : m_surface(surface), m_band(band) {}

    // A press: the click rules above. True when a left press started a move.
    bool Press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);
    // Starts a move of the present selection with the anchor at a pixel
    // (placing pasted objects).
    void BeginMove(QPoint anchorPixel);
    // The mouse moved: the rubber band follows, a move takes its steps.
    void Drag(Qt::KeyboardModifiers shift, QPoint pixel);
    // A left button up: the band selects; a move ends.
    void Release(Qt::MouseButton button);
    // Ends a move with the button (a right click ends a placement too).
    void EndMove(Qt::MouseButton button);

    bool Moving() const { return m_moving; }
    // The mouse position the next step is measured from (pixels).
    QPoint Anchor() const { return m_anchor; }

private:
    TSelectionSurface& m_surface;
    TBandAid& m_band;
    QPoint m_anchor;
    bool m_moving = false;
    bool m_moved = false;
    bool m_firstStep = true;
};

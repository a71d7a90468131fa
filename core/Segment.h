#pragma once
// TSegment: one axis-parallel piece of wire on a board. Wires are chains of
// segments; two segments join only where their end points coincide exactly
// (crossing segments do not join).
//
// Every pin of every component owns a stub: a segment of zero length at the
// pin's connection point, through which wires reach the pin and nets reach
// the component. A stub is never drawn and never written to a stream; it is
// selected together with its component. The board owns the stubs; the pin
// refers to its stub and the stub names its pin by component, side and
// index (so it never points at a pin that a count change has replaced).

#include "core/Bauteil.h"

#include <QPoint>

class TBauteilPin;
class TIOBauteil;

// Board units around a pin's connection point (and its inversion spot)
// within which the mouse finds it: a square from -10 to +10, the right and
// bottom edges excluded.
inline constexpr int kPinReach = 10;

class TSegment : public TBauteil {
    QX_CLASS(TSegment)

public:
    // End 1 (0, 0), end 2 (10, 10).
    TSegment();
    // From a to b, the ends ordered as the board keeps them (Normalize).
    TSegment(QPoint a, QPoint b);

    // Nothing for a stub. A line of pen width 3, black (red while selected,
    // and red while the live display shows its net high), with a dot at each
    // end that carries a junction mark.
    void Paint(QPainter& painter) override;
    // The bounds, mapped to device pixels, contain the point.
    bool HitTest(QPoint pixel, const QTransform& boardToDevice) const override;
    // Stubs only: the connection point when the board point lies within reach.
    std::optional<QPoint> HitWireEnd(QPoint boardPoint) const override;
    // Stubs of components other than macros only: the pin whose inversion
    // spot (where the pin meets the body) lies within reach.
    TBauteilPin* HitInvertMark(QPoint boardPoint) override;
    void MoveBy(int dx, int dy) override;
    // From end 1 to end 2, grown by the dot radius + 2 on every side.
    TRect GetBounds() const override;
    bool PositionStorable() const override;
    // Data version, end 1 X and Y, end 2 X and Y, junction mark at end 1,
    // junction mark at end 2.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    // ---- geometry

    bool IsStub() const { return Component != nullptr; }
    // A segment of zero length counts as vertical.
    bool IsVertical() const { return End1.x() == End2.x(); }
    // Swaps the ends where needed so that end 1 lies left of end 2 (horizontal)
    // or above it (vertical).
    void Normalize();
    bool HasEndAt(QPoint p) const { return End1 == p || End2 == p; }
    // The point lies on the segment between its ends, not on an end. Nothing
    // lies strictly inside a segment of zero length.
    bool ContainsStrictly(QPoint p) const;
    // An end of one equals an end of the other, or an end of one lies
    // strictly inside the other.
    bool Touches(const TSegment& other) const;

    // ---- stubs

    // The stub's pin; none for an ordinary segment, and none once the
    // component no longer has a pin at PinIndex.
    TBauteilPin* Pin() const;
    // Where the stub meets its pin (end 2 of an input stub, end 1 of an
    // output stub; the two are equal).
    QPoint StubPoint() const { return IsInputStub ? End2 : End1; }

    // ---- fields

    QPoint End1{0, 0};
    QPoint End2{10, 10};
    // Run time only: the net the segment belongs to; 0 = not numbered.
    int NetNumber = 0;
    // Draw a dot at that end.
    bool Junction2 = false;
    bool Junction1 = false;
    int DotRadius = 6;
    // Stubs only: the component, the side and the index of the pin.
    TIOBauteil* Component = nullptr;
    bool IsInputStub = false;
    int PinIndex = 0;
    // Run time only: the output that drives the segment's net, and the level
    // the live display drew last.
    TBauteilPin* Driver = nullptr;
    bool LastLevel = false;
};

// A connection kept while a selection moves: the end of an unselected wire
// (Fixed) and the selected end it was joined to (Moving), in board units.
struct TGummibandPoint {
    QPoint Fixed;
    QPoint Moving;
};

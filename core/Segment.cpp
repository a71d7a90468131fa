/*
 * Implements wire segments and pin stubs: ordering the ends, testing contact, painting, mouse hits
 * and streaming. A non-null Component makes a segment a stub, and that choice steers the methods:
 * painting skips stubs, while the wire-end and inversion-mark searches answer only for them. The
 * contact tests rely on the end order that Normalize sets up, so code that changes the ends
 * directly has to restore that order first.
 */
#include "core/Segment.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Stream.h"

#include <QPainter>

namespace {

bool withinReach(QPoint spot, QPoint p)
{
    // The range is half open on both axes: for a spot at x = 100, x from 90 to 109 hits and 110
    // misses.
    return p.x() >= spot.x() - kPinReach && p.x() < spot.x() + kPinReach && p.y() >= spot.y() - kPinReach &&
           p.y() < spot.y() + kPinReach;
}

} // namespace

TSegment::TSegment() = default;

TSegment::TSegment(QPoint a, QPoint b) : End1(a), End2(b)
{
    Normalize();
}

void TSegment::Normalize()
{
    // Equal ends count as vertical with equal y, so a stub is never swapped. A segment from (50,
    // 20) to (10, 20) becomes (10, 20) to (50, 20).
    const bool swap = IsVertical() ? End1.y() > End2.y() : End1.x() > End2.x();
    if (swap) {
        std::swap(End1, End2);
        // A junction mark belongs to its end and must travel with it, or the dot would jump to the
        // other end.
        std::swap(Junction1, Junction2);
    }
}

bool TSegment::ContainsStrictly(QPoint p) const
{
    // Both range tests need end 1 to be the smaller one; with the ends reversed no point would
    // match.
    if (IsVertical())
        return p.x() == End1.x() && End1.y() < p.y() && p.y() < End2.y();
    return p.y() == End1.y() && End1.x() < p.x() && p.x() < End2.x();
}

bool TSegment::Touches(const TSegment& o) const
{
    return HasEndAt(o.End1) || HasEndAt(o.End2) || ContainsStrictly(o.End1) || ContainsStrictly(o.End2) ||
           o.ContainsStrictly(End1) || o.ContainsStrictly(End2);
}

TBauteilPin* TSegment::Pin() const
{
    // The index is checked against the current pin count on each call, so a stub left over after
    // the count shrinks yields null.
    if (!Component || PinIndex < 0)
        return nullptr;
    if (IsInputStub)
        return PinIndex < Component->InputCount() ? &Component->Input(PinIndex) : nullptr;
    return PinIndex < Component->OutputCount() ? &Component->Output(PinIndex) : nullptr;
}

void TSegment::Paint(QPainter& painter)
{
    if (IsStub())
        return;
    TColor colour = clBlack;
    if (GetSelected() || (ShowPinLevels && LastLevel))
        colour = clRed;
    // Comes last so that black overrides the red of selection and live level.
    if (BlackWhite)
        colour = clBlack;
    painter.setPen(BoardPen(colour, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(End1, End2);
    if (Junction1 || Junction2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(colour));
        const qreal r = DotRadius + 0.5;
        if (Junction1)
            painter.drawEllipse(QPointF(End1), r, r);
        if (Junction2)
            painter.drawEllipse(QPointF(End2), r, r);
        painter.setBrush(Qt::NoBrush);
    }
}

TRect TSegment::GetBounds() const
{
    const TRect r{std::min(End1.x(), End2.x()), std::min(End1.y(), End2.y()), std::max(End1.x(), End2.x()),
                  std::max(End1.y(), End2.y())};
    // With the default radius of 6 the margin is 8, which covers the dots drawn with radius 6.5.
    return r.Inflated(DotRadius + 2);
}

bool TSegment::HitTest(QPoint pixel, const QTransform& boardToDevice) const
{
    return MapToDevice(GetBounds(), boardToDevice).Contains(pixel);
}

std::optional<QPoint> TSegment::HitWireEnd(QPoint boardPoint) const
{
    if (!IsStub())
        return std::nullopt;
    const QPoint spot = StubPoint();
    if (withinReach(spot, boardPoint))
        return spot;
    return std::nullopt;
}

TBauteilPin* TSegment::HitInvertMark(QPoint boardPoint)
{
    if (!IsStub() || Component->IsMacro())
        return nullptr;
    const TRect& body = Component->Body();
    // Inputs sit on the left edge and outputs on the right; mirroring exchanges them. An
    // unmirrored input compares true with false and gets Left.
    const int x = IsInputStub == Component->Mirrored() ? body.Right : body.Left;
    if (!withinReach(QPoint(x, StubPoint().y()), boardPoint))
        return nullptr;
    return Pin();
}

void TSegment::MoveBy(int dx, int dy)
{
    End1 += QPoint(dx, dy);
    End2 += QPoint(dx, dy);
}

bool TSegment::PositionStorable() const
{
    return IsStoredCoordinate(End1.x()) && IsStoredCoordinate(End1.y()) && IsStoredCoordinate(End2.x()) &&
           IsStoredCoordinate(End2.y());
}

void TSegment::WriteToStream(StreamWriter& w)
{
    TBauteil::WriteToStream(w);
    w.writeInteger(End1.x());
    w.writeInteger(End1.y());
    w.writeInteger(End2.x());
    w.writeInteger(End2.y());
    w.writeBoolean(Junction1);
    w.writeBoolean(Junction2);
}

void TSegment::ReadFromStream(StreamReader& r, int fileVersion)
{
    TBauteil::ReadFromStream(r, fileVersion);
    // Taken before the four coordinates, so an error reports where the group starts, not the
    // offending value.
    const qint64 at = r.stream().position();
    const int x1 = r.readInteger();
    const int y1 = r.readInteger();
    const int x2 = r.readInteger();
    const int y2 = r.readInteger();
    // All four are checked before either end is assigned, so a bad value leaves the old ends in
    // place.
    for (const int v : {x1, y1, x2, y2})
        if (!IsStoredCoordinate(v))
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("Leitungsende %1", "segment end %1", "extrémité de segment %1").arg(v));
    End1 = QPoint(x1, y1);
    End2 = QPoint(x2, y2);
    Junction1 = r.readBoolean();
    Junction2 = r.readBoolean();
}

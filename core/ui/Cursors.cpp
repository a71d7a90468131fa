/*
 * Draws the program's mouse cursors and hands them out by number. Each drawing function passes a
 * lambda to drawnCursor, which runs it twice on one pixmap, first for the halo and then for the
 * figure. LoadCursors puts these cursors and two stock Qt shapes into one shared table, and
 * ScreenCursor looks them up there.
 */
#include "core/ui/Cursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A function-local static, built at the first call and not during static initialisation.
QHash<int, QCursor>& table()
{
    static QHash<int, QCursor> t;
    return t;
}

// A 32x32 cursor drawn by `draw` with a white halo under the black figure,
// so it stays visible on dark and light ground.
template <class Draw>
QCursor drawnCursor(QPoint hotSpot, Draw draw)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Both passes draw the same lines. The pen shrinks from 4.0 to 1.6, which leaves (4.0 - 1.6) /
    // 2 = 1.2 pixels of white on either side of the black.
    draw(p, true);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p, false);
    // Painting has to end before the pixmap is handed to QCursor.
    p.end();
    return QCursor(pm, hotSpot.x(), hotSpot.y());
}

QCursor magnifier()
{
    return drawnCursor({12, 12}, [](QPainter& p, bool halo) {
        p.drawEllipse(QPointF(12, 12), 8, 8);
        QPen pen = p.pen();
        // A figure that sets its own pen width must set one for each pass, with the halo wider;
        // here 7.0 against 4.0 leaves 1.5 pixels of white per side. The copied pen keeps the
        // pass's colour and round caps.
        pen.setWidthF(halo ? 7.0 : 4.0);
        p.setPen(pen);
        p.drawLine(QPointF(18, 18), QPointF(27, 27));
        // The fine cross in the lens is drawn in the black pass only, so it gets no halo.
        if (!halo) {
            p.setPen(QPen(QColor(0, 0, 0, 160), 1.2));
            p.drawLine(QPointF(8, 12), QPointF(16, 12));
            p.drawLine(QPointF(12, 8), QPointF(12, 16));
        }
    });
}

QCursor solderingIron()
{
    // The hot spot (2, 2) is the end of the thin line, the iron's tip. The two thicker strokes
    // behind it keep a white margin of 1.5 pixels per side.
    return drawnCursor({2, 2}, [](QPainter& p, bool halo) {
        p.drawLine(QPointF(2, 2), QPointF(9, 9));
        QPen pen = p.pen();
        pen.setWidthF(halo ? 9.0 : 6.0);
        p.setPen(pen);
        p.drawLine(QPointF(11, 11), QPointF(19, 19));
        pen.setWidthF(halo ? 11.0 : 8.0);
        p.setPen(pen);
        p.drawLine(QPointF(21, 21), QPointF(28, 28));
    });
}

QCursor connectionPoint()
{
    return drawnCursor({15, 15}, [](QPainter& p, bool halo) {
        p.drawLine(QPointF(15, 2), QPointF(15, 10));
        p.drawLine(QPointF(15, 20), QPointF(15, 28));
        p.drawLine(QPointF(2, 15), QPointF(10, 15));
        p.drawLine(QPointF(20, 15), QPointF(28, 15));
        p.drawEllipse(QPointF(15, 15), 3.5, 3.5);
        // The filled dot marks the hot spot (15, 15). The brush is set in the last pass, so it
        // cannot fill the halo's shapes.
        if (!halo) {
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(15, 15), 1.5, 1.5);
        }
    });
}

QCursor textTool()
{
    // The hot spot lies on the beam at half its height: (5 + 27) / 2 = 16.
    return drawnCursor({8, 16}, [](QPainter& p, bool) {
        p.drawLine(QPointF(8, 5), QPointF(8, 27));
        p.drawLine(QPointF(4, 5), QPointF(12, 5));
        p.drawLine(QPointF(4, 27), QPointF(12, 27));
        // a small "T" beside the beam
        p.drawLine(QPointF(16, 20), QPointF(26, 20));
        p.drawLine(QPointF(21, 20), QPointF(21, 29));
    });
}

QCursor invertPin()
{
    // The arrow's tip at (4, 4) is the hot spot; closing the path draws the last edge from (15,
    // 12) back to it.
    return drawnCursor({4, 4}, [](QPainter& p, bool) {
        QPainterPath arrow;
        arrow.moveTo(4, 4);
        arrow.lineTo(4, 17);
        arrow.lineTo(8, 13);
        arrow.lineTo(12, 20);
        arrow.lineTo(14, 19);
        arrow.lineTo(10, 12);
        arrow.lineTo(15, 12);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.drawEllipse(QPointF(22, 22), 5, 5);
        p.drawLine(QPointF(27, 22), QPointF(31, 22));
    });
}

} // namespace

void LoadCursors()
{
    // Inserting under an existing number replaces the entry, so a repeated call leaves no
    // duplicates.
    auto& t = table();
    t.insert(crLupe, magnifier());
    t.insert(crFinger, QCursor(Qt::PointingHandCursor));
    t.insert(crLoeten, solderingIron());
    t.insert(crHand, QCursor(Qt::OpenHandCursor));
    t.insert(crAnschluss, connectionPoint());
    t.insert(crText, textTool());
    t.insert(crInvert, invertPin());
}

QCursor ScreenCursor(int id)
{
    if (table().isEmpty())
        LoadCursors();
    return table().value(id, QCursor(Qt::ArrowCursor));
}

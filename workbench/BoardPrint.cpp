/*
 * Scales the board to the given area, settles where its origin lies and lets the board paint
 * itself through one transform. Preview and print take the same path and differ in the origin: a
 * preview call works it out from pixel offsets or the centring and stores it in the settings,
 * while a print call reads what is stored there.
 */
#include "workbench/BoardPrint.h"

#include "core/Geometry.h"
#include "core/Gradient_Fill.h"
#include "core/Schaltung.h"
#include "core/ui/PreviewDlg.h"

#include <QPainter>

#include <algorithm>

void PrintBoard(TPlatine& board, QPainter& painter, QSize area, bool preview, TPrintSettings& settings)
{
    if (preview)
        painter.fillRect(QRect(QPoint(0, 0), area), Qt::white);
    const QSize boardPixels = board.PaintBoxSize();
    if (area.isEmpty() || boardPixels.isEmpty())
        return;

    // The page (or sheet) relates to the board's size on screen, so the
    // printout follows the board's zoom.
    const double fit = std::min(double(area.width()) / boardPixels.width(), double(area.height()) / boardPixels.height());
    // An area of 800 x 1000 and a board of 400 x 250 pixels give a fit of min(2, 4) = 2, so
    // nothing is cut off while settings.Scale is at most 1.
    const double scale = fit * double(settings.Scale);
    // Written as a negation so that a NaN is turned away too; the divisions by scale below rely on
    // this.
    if (!(scale > 0))
        return;
    int offsetX = settings.OriginX;
    int offsetY = settings.OriginY;
    if (preview) {
        offsetX = roundEven(settings.PreviewX / scale);
        offsetY = roundEven(settings.PreviewY / scale);
        // Centres the objects' rectangle, not the board. With width 1000, scale 2, Left 50 and
        // object width 100 the offset is 250 - 50 - 50 = 150 units, and PreviewX becomes 300
        // pixels.
        if (settings.Centred) {
            const TRect r = board.GetObjectsRect(false);
            offsetX = roundEven(area.width() / 2.0 / scale - r.Left - r.Width() / 2.0);
            offsetY = roundEven(area.height() / 2.0 / scale - r.Top - r.Height() / 2.0);
            settings.PreviewX = roundEven(scale * offsetX);
            settings.PreviewY = roundEven(scale * offsetY);
        }
        // The printer uses the position last seen in the preview.
        settings.OriginX = offsetX;
        settings.OriginY = offsetY;
    }

    // One board unit becomes round(scale x 1000) / 1000 device pixels.
    const double unit = roundEven(scale * 1000) / 1000.0;
    // A scale such as 0.0004 passes the test above but rounds to 0 here, and the mapping could
    // then not be inverted for the clip.
    if (unit <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform mapping(unit, 0, 0, unit, roundEven(offsetX * scale), roundEven(offsetY * scale));
    painter.setTransform(mapping);
    const QRect clip = mapping.inverted().mapRect(QRect(QPoint(0, 0), area));

    // Both switches outlive this call, so they are put back to the colour defaults after painting,
    // whatever they were before.
    board.BlackWhite = settings.BlackWhite;
    GradientBodies = !settings.BlackWhite;
    board.PaintObjects(painter, TRect::fromQRect(clip));
    board.BlackWhite = false;
    GradientBodies = true;
    painter.restore();
}

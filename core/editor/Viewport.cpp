/*
 * Derives a whole-number scale from the zoom and converts between board units and paint-box pixels
 * with it. The conversions use PixelsPer254 and not Zoom, so they all share the same rounded
 * scale.
 */
#include "core/editor/Viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void TViewport::SetZoom(double zoom, QSize boardSize)
{
    if (!(zoom >= kMinZoom))  // NaN too
        zoom = kMinZoom;
    if (zoom > kMaxZoom)
        zoom = kMaxZoom;
    Zoom = zoom;
    PixelsPer254 = roundEven(zoom * 16);
    // The product is taken in 64 bits, as at 320 pixels per 254 units an int would overflow beyond
    // about 6.7 million units. At zoom 5 a width of 2540 gives 2540 x 80 / 254 = 800 pixels.
    PaintBox = QSize(int(std::int64_t(boardSize.width()) * PixelsPer254 / 254),
                     int(std::int64_t(boardSize.height()) * PixelsPer254 / 254));
}

QPoint TViewport::ClampedScroll(QPoint scroll, QSize client) const
{
    // A paint box smaller than the client area gets the range 0 to 0; std::clamp must not be given
    // an upper bound below the lower.
    return {std::clamp(scroll.x(), 0, std::max(0, PaintBox.width() - client.width())),
            std::clamp(scroll.y(), 0, std::max(0, PaintBox.height() - client.height()))};
}

QTransform TViewport::Mapping() const
{
    const double s = PixelsPer254 / 254.0;
    return QTransform::fromScale(s, s);
}

QTransform TViewport::ClientMapping() const
{
    // The scaling applies first, so the scroll is subtracted in pixels.
    return Mapping() * QTransform::fromTranslate(-Scroll.x(), -Scroll.y());
}

QPoint TViewport::ScreenToBoard(QPoint pixel) const
{
    const double f = 254.0 / PixelsPer254;
    return {int(std::lround(pixel.x() * f)), int(std::lround(pixel.y() * f))};
}

QPoint TViewport::BoardToScreen(QPoint board) const
{
    const double f = PixelsPer254 / 254.0;
    return {int(std::lround(board.x() * f)), int(std::lround(board.y() * f))};
}

QRect TViewport::BoardToScreen(const TRect& board) const
{
    const QPoint a = BoardToScreen(QPoint(board.Left, board.Top));
    const QPoint b = BoardToScreen(QPoint(board.Right, board.Bottom));
    // QRect's corners are inclusive: edges at pixels 0 and 80 give 0 to 79, a width of 80.
    return QRect(a, b - QPoint(1, 1)).normalized();
}

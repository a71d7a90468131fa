/*
 * Allocates pictures whose pixel count is the logical size times the ratio, and draws from them or
 * shrinks them back to logical pixels. Sizes round up here and down in LogicalSize, so with ratios
 * from 1 up a size survives the round trip.
 */
#include "core/ui/DevicePixels.h"

#include <QPainter>

#include <cmath>

namespace {

QSize deviceSize(QSize logical, qreal ratio)
{
    logical = logical.expandedTo(QSize(1, 1));
    // The 1e-9 absorbs floating-point noise: 3 logical pixels at 1.5 give 4.5 and so 5, while a
    // product a hair above 4 stays 4.
    return {int(std::ceil(logical.width() * ratio - 1e-9)), int(std::ceil(logical.height() * ratio - 1e-9))};
}

QRectF devicePart(const QRect& source, qreal ratio)
{
    return {source.x() * ratio, source.y() * ratio, source.width() * ratio, source.height() * ratio};
}

} // namespace

QImage DeviceImage(QSize logical, qreal ratio, QImage::Format format)
{
    // The new pixels are uninitialised, so they need filling before use.
    QImage image(deviceSize(logical, ratio), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap DevicePixmap(QSize logical, qreal ratio)
{
    QPixmap pixmap(deviceSize(logical, ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QSize LogicalSize(const QImage& image)
{
    const qreal ratio = image.devicePixelRatio();
    return {int(std::floor(image.width() / ratio + 1e-9)), int(std::floor(image.height() / ratio + 1e-9))};
}

void DrawPart(QPainter& painter, QPoint target, const QImage& image, const QRect& source)
{
    // The target stays in logical units; only the source rectangle counts device pixels.
    painter.drawImage(QRectF(target, source.size()), image, devicePart(source, image.devicePixelRatio()));
}

void DrawPart(QPainter& painter, QPoint target, const QPixmap& pixmap, const QRect& source)
{
    painter.drawPixmap(QRectF(target, source.size()), pixmap, devicePart(source, pixmap.devicePixelRatio()));
}

QImage AtLogicalSize(const QImage& image)
{
    if (image.devicePixelRatio() == 1.0)
        return image;
    QImage logical = image.scaled(LogicalSize(image), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    logical.setDevicePixelRatio(1.0);
    return logical;
}

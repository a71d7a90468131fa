/*
 * Fills body rectangles plainly or with a two-colour gradient, choosing by how large the rectangle
 * appears on the device rather than by its board size.
 */
#include "core/Gradient_Fill.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

bool GradientBodies = true;

namespace {

// Device pixels below which a gradient is filled plainly.
constexpr double kMinGradientPixels = 16.0;

} // namespace

bool GradientRect(QPainter& painter, const TRect& rect, TColor colour1, TColor colour2, bool horizontal,
                  bool gradient)
{
    const QRectF r(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (!gradient) {
        painter.fillRect(r, toQColor(colour1));
        return true;
    }
    // The length of the transformed unit vector is the scale along the gradient, so it holds under
    // rotation too. A body 40 units wide at scale 0.25 spans 10 pixels, below 16, and gets the
    // averaged colour.
    const QTransform& t = painter.worldTransform();
    const double span = horizontal ? std::hypot(t.m11(), t.m12()) * r.width() : std::hypot(t.m21(), t.m22()) * r.height();
    if (span < kMinGradientPixels) {
        const QColor a = toQColor(colour1);
        const QColor b = toQColor(colour2);
        painter.fillRect(r, QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2));
        return true;
    }
    QLinearGradient g(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    g.setColorAt(0.0, toQColor(colour1));
    g.setColorAt(1.0, toQColor(colour2));
    painter.fillRect(r, g);
    return true;
}

#include "core/Gradient_Fill.h"

#include <QLinearGradient>
#include <QPainter>

bool GradientBodies = true;

bool GradientRect(QPainter& painter, const TRect& rect, TColor colour1, TColor colour2, bool horizontal,
                  bool gradient)
{
    const QRectF r(rect.Left, rect.Top, rect.Width(), rect.Height());
    if (!gradient) {
        painter.fillRect(r, toQColor(colour1));
        return true;
    }
    QLinearGradient g(r.topLeft(), horizontal ? r.topRight() : r.bottomLeft());
    g.setColorAt(0.0, toQColor(colour1));
    g.setColorAt(1.0, toQColor(colour2));
    painter.fillRect(r, g);
    return true;
}

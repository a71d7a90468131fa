#include "core/BoardPaint.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

// Cell height (ascent + descent) per pixel of em size, per family and style.
double cellRatio(const QFont& probe)
{
    static QHash<QString, double> cache;
    const QString key = probe.family() + QLatin1Char('/') + QString::number(probe.bold()) +
                        QString::number(probe.italic());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont f(probe);
    f.setPixelSize(1000);
    const QFontMetricsF fm(f);
    double r = (fm.ascent() + fm.descent()) / 1000.0;
    if (!(r > 0.5 && r < 3.0))
        r = 1.15;
    cache.insert(key, r);
    return r;
}

} // namespace

QPen BoardPen(TColor colour, int width)
{
    QPen pen(toQColor(colour));
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QFont BoardFont(int height, std::uint8_t style, const QString& family)
{
    QFont f(family);
    f.setBold(style & TFont::Bold);
    f.setItalic(style & TFont::Italic);
    f.setUnderline(style & TFont::Underline);
    f.setStrikeOut(style & TFont::StrikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    int px;
    if (height < 0)
        px = -height;
    else if (height == 0)
        px = 13;  // the default font height
    else
        px = int(std::lround(height / cellRatio(f)));
    f.setPixelSize(std::max(px, 1));
    return f;
}

QFont BoardFont(const TFont& font)
{
    return BoardFont(font.Height, font.Style, font.Name);
}

int TextWidth(const QFont& font, const QString& text)
{
    return int(std::lround(QFontMetricsF(font).horizontalAdvance(text)));
}

int TextHeight(const QFont& font)
{
    const QFontMetricsF fm(font);
    return int(std::lround(fm.ascent() + fm.descent()));
}

int TextWidth(const QPainter& painter, const QString& text)
{
    return TextWidth(painter.font(), text);
}

int TextHeight(const QPainter& painter)
{
    return TextHeight(painter.font());
}

void DrawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    const QFontMetricsF fm(painter.font());
    painter.drawText(QPointF(x, y + fm.ascent()), text);
}

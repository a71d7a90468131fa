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


namespace {

struct FontKey {
    int Height;
    std::uint8_t Style;
    QString Family;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Height, k.Style, k.Family);
}

// What a measurement depends on: family, size and what changes the glyphs
// or their spacing.
struct MetricsKey {
    QString Family;
    int PixelSize;
    double PointSize;
    int Weight;
    int Stretch;
    // Italic, kerning, hinting preference.
    int Flags;
    bool operator==(const MetricsKey&) const = default;
};

MetricsKey metricsKey(const QFont& f)
{
    return {f.family(),
            f.pixelSize(),
            f.pixelSize() > 0 ? 0.0 : f.pointSizeF(),
            int(f.weight()),
            f.stretch(),
            int(f.italic()) | int(f.kerning()) << 1 | int(f.hintingPreference()) << 2};
}

size_t qHash(const MetricsKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Family, k.PixelSize, k.PointSize, k.Weight, k.Stretch, k.Flags);
}

struct WidthKey {
    MetricsKey Font;
    QString Text;
    bool operator==(const WidthKey&) const = default;
};

size_t qHash(const WidthKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Font, k.Text);
}

struct Metrics {
    double Ascent;
    double Descent;
};

// The caches live as long as the program (fonts are not freed after the
// application object). Board painting runs in the GUI thread only.
template <class Key, class Value>
QHash<Key, Value>& cache()
{
    static auto* c = new QHash<Key, Value>;
    return *c;
}

// Widths of the texts painted; emptied when it grows beyond this.
constexpr qsizetype kMaxCachedWidths = 20000;

const Metrics& metrics(const QFont& font)
{
    auto& c = cache<MetricsKey, Metrics>();
    const MetricsKey key = metricsKey(font);
    auto it = c.constFind(key);
    if (it == c.constEnd()) {
        const QFontMetricsF fm(font);
        it = c.insert(key, {fm.ascent(), fm.descent()});
    }
    return *it;
}

double advance(const QFont& font, const QString& text)
{
    auto& c = cache<WidthKey, double>();
    WidthKey key{metricsKey(font), text};
    auto it = c.constFind(key);
    if (it != c.constEnd())
        return *it;
    if (c.size() >= kMaxCachedWidths)
        c.clear();
    const double w = QFontMetricsF(font).horizontalAdvance(text);
    c.insert(std::move(key), w);
    return w;
}

// Text whose characters would be fewer device pixels high than this cannot
// be read and is left out.
constexpr double kMinReadablePixels = 5.0;

} // namespace

QPen BoardPen(TColor colour, int width)
{
    // Made once per colour and width.
    auto& pens = cache<std::pair<TColor, int>, QPen>();
    const std::pair key{colour, width};
    if (auto it = pens.constFind(key); it != pens.constEnd())
        return *it;
    QPen pen(toQColor(colour));
    pen.setWidth(width <= 1 ? 0 : width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (pens.size() < 1000)
        pens.insert(key, pen);
    return pen;
}

QFont BoardFont(int height, std::uint8_t style, const QString& family)
{
    // One font per height, style and family: the painter's transform scales
    // it to every zoom.
    auto& fonts = cache<FontKey, QFont>();
    const FontKey key{height, style, family};
    if (auto it = fonts.constFind(key); it != fonts.constEnd())
        return *it;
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
    fonts.insert(key, f);
    return f;
}

QFont BoardFont(const TFont& font)
{
    return BoardFont(font.Height, font.Style, font.Name);
}

int TextWidth(const QFont& font, const QString& text)
{
    return int(std::lround(advance(font, text)));
}

int TextHeight(const QFont& font)
{
    const Metrics& m = metrics(font);
    return int(std::lround(m.Ascent + m.Descent));
}

int TextWidth(const QPainter& painter, const QString& text)
{
    return TextWidth(painter.font(), text);
}

int TextHeight(const QPainter& painter)
{
    return TextHeight(painter.font());
}

bool TextReadable(const QPainter& painter, const QFont& font)
{
    const QTransform& t = painter.worldTransform();
    const double scale = std::hypot(t.m12(), t.m22());
    const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return em * scale >= kMinReadablePixels;
}

bool TextReadable(const QPainter& painter)
{
    return TextReadable(painter, painter.font());
}

void DrawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    if (!TextReadable(painter))
        return;
    painter.drawText(QPointF(x, y + metrics(painter.font()).Ascent), text);
}

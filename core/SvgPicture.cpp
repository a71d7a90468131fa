/*
 * Turns what a QPainter draws into an SVG document held in memory. SvgPicture is the paint device
 * and hands out its engine, which QPainter feeds with state changes and shapes. updateState keeps
 * the current pen, brush, transform and opacity; the draw calls append elements to an SvgText
 * buffer and take the attributes for that state from style() or common(). Gradient definitions are
 * the exception to plain appending: they are inserted before the element being written and reused
 * when the same one comes again. begin() starts a fresh document, and the data is complete only
 * after end().
 */
#include "core/SvgPicture.h"

#include <QBuffer>
#include <QGradient>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <charconv>
#include <cstring>
#include <cmath>

// The document as it is written: appended to in place, in room grown by
// doubling, so that each byte of a large document is written once.
class SvgText
{
public:
    SvgText& operator+=(char c)
    {
        room(1);
        m_base[m_used++] = c;
        return *this;
    }
    SvgText& operator+=(const char* text)
    {
        append(text, std::strlen(text));
        return *this;
    }
    SvgText& operator+=(const QByteArray& text)
    {
        append(text.constData(), size_t(text.size()));
        return *this;
    }
    void append(const char* text, size_t n)
    {
        room(n);
        std::memcpy(m_base + m_used, text, n);
        m_used += n;
    }
    size_t size() const { return m_used; }
    QByteArray mid(size_t from) const { return QByteArray(m_base + from, qsizetype(m_used - from)); }
    // Only moves the end mark; the room stays allocated for what is written next.
    void truncate(size_t size) { m_used = size; }
    // Where the last element began.
    size_t lastElement() const
    {
        // Scans back to the nearest '<'. While an element's attributes are being written that is
        // its own opening bracket, since escaped() turns any '<' in text into an entity. Some '<'
        // must already have been written.
        size_t i = m_used;
        while (i > 0 && m_base[i - 1] != '<')
            --i;
        return i - 1;
    }
    void insert(size_t at, const QByteArray& text)
    {
        const size_t n = size_t(text.size());
        // Must come before the pointers are formed, as growing may move the buffer and change
        // m_base. The tail then shifts up by n with memmove, because its old and new places
        // overlap.
        room(n);
        std::memmove(m_base + at + n, m_base + at, m_used - at);
        std::memcpy(m_base + at, text.constData(), n);
        m_used += n;
    }
    void clear()
    {
        m_bytes.clear();
        m_base = nullptr;
        m_used = 0;
    }
    // The document, complete.
    const QByteArray& finish()
    {
        // Cuts off the spare room. Until this has run, m_bytes is longer than the document and its
        // tail is not part of it.
        m_bytes.resize(qsizetype(m_used));
        return m_bytes;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    void room(size_t n)
    {
        if (m_used + n <= size_t(m_bytes.size()))
            return;
        // At least doubles, and leaves 64 KiB beyond the present need, so small documents grow
        // once or not at all after the first write. m_base has to be fetched again after each
        // resize.
        m_bytes.resize(qsizetype(std::max<size_t>(2 * size_t(m_bytes.size()), m_used + n + 65536)));
        m_base = m_bytes.data();
    }

    QByteArray m_bytes;
    char* m_base = nullptr;
    size_t m_used = 0;
};

// The document's own defaults, written once on the group around everything
// painted: no fill, and the caps, joins and fill rule a QPen and a QPainter
// start with. An element names only what differs from them.
class SvgPictureEngine : public QPaintEngine
{
public:
    SvgPictureEngine(const QSize& size, int resolution, const QString& title)
        : QPaintEngine(AllFeatures & ~(PatternBrush | PerspectiveTransform | ConicalGradientFill | PorterDuff)),
          m_size(size),
          m_resolution(resolution),
          m_title(title)
    {
    }

    const QByteArray& data() const { return m_out.bytes(); }

    bool begin(QPaintDevice*) override
    {
        // Buffer and gradient table are emptied together: a remembered gradient number would
        // otherwise refer to a definition that is no longer in the document.
        m_out.clear();
        m_gradients.clear();
        m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
        millimetres(m_size.width());
        m_out += "mm\" height=\"";
        millimetres(m_size.height());
        // Width and height give the physical size, while the view box spans the same area in
        // device units, so shapes can be written in the painter's own coordinates.
        m_out += "mm\"\n viewBox=\"0 0 ";
        number(m_size.width());
        m_out += ' ';
        number(m_size.height());
        m_out += "\"\n xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                 "version=\"1.2\" baseProfile=\"tiny\">\n<title>";
        escaped(m_title);
        m_out += "</title>\n<g xml:space=\"preserve\" fill=\"none\" fill-rule=\"evenodd\" stroke-linecap=\"square\" "
                 "stroke-linejoin=\"bevel\">\n";
        return true;
    }

    bool end() override
    {
        m_out += "</g>\n</svg>\n";
        m_out.finish();
        return true;
    }

    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override
    {
        // Only the parts flagged as dirty are taken over; the rest keeps its value from earlier
        // calls.
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        if (dirty & DirtyBrushOrigin)
            m_brushOrigin = state.brushOrigin();
        if (dirty & DirtyTransform) {
            m_transform = state.transform();
            // A pure shift is added to the coordinates as they are written, which saves a
            // transform attribute on each element. Any other transform goes out whole as a matrix
            // by common(), and the shift is then 0 so that it is not applied twice.
            m_moveOnly = m_transform.type() <= QTransform::TxTranslate;
            m_dx = m_moveOnly ? m_transform.dx() : 0.0;
            m_dy = m_moveOnly ? m_transform.dy() : 0.0;
        }
        if (dirty & DirtyOpacity)
            m_opacity = state.opacity();
    }

    void drawLines(const QLineF* lines, int count) override
    {
        // A line has no area, so without a pen there is nothing to write, whatever the brush is.
        if (m_pen.style() == Qt::NoPen)
            return;
        for (int i = 0; i < count; ++i) {
            m_out += "<line";
            attribute("x1", lines[i].x1() + m_dx);
            attribute("y1", lines[i].y1() + m_dy);
            attribute("x2", lines[i].x2() + m_dx);
            attribute("y2", lines[i].y2() + m_dy);
            style(false, nullptr, OpenLine);
            m_out += "/>\n";
        }
    }

    void drawRects(const QRectF* rects, int count) override
    {
        if (!painting())
            return;
        for (int i = 0; i < count; ++i) {
            // A rectangle drawn from right to left has a negative width, which SVG does not allow.
            const QRectF r = rects[i].normalized();
            m_out += "<rect";
            box(r);
            style(true, &r, Corners);
            m_out += "/>\n";
        }
    }

    void drawEllipse(const QRectF& rect) override
    {
        if (!painting())
            return;
        const QRectF r = rect.normalized();
        // A circle needs one radius instead of two, so equal sides get the shorter element.
        const bool circle = r.width() == r.height();
        m_out += circle ? "<circle" : "<ellipse";
        attribute("cx", r.center().x() + m_dx);
        attribute("cy", r.center().y() + m_dy);
        if (circle) {
            attribute("r", r.width() / 2);
        } else {
            attribute("rx", r.width() / 2);
            attribute("ry", r.height() / 2);
        }
        style(true, nullptr, Smooth);
        m_out += "/>\n";
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        const bool line = mode == PolylineMode;
        // A polyline is never filled and needs a pen; a polygon shows with either a pen or a
        // brush.
        if (count < 1 || (line ? m_pen.style() == Qt::NoPen : !painting()))
            return;
        m_out += line ? "<polyline points=\"" : "<polygon points=\"";
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                m_out += ' ';
            number(points[i].x() + m_dx);
            m_out += ',';
            number(points[i].y() + m_dy);
        }
        m_out += '"';
        if (!line)
            fillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        style(!line, nullptr, line ? OpenCorners : Corners);
        m_out += "/>\n";
    }

    void drawPath(const QPainterPath& path) override
    {
        if (path.isEmpty() || !painting())
            return;
        m_out += "<path d=\"";
        // Index of the MoveTo that opened the current subpath, needed to recognise a line that
        // closes it.
        int start = 0;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                start = i;
                m_out += 'M';
                break;
            case QPainterPath::LineToElement: {
                // A line back to where the subpath began closes it: its
                // ends are joined, not capped.
                const QPainterPath::Element& first = path.elementAt(start);
                const bool last = i + 1 == path.elementCount() ||
                                  path.elementAt(i + 1).type == QPainterPath::MoveToElement;
                // Only the last line of a subpath may become 'Z', and only if at least one element
                // lies between it and the start. In M A, L B, L C, L A the last line has index 3
                // and closes; a lone line from A to A keeps its 'L'.
                if (last && i > start + 1 && e.x == first.x && e.y == first.y) {
                    m_out += 'Z';
                    // Goes on with the next element, as 'Z' takes no coordinates.
                    continue;
                }
                m_out += 'L';
                break;
            }
            case QPainterPath::CurveToElement:
                m_out += 'C';
                break;
            // Qt stores a cubic curve as one CurveTo element followed by two data elements. The
            // blank adds their points to the same 'C' command, giving three points in all.
            case QPainterPath::CurveToDataElement:
                m_out += ' ';
                break;
            }
            number(e.x + m_dx);
            m_out += ' ';
            number(e.y + m_dy);
        }
        m_out += '"';
        fillRule(path.fillRule());
        // A path may hold open and closed subpaths with corners, so both caps and joins are
        // written.
        style(true, nullptr, OpenCorners);
        m_out += "/>\n";
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Text is painted with the pen's colour, so no pen means no text.
        if (m_pen.style() == Qt::NoPen || item.text().isEmpty())
            return;
        const QFont f = item.font();
        m_out += "<text";
        attribute("x", p.x() + m_dx);
        attribute("y", p.y() + m_dy);
        m_out += " font-family=\"";
        escaped(f.family());
        m_out += '"';
        // pixelSize() is not positive when the font was set in points; the point size is then
        // converted at the device's resolution: 12 pt at 96 dpi gives 12 * 96 / 72 = 16.
        attribute("font-size", f.pixelSize() > 0 ? double(f.pixelSize()) : f.pointSizeF() * m_resolution / 72.0);
        if (f.weight() != QFont::Normal)
            attribute("font-weight", f.weight());
        if (f.style() != QFont::StyleNormal)
            m_out += f.style() == QFont::StyleItalic ? " font-style=\"italic\"" : " font-style=\"oblique\"";
        // The pen's colour goes out as the fill, because glyphs are filled areas and the
        // surrounding group sets no fill.
        colour("fill", "fill-opacity", m_pen.color());
        common(false);
        m_out += '>';
        escaped(item.text());
        m_out += "</text>\n";
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        const QRectF r = rect.normalized();
        // The whole image is used as it is. Otherwise the part is copied, widened to whole pixels:
        // a source from 0.5 to 10.5 covers 11 columns.
        const QImage part = source == QRectF(image.rect()) ? image : image.copy(source.toAlignedRect());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        part.save(&buffer, "PNG");
        m_out += "<image";
        box(r);
        // Lets the image stretch to the target rectangle even if its proportions differ, as
        // QPainter draws it.
        m_out += " preserveAspectRatio=\"none\"";
        common(false);
        m_out += " xlink:href=\"data:image/png;base64,";
        m_out += png.toBase64();
        m_out += "\"/>\n";
    }

private:
    // Whether a shape shows at all: an outline or a fill.
    bool painting() const { return m_pen.style() != Qt::NoPen || m_brush.style() != Qt::NoBrush; }

    void number(double v)
    {
        if (v == 0)
            v = 0;  // no "-0"
        char buffer[32];
        // Without a precision to_chars writes the shortest text that reads back as the same
        // double, with a point whatever the locale. That is at most 24 characters, so the buffer
        // suffices.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        m_out.append(buffer, size_t(result.ptr - buffer));
    }

    void attribute(const char* name, double v)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        number(v);
        m_out += '"';
    }

    // A rectangle's corner, moved, and size.
    void box(const QRectF& r)
    {
        attribute("x", r.x() + m_dx);
        attribute("y", r.y() + m_dy);
        attribute("width", r.width());
        attribute("height", r.height());
    }

    // The document's size in millimetres, with six digits as it always had.
    void millimetres(int units)
    {
        char buffer[32];
        // 1000 units at 96 dpi are 264.58333 mm and come out as 264.583.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, units * 25.4 / m_resolution, std::chars_format::general, 6);
        m_out.append(buffer, size_t(result.ptr - buffer));
    }

    void colour(const char* name, const char* opacity, const QColor& c)
    {
        static const char hex[] = "0123456789abcdef";
        const QRgb rgb = c.rgba();
        const char text[] = {'#',
                             hex[qRed(rgb) >> 4],
                             hex[qRed(rgb) & 15],
                             hex[qGreen(rgb) >> 4],
                             hex[qGreen(rgb) & 15],
                             hex[qBlue(rgb) >> 4],
                             hex[qBlue(rgb) & 15]};
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        m_out.append(text, sizeof text);
        m_out += '"';
        // The hex form has no alpha, so transparency goes into its own attribute, and only when
        // there is some: alpha 51 gives 51 / 255 = 0.2.
        if (qAlpha(rgb) != 255) {
            attribute(opacity, qAlpha(rgb) / 255.0);
        }
    }

    void fillRule(Qt::FillRule rule)
    {
        // The group around everything already says "evenodd", so only the other rule is named, and
        // only where a fill makes it visible.
        if (rule == Qt::WindingFill && m_brush.style() != Qt::NoBrush)
            m_out += " fill-rule=\"nonzero\"";
    }

    // Which ends and corners a shape's outline has: caps show at the ends of
    // open lines and of every dash, joins at corners. Only those that show
    // are written.
    enum Outline { OpenLine, Corners, OpenCorners, Smooth };

    // The pen's and the brush's attributes, then the common ones. A filled
    // rectangle passes its bounds, which lets a gradient along one of its
    // sides be written once for all rectangles that share it.
    void style(bool filled, const QRectF* bounds, Outline outline)
    {
        if (filled && m_brush.style() != Qt::NoBrush)
            fill(bounds);
        if (m_pen.style() != Qt::NoPen)
            stroke(outline);
        // A pen of width 0 counts as cosmetic too: its line keeps its width however the painter is
        // scaled.
        common(m_pen.style() != Qt::NoPen && (m_pen.widthF() == 0 || m_pen.isCosmetic()));
    }

    void common(bool cosmetic)
    {
        if (m_opacity < 1)
            attribute("opacity", m_opacity);
        // With a pure shift the coordinates already contain the move, so no matrix is needed.
        // Nothing is scaled then either, which is why the non-scaling stroke is asked for only in
        // here.
        if (!m_moveOnly) {
            m_out += " transform=\"matrix(";
            number(m_transform.m11());
            m_out += ' ';
            number(m_transform.m12());
            m_out += ' ';
            number(m_transform.m21());
            m_out += ' ';
            number(m_transform.m22());
            m_out += ' ';
            number(m_transform.dx());
            m_out += ' ';
            number(m_transform.dy());
            m_out += ")\"";
            if (cosmetic)
                m_out += " vector-effect=\"non-scaling-stroke\"";
        }
    }

    void stroke(Outline outline)
    {
        const bool dashed = m_pen.style() != Qt::SolidLine;
        // Each dash has two ends, so a dashed outline shows caps even on a closed shape.
        const bool caps = outline == OpenLine || outline == OpenCorners || dashed;
        const bool joins = outline == Corners || outline == OpenCorners;
        colour("stroke", "stroke-opacity", m_pen.color());
        // SVG draws nothing for a stroke of width 0, whereas Qt draws a thin line, so such a pen
        // is written as 1, which is also SVG's default and needs no attribute.
        const double width = m_pen.widthF() > 0 ? m_pen.widthF() : 1.0;
        if (width != 1)
            attribute("stroke-width", width);
        // Where no caps show, the group's own default is put in place of the pen's style, so that
        // the switch writes nothing. The joins below work the same way with the bevel.
        switch (caps ? m_pen.capStyle() : Qt::SquareCap) {
        case Qt::FlatCap:
            m_out += " stroke-linecap=\"butt\"";
            break;
        case Qt::RoundCap:
            m_out += " stroke-linecap=\"round\"";
            break;
        default:
            break;
        }
        switch (joins ? m_pen.joinStyle() : Qt::BevelJoin) {
        case Qt::MiterJoin:
        case Qt::SvgMiterJoin:
            m_out += " stroke-linejoin=\"miter\"";
            attribute("stroke-miterlimit", m_pen.miterLimit());
            break;
        case Qt::RoundJoin:
            m_out += " stroke-linejoin=\"round\"";
            break;
        default:
            break;
        }
        if (dashed) {
            // The pattern counts in pen widths.
            const QList<qreal> pattern = m_pen.dashPattern();
            m_out += " stroke-dasharray=\"";
            for (qsizetype i = 0; i < pattern.size(); ++i) {
                if (i > 0)
                    m_out += ',';
                // Qt gives the lengths in multiples of the pen width, SVG in user units: a pattern
                // of 4,2 with a pen of width 2 becomes 8,4. The offset is scaled likewise.
                number(pattern[i] * width);
            }
            m_out += '"';
            if (m_pen.dashOffset() != 0)
                attribute("stroke-dashoffset", m_pen.dashOffset() * width);
        }
    }

    void fill(const QRectF* bounds)
    {
        const QGradient* g = m_brush.gradient();
        // Only linear and radial gradients are written as such; other brushes go out as their
        // plain colour.
        if (!g || (g->type() != QGradient::LinearGradient && g->type() != QGradient::RadialGradient)) {
            colour("fill", "fill-opacity", m_brush.color());
            return;
        }
        m_out += " fill=\"url(#g";
        // gradient() may insert a definition ahead of this element while its fill attribute is
        // half written. That is fine, because the attribute's text merely moves up and writing
        // goes on at the end.
        m_out += QByteArray::number(gradient(*g, bounds));
        m_out += ")\"";
    }

    // The gradient's number, written the first time it is used. In the
    // painter's coordinates it is moved as the shapes are; along a side of
    // a rectangle it is given in the rectangle's own units, so the same
    // gradient on many rectangles is written once.
    int gradient(const QGradient& g, const QRectF* bounds)
    {
        // The definition is composed at the end of the document with the usual helpers, then
        // copied out and cut off again from here.
        const size_t start = m_out.size();
        const bool linear = g.type() == QGradient::LinearGradient;
        QTransform t = m_brush.transform();
        t.translate(m_brushOrigin.x(), m_brushOrigin.y());
        const bool objectMode = g.coordinateMode() == QGradient::ObjectBoundingMode ||
                                g.coordinateMode() == QGradient::ObjectMode;
        QPointF from, to, focal;
        double radius = 0;
        if (linear) {
            const auto& l = static_cast<const QLinearGradient&>(g);
            from = l.start();
            to = l.finalStop();
        } else {
            const auto& r = static_cast<const QRadialGradient&>(g);
            from = r.center();
            focal = r.focalPoint();
            radius = r.radius();
        }
        bool boxUnits = objectMode;
        if (!objectMode) {
            from = t.map(from);
            to = t.map(to);
            focal = t.map(focal);
            // Box units stretch with the rectangle, which would tilt the colour bands of a slanted
            // gradient; one parallel to a side keeps its look. An empty rectangle is excluded
            // because its sides are divisors below.
            if (linear && bounds && !bounds->isEmpty() && t.type() <= QTransform::TxTranslate &&
                (from.x() == to.x() || from.y() == to.y())) {
                const auto inBox = [&](const QPointF& p) {
                    // Gives the position as a fraction of the rectangle: in one at x 10 with width
                    // 100, a gradient from x 10 to x 60 runs from 0 to 0.5. The painter's shift is
                    // left out, since the box moves with the rectangle.
                    return QPointF((p.x() - bounds->x()) / bounds->width(), (p.y() - bounds->y()) / bounds->height());
                };
                from = inBox(from);
                to = inBox(to);
                boxUnits = true;
            } else {
                // The shapes are written with this shift added, so the gradient has to follow
                // them. Under a matrix it is 0, and the element's transform carries the gradient
                // along.
                const QPointF move(m_dx, m_dy);
                from += move;
                to += move;
                focal += move;
            }
        }
        m_out += linear ? "<linearGradient" : "<radialGradient";
        // Box units are SVG's default and need no attribute.
        if (!boxUnits)
            m_out += " gradientUnits=\"userSpaceOnUse\"";
        if (g.spread() == QGradient::ReflectSpread)
            m_out += " spreadMethod=\"reflect\"";
        else if (g.spread() == QGradient::RepeatSpread)
            m_out += " spreadMethod=\"repeat\"";
        const auto point = [&](const char* x, const char* y, const QPointF& p) {
            attribute(x, p.x());
            attribute(y, p.y());
        };
        if (linear) {
            point("x1", "y1", from);
            point("x2", "y2", to);
        } else {
            point("cx", "cy", from);
            point("fx", "fy", focal);
            attribute("r", radius);
        }
        m_out += '>';
        for (const QGradientStop& stop : g.stops()) {
            m_out += "<stop";
            attribute("offset", stop.first);
            colour("stop-color", "stop-opacity", stop.second);
            m_out += "/>";
        }
        m_out += linear ? "</linearGradient>" : "</radialGradient>";
        const QByteArray definition = m_out.mid(start);
        m_out.truncate(start);
        // The full text without the id is the key, so gradients are shared exactly when they would
        // be written alike.
        const auto known = m_gradients.constFind(definition);
        if (known != m_gradients.constEnd())
            return *known;
        // Entries are never removed while a document is being written, so the count yields numbers
        // from 1 up without repeats.
        const int id = int(m_gradients.size()) + 1;
        m_gradients.insert(definition, id);
        // Before the element that uses it, so a reader meets the
        // definition first.
        const size_t element = m_out.lastElement();
        QByteArray defs = "<defs>" + definition + "</defs>\n";
        // The search starts after the six characters of "<defs>", so the '>' it finds ends the
        // gradient's opening tag, and the id becomes its last attribute.
        defs.insert(defs.indexOf('>', 6), " id=\"g" + QByteArray::number(id) + '"');
        m_out.insert(element, defs);
        return id;
    }

    // Text as XML character data or an attribute value: the markup's own
    // characters escaped, and what XML cannot hold at all left out.
    void escaped(const QString& text)
    {
        QString s;
        s.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A complete surrogate pair is one character beyond 0xFFFF and is kept whole; the
            // extra increment steps over its second half.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                s += c;
                s += text[++i];
                continue;
            }
            const char16_t u = c.unicode();
            // Drops lone surrogates, the two noncharacters and the control characters other than
            // tab, line feed and carriage return, as one of them would make the document invalid
            // XML.
            if (!c.isSurrogate() && u != 0xFFFE && u != 0xFFFF && (u >= 0x20 || u == '\t' || u == '\n' || u == '\r'))
                s += c;
        }
        // Quotes are escaped along with the angle brackets and '&', so the result also fits inside
        // an attribute, as the font family needs.
        m_out += s.toHtmlEscaped().toUtf8();
    }

    QSize m_size;
    int m_resolution;
    QString m_title;
    SvgText m_out;
    // Definition text without its id, mapped to the number used in the id.
    QHash<QByteArray, int> m_gradients;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QTransform m_transform;
    // True while the transform is at most a shift; m_dx and m_dy then hold that shift and are 0
    // otherwise.
    bool m_moveOnly = true;
    double m_dx = 0;
    double m_dy = 0;
    double m_opacity = 1;
};

SvgPicture::SvgPicture(const QSize& size, int resolution, const QString& title)
    : m_size(size),
      m_resolution(resolution),
      m_engine(std::make_unique<SvgPictureEngine>(size, resolution, title))
{
}

SvgPicture::~SvgPicture() = default;

QPaintEngine* SvgPicture::paintEngine() const
{
    // The picture keeps ownership; the pointer is good only as long as the picture lives.
    return m_engine.get();
}

const QByteArray& SvgPicture::Data() const
{
    // A reference into the engine's buffer, which the next begin() on this picture empties. It
    // holds the finished document only once painting has ended.
    return m_engine->data();
}

int SvgPicture::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Rounded to whole millimetres, as a metric is an int, while the document itself keeps six
        // digits: 1000 units at 96 dpi are 265 here and 264.583 there.
        return int(std::lround(m_size.width() * 25.4 / m_resolution));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_resolution));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_resolution;
    case PdmNumColors:
        return 0xffffff;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt expects the ratio multiplied by its fixed scale factor here; for a ratio of 1 that is
        // the factor itself.
        return int(devicePixelRatioFScale());
    default:
        return 0;
    }
}

/*
 * Turns painter calls into a list of DrawOp records. QPainter first reports changed state to the
 * engine through updateState, which keeps its own copy, and then calls a draw function, which
 * stamps that copy onto a new record and appends it to the device's list. The device supplies the
 * engine and plausible metrics, and its queries search the list in drawing order.
 */
#include "tests/support/RecordingPainter.h"

#include <QPainterPath>

class RecordingEngine final : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from transforming or emulating shapes itself, so they
    // arrive in the painter's own coordinates with the transform beside them.
    explicit RecordingEngine(RecordingDevice& dev) : QPaintEngine(QPaintEngine::AllFeatures), m_dev(dev) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override
    {
        // Only the parts flagged dirty are taken over; the others keep the value from an earlier
        // update.
        const auto dirty = s.state();
        if (dirty & DirtyPen)
            m_pen = s.pen();
        if (dirty & DirtyBrush)
            m_brush = s.brush();
        if (dirty & DirtyFont)
            m_font = s.font();
        if (dirty & DirtyTransform)
            m_transform = s.transform();
        if (dirty & DirtyClipEnabled)
            m_clipEnabled = s.isClipEnabled();
        // A clip path is reduced to the bounding rectangle of its mapped shape, rounded outward to
        // whole pixels, so a round clip is recorded larger than it is. A region keeps its shape as
        // far as the transform allows.
        if (dirty & (DirtyClipRegion | DirtyClipPath))
            clipTo(s, dirty & DirtyClipRegion ? s.transform().map(s.clipRegion())
                                              : QRegion(s.transform().map(s.clipPath()).boundingRect().toAlignedRect()));
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            DrawOp op = make(DrawOp::Line);
            op.points << lines[i].p1() << lines[i].p2();
            push(op);
        }
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Integer overloads convert and pass on to the floating-point ones, so each shape is
            // recorded in one place only.
            const QLineF l(lines[i]);
            drawLines(&l, 1);
        }
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            DrawOp op = make(DrawOp::Rect);
            op.rect = rects[i];
            // A polygon made from a rectangle is closed: it holds five points, the last repeating
            // the first.
            op.points = QPolygonF(rects[i]);
            push(op);
        }
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }
    void drawEllipse(const QRectF& r) override
    {
        DrawOp op = make(DrawOp::Ellipse);
        op.rect = r;
        push(op);
    }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        DrawOp op = make(mode == PolylineMode ? DrawOp::Polyline : DrawOp::Polygon);
        for (int i = 0; i < count; ++i)
            op.points << points[i];
        push(op);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF f;
        for (int i = 0; i < count; ++i)
            f << QPointF(points[i]);
        drawPolygon(f.constData(), count, mode);
    }
    void drawPath(const QPainterPath& path) override
    {
        DrawOp op = make(DrawOp::Path);
        op.rect = path.boundingRect();
        push(op);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        DrawOp op = make(DrawOp::Text);
        op.text = item.text();
        op.points << p;
        push(op);
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        // Only the target rectangle is kept, neither the pixels nor the part of the pixmap used.
        DrawOp op = make(DrawOp::Image);
        op.rect = r;
        push(op);
    }

private:
    // A clip the painter set (or replayed after a restore), in device
    // coordinates, combined with the one before as its operation says.
    void clipTo(const QPaintEngineState& s, const QRegion& area)
    {
        switch (s.clipOperation()) {
        case Qt::NoClip:
            m_hasClip = false;
            m_clip = QRegion();
            break;
        case Qt::ReplaceClip:
            m_hasClip = true;
            m_clip = area;
            break;
        case Qt::IntersectClip:
            // With no clip set yet, the area is taken whole; intersecting with the empty initial
            // region would leave nothing.
            m_clip = m_hasClip ? m_clip.intersected(area) : area;
            m_hasClip = true;
            break;
        }
    }

    DrawOp make(DrawOp::Kind kind) const
    {
        // The values follow the field order of DrawOp, and the three empty ones are points, rect
        // and text, which the caller fills in. A field added to DrawOp in between must be added
        // here too.
        DrawOp op{kind, m_pen, m_brush, m_font, m_transform, {}, {}, {}, m_clipEnabled && m_hasClip, m_clip};
        return op;
    }
    void push(const DrawOp& op) { m_dev.m_ops.push_back(op); }

    RecordingDevice& m_dev;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    bool m_clipEnabled = true;
    bool m_hasClip = false;
    QRegion m_clip;
};

RecordingDevice::RecordingDevice(int width, int height)
    : m_width(width), m_height(height), m_engine(std::make_unique<RecordingEngine>(*this))
{
}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const
{
    return m_engine.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    // Millimetres at 96 dpi, 25.4 / 96 in whole numbers: a width of 4000 gives 1016000 / 960 =
    // 1058. This has to agree with the dpi reported below.
    case PdmWidthMM: return m_width * 254 / 960;
    case PdmHeightMM: return m_height * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // Qt expects this ratio as a fixed-point number, so a ratio of 1 is the scale factor itself.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

std::vector<DrawOp> RecordingDevice::ofKind(DrawOp::Kind kind) const
{
    std::vector<DrawOp> out;
    for (const DrawOp& op : m_ops) {
        if (op.kind == kind)
            out.push_back(op);
    }
    return out;
}

// The pointer leads into the recorded list: drawing more on the device or calling clear() can
// invalidate it.
const DrawOp* RecordingDevice::findText(const QString& text) const
{
    for (const DrawOp& op : m_ops) {
        if (op.kind == DrawOp::Text && op.text == text)
            return &op;
    }
    return nullptr;
}

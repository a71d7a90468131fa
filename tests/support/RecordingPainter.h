#pragma once
// A paint device that records what is drawn on it instead of rasterising,
// so tests can check what a symbol draws (texts, lines, shapes, colours) in
// the painter's own coordinates, without comparing pixels.
//
//     RecordingDevice dev;
//     { QPainter p(&dev); component.Paint(p); }
//     const auto texts = dev.texts();   // every text with its pen and font

#include <QBrush>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <vector>

struct DrawOp {
    enum Kind { Line, Rect, Ellipse, Polygon, Polyline, Path, Text, Image };
    Kind kind;
    QPen pen;
    QBrush brush;
    QFont font;
    QTransform transform;
    QPolygonF points;  // line: 2 points; rect/ellipse: the 4 corners; polygon: its corners
    QRectF rect;       // rect, ellipse, path bounds
    QString text;      // text: the string; origin on the baseline in points[0]
    // The painter's clip in device coordinates, when one is set.
    bool clipped = false;
    QRegion clip;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int width = 4000, int height = 4000);
    ~RecordingDevice() override;
    QPaintEngine* paintEngine() const override;

    const std::vector<DrawOp>& ops() const { return m_ops; }
    std::vector<DrawOp> ofKind(DrawOp::Kind kind) const;
    std::vector<DrawOp> texts() const { return ofKind(DrawOp::Text); }
    // The first text op with exactly this string, or nullptr.
    const DrawOp* findText(const QString& text) const;
    void clear() { m_ops.clear(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class RecordingEngine;
    int m_width, m_height;
    std::vector<DrawOp> m_ops;
    std::unique_ptr<QPaintEngine> m_engine;
};

#include "frontpanel/elements/lights/FP_Lampe.h"

#include "frontpanel/elements/switches/GradBtn.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "core/ui/DevicePixels.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- the face

TLampFace::TLampFace(QWidget* parent) : QWidget(parent) {}

void TLampFace::SetLedOn(bool on) { AssignAndRepaint(*this, m_on, on); }
void TLampFace::SetLedPlasticColor(TColor colour) { AssignAndRepaint(*this, m_colour, colour); }
void TLampFace::SetLedClass(int shape)
{
    AssignAndRepaint(*this, m_class, shape >= ialcRect && shape <= ialcTrapezium ? TLedClass(shape) : ialcRect);
}
void TLampFace::SetAngle(int tenths) { AssignAndRepaint(*this, m_angle, NormalAngle(tenths)); }
void TLampFace::SetOuterBorderStyle(int style)
{
    AssignAndRepaint(*this, m_border, style >= iablsUp && style <= iablsNone ? TBorderStyle(style) : iablsNone);
}
void TLampFace::SetOuterBorderDepth(int depth) { AssignAndRepaint(*this, m_depth, std::max(depth, 0)); }
void TLampFace::SetLedPlasticDepth(int depth) { AssignAndRepaint(*this, m_plasticDepth, std::max(depth, 0)); }

void TLampFace::SetBackground(const QPixmap& snapshot, const QRect& part)
{
    // The owner hands the picture over from its own paint, and a repaint of
    // the face paints the owner beneath it again: only another snapshot or
    // part may ask for one, or the two would paint each other for ever.
    const qint64 key = snapshot.isNull() ? 0 : snapshot.cacheKey();
    if (key == m_backgroundKey && part == m_backgroundPart)
        return;
    m_backgroundKey = key;
    m_backgroundPart = part;
    if (snapshot.isNull()) {
        m_background = QPixmap();
        return;
    }
    // The snapshot holds the screen's pixels; the part is in logical ones.
    const qreal ratio = snapshot.devicePixelRatio();
    m_background = snapshot.copy(QRectF(part.topLeft() * ratio, part.size() * ratio).toAlignedRect());
    m_background.setDevicePixelRatio(ratio);
    update();
}

int TLampFace::NormalAngle(int tenths)
{
    int a = tenths % 3600;
    if (a > 1800)
        a -= 3600;
    if (a <= -1800)
        a += 3600;
    return a;
}

QPainterPath TLampFace::Outline(const QRectF& area) const
{
    // The shape is laid into a box that, turned, fills the area: a quarter
    // turn exchanges the box's sides.
    const double radians = m_angle / 10.0 * M_PI / 180.0;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    const double aw = area.width(), ah = area.height();
    // Box sides bw, bh with bw c + bh s = aw and bw s + bh c = ah; near 45
    // degrees the square that fits is taken.
    double bw, bh;
    const double det = c * c - s * s;
    if (std::abs(det) > 0.2) {
        bw = (aw * c - ah * s) / det;
        bh = (ah * c - aw * s) / det;
    } else {
        bw = bh = std::min(aw, ah) / (c + s);
    }
    bw = std::max(bw, 1.0);
    bh = std::max(bh, 1.0);
    QPainterPath path;
    const QRectF box(-bw / 2, -bh / 2, bw, bh);
    switch (m_class) {
    case ialcRect: {
        const double r = std::min(bw, bh) * 0.12;
        path.addRoundedRect(box, r, r);
        break;
    }
    case ialcRound: path.addEllipse(box); break;
    case ialcRomb:
        path.addPolygon(QPolygonF({QPointF(0, box.top()), QPointF(box.right(), 0), QPointF(0, box.bottom()),
                                   QPointF(box.left(), 0)}));
        path.closeSubpath();
        break;
    case ialcHalfCircle:
        path.moveTo(box.left(), box.bottom());
        path.arcTo(QRectF(box.left(), box.top(), bw, 2 * bh), 180, -180);
        path.closeSubpath();
        break;
    case ialcTriangle:
        path.addPolygon(QPolygonF({QPointF(0, box.top()), box.bottomRight(), box.bottomLeft()}));
        path.closeSubpath();
        break;
    case ialcTrapezium:
        path.addPolygon(QPolygonF({QPointF(box.left() + bw * 0.22, box.top()),
                                   QPointF(box.right() - bw * 0.22, box.top()), box.bottomRight(),
                                   box.bottomLeft()}));
        path.closeSubpath();
        break;
    }
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    t.rotate(-m_angle / 10.0);  // positive angles turn counter-clockwise
    return t.map(path);
}

QColor TLampFace::ShownColour() const
{
    const QColor c = toQColor(m_colour);
    if (m_on)
        return c;
    return QColor(c.red() * 35 / 100, c.green() * 35 / 100, c.blue() * 35 / 100);
}

void TLampFace::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const int rim = m_border == iablsNone ? 0 : std::min(m_depth, int(std::min(width(), height()) / 3));
    if (rim > 0) {
        // The rim: light where the light falls on a raised rim, dark on a
        // sunken one.
        QLinearGradient g(all.topLeft(), all.bottomRight());
        const QColor light(250, 250, 250), dark(96, 96, 96);
        g.setColorAt(0, m_border == iablsUp ? light : dark);
        g.setColorAt(1, m_border == iablsUp ? dark : light);
        p.setPen(QPen(QColor(60, 60, 60, 160), 0.8));
        p.setBrush(g);
        p.drawPath(Outline(all));
    }
    const QRectF inner = all.adjusted(rim, rim, -rim, -rim);
    if (inner.width() < 1 || inner.height() < 1)
        return;
    const QPainterPath body = Outline(inner);
    const QColor base = ShownColour();
    // The plastic: brighter toward the light, darker at its edge; a lit
    // lamp glows from inside.
    const QRectF bounds = body.boundingRect();
    QRadialGradient g(bounds.center(), std::max(bounds.width(), bounds.height()) * 0.75,
                      bounds.topLeft() + QPointF(bounds.width() * 0.35, bounds.height() * 0.3));
    g.setColorAt(0, m_on ? base.lighter(165) : base.lighter(140));
    g.setColorAt(0.55, base);
    g.setColorAt(1, base.darker(100 + 20 * std::max(m_plasticDepth, 1)));
    p.setPen(QPen(base.darker(200), 1));
    p.setBrush(g);
    p.drawPath(body);
    // A soft reflection on the upper part of the plastic.
    p.save();
    p.setClipPath(body);
    QLinearGradient shine(bounds.topLeft(), QPointF(bounds.left(), bounds.top() + bounds.height() * 0.5));
    shine.setColorAt(0, QColor(255, 255, 255, m_on ? 120 : 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QRectF(bounds.left() + bounds.width() * 0.12, bounds.top() + bounds.height() * 0.04,
                         bounds.width() * 0.76, bounds.height() * 0.5));
    p.restore();
}

// ---------------------------------------------------------------- the lamp

TPLampe::TPLampe(QWidget* parent) : TPanelElement(parent), m_face(new TLampFace(this))
{
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_face->setEnabled(false);
    m_face->SetLedPlasticDepth(1);
    LampColor = m_face->LedPlasticColor();
    // Lit from the start: it shows its colour as at its nominal voltage.
    SetEingeschaltet(true);
    resize(32, 32);
    setMinimumSize(16, 16);
    SetHint(Lang3("Plastiklampe", "Plastic lamp", "Lampe plastique"));
}

void TPLampe::SetEingeschaltet(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    m_face->SetLedOn(on);
}

void TPLampe::SetNennSpannung(Extended volts)
{
    m_nominal = volts;
    SetIstSpannung(volts);
}

TColor TPLampe::ColourAt(TColor colour, Extended x, Extended n)
{
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    // A nominal voltage that is no positive number shows the colour itself.
    if (!(n > 0) || std::isinf(n))
        return RGB(r, g, b);
    if (x <= n) {
        Extended f = x / n;
        if (f < 0.5L)
            f = 0.3L;
        auto scaled = [&](int c) { return std::max(int(std::nearbyint(double(c * f))), 0); };
        return RGB(scaled(r), scaled(g), scaled(b));
    }
    const int head = std::min({255 - r, 255 - g, 255 - b});
    const Extended k = (x - n) / n;
    auto raised = [&](int c) { return std::min(int(std::nearbyint(double(head * k + c))), 255); };
    return RGB(raised(r), raised(g), raised(b));
}

void TPLampe::SetIstSpannung(Extended volts)
{
    Extended x = std::isnan(volts) ? 0.0L : std::fabs(volts);
    if (x > 2 * m_nominal && !std::isnan(m_nominal))
        x = 2 * m_nominal;
    if (x == m_lastApplied)
        return;
    m_lastApplied = x;
    m_actual = x;
    // The lamp is always lit; darkness is a colour.
    SetEingeschaltet(true);
    m_face->SetLedPlasticColor(ColourAt(LampColor, x, m_nominal));
}

void TPLampe::resizeEvent(QResizeEvent* event)
{
    const int e = BevelExtent();
    m_face->setGeometry(rect().adjusted(e, e, -e, -e));
    TPanelElement::resizeEvent(event);
}

void TPLampe::paintEvent(QPaintEvent* event)
{
    TPanelElement::paintEvent(event);
    const int e = BevelExtent();
    m_face->setGeometry(rect().adjusted(e, e, -e, -e));
    m_face->SetBackground(GetBisteTransparent() ? TransparentSnapshot() : QPixmap(), m_face->geometry());
}


void TPLampe::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeInteger(width());
    w.writeInteger(height());
    w.writeRawInt32(std::int32_t(LampColor));
    w.writeRawByte(m_face->LedClass());
    w.writeInteger(m_face->Angle());
    w.writeInteger(m_face->OuterBorderDepth());
    w.writeRawByte(m_face->OuterBorderStyle());
    w.writeFloat(m_nominal);
}

void TPLampe::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const int w = ReadElementSide(r);
    const int h = ReadElementSide(r);
    resize(w, h);
    LampColor = TColor(std::uint32_t(r.readRawInt32()));
    m_face->SetLedClass(ReadByteCode(r, ialcTrapezium, Lang3("Lampenform", "lamp shape", "forme de lampe")));
    m_face->SetAngle(r.readInteger());
    m_face->SetOuterBorderDepth(ReadRimDepth(r));
    m_face->SetOuterBorderStyle(
        ReadByteCode(r, iablsNone, Lang3("Lampenrand", "lamp rim style", "style du bord de lampe")));
    const Extended nominal = fileVersion >= 3 ? r.readFloat() : m_nominal;
    // The colour is worked out again from the colour just read.
    m_lastApplied = -1;
    SetNennSpannung(nominal);
    update();
}

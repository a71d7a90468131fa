/*
 * Turns a size, a layout type and an angle into the pixels of a pointer instrument. Only the text
 * positions are stored, by LayoutLabels; pivot, scale points, ticks and pointer are worked out
 * anew from the public fields at each call. The face is built from Ticks and ScalePoint, which
 * share one angle convention across all layouts. The pointer goes from the shown angle through
 * PointerTip to PointerLines, which serves both the drawing and the repaint area. Since the fields
 * are public, a caller that changes a text or MeterType must call LayoutLabels itself, while
 * SetSize does so on its own.
 */
#include "frontpanel/elements/meters/MeterPainter.h"

#include "core/Gradient_Fill.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

// The scale's whole sweep, 5π/4 − 3π/4. An angle minus π, divided by this, therefore runs from
// +0.5 at the minimum end to −0.5 at the maximum end.
constexpr double kQuarter = std::numbers::pi / 2;
// Closer than this to its target the pointer is put on it and rests: at
// the largest radius an instrument has on a screen that is far below a
// pixel.
constexpr double kRestDistance = 1e-4;

// Rounds to the nearest integer, halves to even.
int roundHalfEven(double v)
{
    // Ties go to even under the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Used for measuring in LayoutLabels and for drawing in PaintTexts, so the stored widths fit the
// drawn text. The lower bound of 1 matters for tiny sizes, where H / 6 becomes 0 and Qt refuses a
// pixel size of 0.
QFont labelFont(int height)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // A negative height is the character height in pixels.
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}

} // namespace

TMesswerk::TMesswerk()
{
    LayoutLabels();
}

void TMesswerk::SetSize(QSize size)
{
    m_size = size;
    LayoutLabels();
}

// Must run again after a change of text, size or MeterType, because PaintTexts uses the stored
// font heights and positions as they are.
void TMesswerk::LayoutLabels()
{
    const int W = m_size.width(), H = m_size.height();
    // Sets the font height, measures the text in it and places it; `at`
    // gives the left and top from the text's width and height.
    const auto place = [](TLabel& label, int fontHeight, auto at) {
        label.FontHeight = fontHeight;
        const QFontMetrics metrics(labelFont(fontHeight));
        label.Width = metrics.horizontalAdvance(label.Text);
        label.Height = metrics.height();
        const QPoint p = at(label.Width, label.Height);
        label.Left = p.x();
        label.Top = p.y();
    };
    switch (MeterType) {
    case 0:
        // Integer division truncates toward zero, also for the negative font height. At 160 x 96
        // the height is -16 and the top 1152 / 20 = 57.
        place(UnitLabel, (-H) / 6, [&](int lw, int) { return QPoint(W / 2 - lw / 2, 12 * H / 20); });
        place(MinLabel, (-H) / 10, [&](int, int) { return QPoint(W / 13, 12 * H / 14); });
        place(MaxLabel, (-H) / 10, [&](int lw, int) { return QPoint(W - W / 13 - lw, 12 * H / 14); });
        place(CaptionLabel, (-H) / 9, [&](int lw, int) { return QPoint(W / 2 - lw / 2, H / 9); });
        break;
    case 1:
        place(UnitLabel, (-H) / 6, [&](int lw, int) { return QPoint(W / 2 - lw / 2, roundHalfEven(16.0 * H / 20)); });
        place(MinLabel, roundHalfEven(-H / 8.0), [&](int, int) { return QPoint(W / 13, roundHalfEven(H / 20.0)); });
        place(MaxLabel, roundHalfEven(-H / 8.0), [&](int lw, int) { return QPoint(W - W / 13 - lw, roundHalfEven(H / 20.0)); });
        place(CaptionLabel, roundHalfEven(-H / 8.0), [&](int lw, int) { return QPoint(W / 2 - lw / 2, roundHalfEven(H / 20.0)); });
        break;
    case 2:
    case 3: {
        // The fixed 4 keeps the text at least 4 pixels high on a very small face. Rounding here
        // and truncation for the unit can differ by one: H = 110 gives -8 here and -7 there.
        const int small = roundHalfEven(-H / 30.0 - 4);
        place(UnitLabel, (-H) / 30 - 4, [&](int, int lh) { return QPoint(roundHalfEven(16.0 * W / 20), H / 2 - lh / 2); });
        place(MinLabel, small, [&](int, int lh) { return QPoint(roundHalfEven(W / 4.0), H - lh); });
        place(MaxLabel, small, [&](int, int) { return QPoint(roundHalfEven(W / 4.0), 0); });
        place(CaptionLabel, small, [&](int, int lh) { return QPoint(roundHalfEven(W / 20.0), H / 2 - lh / 2); });
        break;
    }
    default: {
        // The quarter circles: the unit in the open part of the face, the
        // range ends beside the ends of the scale, the caption in the
        // corner the scale leaves free.
        const bool right = MeterType == 5 || MeterType == 7;  // pivot at the right
        const bool top = MeterType >= 6;                      // pivot at the top
        // The unit is centred a third of the face away from both edges that meet at the pivot's
        // corner: for type 4 at 90 x 90 that is (30, 60).
        const double unitX = right ? 2.0 * W / 3 : W / 3.0;
        const double unitY = top ? H / 3.0 : 2.0 * H / 3;
        place(UnitLabel, (-H) / 6, [&](int lw, int lh) {
            return QPoint(roundHalfEven(unitX - lw / 2.0), roundHalfEven(unitY - lh / 2.0));
        });
        switch (MeterType) {
        case 4:
            place(MinLabel, (-H) / 12, [&](int lw, int lh) { return QPoint(W - lw - 2, H - lh); });
            place(MaxLabel, (-H) / 12, [&](int, int) { return QPoint(2, 2); });
            place(CaptionLabel, (-H) / 9, [&](int lw, int) { return QPoint(W - lw - 2, 2); });
            break;
        case 5:
            place(MinLabel, (-H) / 12, [&](int, int lh) { return QPoint(2, H - lh); });
            place(MaxLabel, (-H) / 12, [&](int lw, int) { return QPoint(W - lw - 2, 2); });
            place(CaptionLabel, (-H) / 9, [&](int, int) { return QPoint(2, 2); });
            break;
        case 6:
            place(MinLabel, (-H) / 12, [&](int, int lh) { return QPoint(2, H - lh); });
            place(MaxLabel, (-H) / 12, [&](int lw, int) { return QPoint(W - lw - 3, 2); });
            place(CaptionLabel, (-H) / 9, [&](int lw, int lh) { return QPoint(W - lw - 3, H - lh); });
            break;
        default:
            place(MinLabel, (-H) / 12, [&](int lw, int lh) { return QPoint(W - lw - 3, H - lh); });
            place(MaxLabel, (-H) / 12, [&](int, int) { return QPoint(2, 2); });
            place(CaptionLabel, (-H) / 9, [&](int, int lh) { return QPoint(2, H - lh); });
            break;
        }
        break;
    }
    }
}

// For types 0 and 4 to 7 the pointer really starts here; for type 0 at 160 x 96 that is (80, 144),
// below the face. For the straight types 1 to 3 it is only a reference point for ScalePoint and
// PointerTip.
QPoint TMesswerk::Pivot() const
{
    const int W = m_size.width(), H = m_size.height();
    switch (MeterType) {
    case 0:
    case 1:
        return {W / 2, H + H / 2};
    case 2:
        return {(-W) / 2, H / 2};
    case 3:
        return {W + W / 2, H / 2};
    case 4:
        return {roundHalfEven(W / 10.0), roundHalfEven(H - H * 1.25 / 10)};
    case 5:
        return {roundHalfEven(W - W / 10.0), roundHalfEven(H - H * 1.25 / 10)};
    case 6:
        return {roundHalfEven(W / 10.0), roundHalfEven(H * 1.25 / 10)};
    default:
        return {roundHalfEven(W - W / 10.0), roundHalfEven(H * 1.25 / 10)};
    }
}

// With sine for x, cosine for y and y growing downward, the angle π points straight up in type 0:
// at 160 x 96, r = 108 gives (80, 36). For types 2 to 5 an angle lies at the opposite end from
// where PointerTip puts it. Evenly spaced ticks fall on the same places either way; Ticks mirrors
// the logarithmic ones.
QPoint TMesswerk::ScalePoint(int r, double angle) const
{
    const int W = m_size.width(), H = m_size.height();
    const QPoint p = Pivot();
    const int px = p.x(), py = p.y();
    const double c = angle - std::numbers::pi / 4;
    // Position along a straight scale.
    const double along = (angle - std::numbers::pi) / kQuarter;
    switch (MeterType) {
    case 0:
        return {px + int(r * std::sin(angle)), py + int(r * std::cos(angle))};
    case 1:
        // The radius only shifts the point across the scale, three pixels per unit. With H = 96
        // the base line, r = 108, lies at 144 - 324 + 240 = 60, and a long tick of 13 units
        // reaches up to 21.
        return {px - roundHalfEven(0.8 * W * along), py - roundHalfEven(3.0 * r) + roundHalfEven(20.0 * H / 8)};
    case 2:
        return {px + roundHalfEven(3.0 * r) - roundHalfEven(20.0 * W / 8), py - roundHalfEven(0.8 * H * along)};
    case 3:
        return {px - roundHalfEven(3.0 * r) + roundHalfEven(20.0 * W / 8), py - roundHalfEven(0.8 * H * along)};
    case 4:
        return {px + int(0.6 * r * std::sin(c)), py + int(0.6 * r * std::cos(c))};
    case 5:
        return {px - int(0.6 * r * std::sin(c)), py + int(0.6 * r * std::cos(c))};
    case 6:
        return {px + int(0.6 * r * std::sin(c)), py - int(0.6 * r * std::cos(c))};
    default:
        return {px - int(0.6 * r * std::sin(c)), py - int(0.6 * r * std::cos(c))};
    }
}

QPoint TMesswerk::PointerTip(double angle) const
{
    const int W = m_size.width(), H = m_size.height();
    const QPoint p = Pivot();
    const int px = p.x(), py = p.y();
    const double c = angle - std::numbers::pi / 4;
    const double along = (angle - std::numbers::pi) / kQuarter;
    const int L = roundHalfEven(8.0 * H / 10);  // the quarter circles' pointer length
    switch (MeterType) {
    case 0: {
        // Ends the tip among the ticks: at H = 96 the length is about 113, between the arc at 108
        // and the end of a long tick at 121.
        const double length = H + H / 5.6;
        return {px + int(length * std::sin(angle)), py + int(length * std::cos(angle))};
    }
    case 1:
        return {px - roundHalfEven(0.8 * W * along), roundHalfEven(H / 3.0)};
    case 2:
        return {roundHalfEven(2.0 * W / 3), py + roundHalfEven(0.8 * H * along)};
    case 3:
        return {roundHalfEven(W - 2.0 * W / 3), py + roundHalfEven(0.8 * H * along)};
    case 4:
        // Sine and cosine swap places compared with ScalePoint. At the minimum end c is π and the
        // tip lies L to the right of the pivot, beside the minimum text; at the maximum end c is
        // π/2 and it stands straight above.
        return {px - int(L * std::cos(c)), py - int(L * std::sin(c))};
    case 5:
        return {px + int(L * std::cos(c)), py - int(L * std::sin(c))};
    case 6:
        return {px + int(L * std::sin(c)), py - int(L * std::cos(c))};
    default:
        return {px - int(L * std::sin(c)), py - int(L * std::cos(c))};
    }
}

// Two one-pixel lines side by side make a two-pixel pointer. The second is shifted across the
// pointer's direction: for types 4 and 7, which run between bottom left and top right, by (1, 1),
// for types 5 and 6 by (1, -1).
std::array<QLine, 2> TMesswerk::PointerLines(QPoint tip) const
{
    const int W = m_size.width(), H = m_size.height();
    const QPoint p = Pivot();
    const int px = p.x(), py = p.y(), a = tip.x(), b = tip.y();
    switch (MeterType) {
    case 0:
        return {QLine(px, py, a, b), QLine(px + 1, py, a + 1, b)};
    case 1:
        return {QLine(a, H - 1, a, b), QLine(a + 1, H - 1, a + 1, b)};
    case 2:
        return {QLine(1, b, a, b), QLine(1, b + 1, a, b + 1)};
    case 3:
        return {QLine(W, b, a, b), QLine(W, b + 1, a, b + 1)};
    case 4:
    case 7:
        return {QLine(px, py, a, b), QLine(px + 1, py + 1, a + 1, b + 1)};
    default:
        return {QLine(px, py, a, b), QLine(px + 1, py - 1, a + 1, b - 1)};
    }
}

QRect TMesswerk::PointerRect(QPoint tip) const
{
    // Starts as a null rectangle, which the union ignores. Each line's rectangle is normalized
    // first, because the tip may lie left of or above the line's start.
    QRect r;
    for (const QLine& line : PointerLines(tip))
        r |= QRect(line.p1(), line.p2()).normalized();
    // A pen of width 1 may touch the pixels beside a line's ends.
    return r.adjusted(-1, -1, 1, 1);
}

int TMesswerk::ScaleRadius() const
{
    const int B = (MeterType == 2 || MeterType == 3) ? m_size.width() : m_size.height();
    return B + B / 8;
}

int TMesswerk::LongTick() const
{
    return ((MeterType == 2 || MeterType == 3) ? m_size.width() : m_size.height()) / 7;
}

int TMesswerk::ShortTick() const
{
    return ((MeterType == 2 || MeterType == 3) ? m_size.width() : m_size.height()) / 12;
}

// Returns n + 2 ticks. On a linear scale the extra first one coincides with tick 0, and both are
// long when GrossStart is 1.
std::vector<TMesswerk::TTick> TMesswerk::Ticks() const
{
    std::vector<TTick> ticks;
    ticks.push_back({kMeterMinAngle, GrossStart == 1});
    // At least one division, since n is a divisor below.
    const int n = std::max(Skalenteile, 1);
    // The logarithmic scales of the types whose scale runs the other way
    // round (straight vertical ones and the lower quarter circles) are
    // mirrored.
    const bool mirrored = MeterType >= 2 && MeterType <= 5;
    int j = 0;
    for (int i = 0; i <= n; ++i) {
        ++j;
        // Runs from 0 at i = 0 to the full sweep at i = n, where log10(10) = 1. Halfway,
        // log10(5.5) = 0.74, so tick 10 of 20 already stands at 74 % of the sweep.
        const double logPart = std::log10(1 + 9.0 * i / n) * kQuarter;
        double angle = kMeterMinAngle - i * kQuarter / n;
        if (ScaleKind == 1)
            angle = mirrored ? kMeterMaxAngle + logPart : kMeterMinAngle - logPart;
        else if (ScaleKind == 2)
            angle = mirrored ? kMeterMinAngle - logPart : kMeterMaxAngle + logPart;
        // j counts the ticks since the last long one. With GrossStart 3 and GrossSchritt 5, ticks
        // i = 2, 7, 12 and so on are long. A GrossSchritt of 0 leaves only the first long one,
        // because j is at least 1 here.
        const bool isLong = GrossStart > 0 && (i + 1 == GrossStart || (j == GrossSchritt && i + 1 > GrossStart));
        if (isLong)
            j = 0;
        ticks.push_back({angle, isLong});
    }
    return ticks;
}

void TMesswerk::PaintScale(QPainter& p) const
{
    // Drops arc, mirror band and ticks; the background and the texts are still painted.
    if (ScaleKind == 3)
        return;
    const int B = (MeterType == 2 || MeterType == 3) ? m_size.width() : m_size.height();
    const int r0 = ScaleRadius();
    const QColor scale = toQColor(ScalePenColor);
    // A polyline through ScalePoint serves every layout, curved or straight.
    const auto arc = [&](int r, int segments) {
        QPolygon line;
        for (int k = 0; k <= segments; ++k)
            line << ScalePoint(r, kMeterMaxAngle + k * kQuarter / segments);
        p.drawPolyline(line);
    };
    p.setPen(QPen(scale, 1));
    arc(r0, 100);
    p.setPen(QPen(toQColor(MirrorColor), 2));
    // The straight scales take a smaller inset because ScalePoint triples it: at B = 96, 96 / 25 =
    // 3 units are 9 pixels, the same as 96 / 10 = 9 in type 0.
    arc(r0 - (MeterType == 0 || MeterType >= 4 ? B / 10 : B / 25), 50);
    p.setPen(QPen(scale, 1));
    for (const TTick& tick : Ticks())
        p.drawLine(ScalePoint(r0, tick.Angle), ScalePoint(r0 + (tick.Long ? LongTick() : ShortTick()), tick.Angle));
}

void TMesswerk::PaintTexts(QPainter& p) const
{
    p.setPen(toQColor(ScalePenColor));
    const auto draw = [&](const TLabel& label, const QString& text) {
        if (text.isEmpty())
            return;
        const QFont font = labelFont(label.FontHeight);
        p.setFont(font);
        // drawText expects the baseline, while Top is the upper edge of the text, hence the
        // ascent.
        p.drawText(label.Left, label.Top + QFontMetrics(font).ascent(), text);
    };
    // The vertical scales show the unit behind each range end, such as "100 mA", and draw neither
    // the unit nor the caption by itself.
    if (MeterType == 2 || MeterType == 3) {
        draw(MinLabel, MinLabel.Text + QLatin1Char(' ') + UnitLabel.Text);
        draw(MaxLabel, MaxLabel.Text + QLatin1Char(' ') + UnitLabel.Text);
        return;
    }
    draw(UnitLabel, UnitLabel.Text);
    draw(CaptionLabel, CaptionLabel.Text);
    draw(MinLabel, MinLabel.Text);
    draw(MaxLabel, MaxLabel.Text);
}

void TMesswerk::PaintFace(QPainter& p) const
{
    p.save();
    // When skipped, nothing is filled and whatever the device already holds shows through.
    if (!SkipBackground) {
        const TColor back = fromQColor(toQColor(BackColor));
        GradientRect(p, TRect{0, 0, m_size.width(), m_size.height()}, back, ScaleColor(back, 1.08), true, true);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintScale(p);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    PaintTexts(p);
    p.restore();
}

void TMesswerk::PaintPointer(QPainter& p, QPoint tip) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(toQColor(PointerColor), 1));
    for (const QLine& line : PointerLines(tip))
        p.drawLine(line);
    p.restore();
}

void TMesswerk::Paint(QPainter& p) const
{
    PaintFace(p);
    PaintPointer(p, PointerTip(ShownAngle()));
}

// The distance d is taken once, so the five parts of a step are equal. A far step covers 5 / (6T)
// of d, a near one 5 / (3T). With T = 20 and d = -0.3 the pointer moves by -0.025. Only T = 1
// overshoots, by two thirds of d; from T = 2 on a near step covers at most 5/6.
bool TMesswerk::Step()
{
    // Also keeps T = 0 out of the divisions below. CurrentAngle is not brought along here;
    // ShownAngle reads the target instead.
    if (Traegheit == 0)
        return false;
    const double T = Traegheit;
    const double d = TargetAngle - CurrentAngle;
    // Keeps an overshoot from carrying the pointer past either end of the scale.
    const auto clamp = [this] {
        if (CurrentAngle < kMeterMaxAngle)
            CurrentAngle = kMeterMaxAngle;
        if (CurrentAngle >= kMeterMinAngle)
            CurrentAngle = kMeterMinAngle;
    };
    // Close to the target the pointer moves twice as fast, so small inertia
    // values overshoot and swing in like a damped needle.
    if (std::abs(d) < 0.6) {
        for (int k = 0; k < 5; ++k) {
            CurrentAngle += d / (T / 2) / 6;
            clamp();
        }
    } else {
        for (int k = 0; k < 5; ++k) {
            clamp();
            CurrentAngle += d / T / 6;
        }
    }
    if (std::abs(TargetAngle - CurrentAngle) < kRestDistance) {
        // Each step leaves a fraction of the distance, so the target is generally not hit exactly.
        // This assignment ends the approach and makes the exact comparison in Moving come out
        // false.
        CurrentAngle = TargetAngle;
        return false;
    }
    return true;
}

bool TMesswerk::Moving() const
{
    return Traegheit != 0 && CurrentAngle != TargetAngle;
}

QList<QImage> TMesswerk::MeterBitmaps(QSize size)
{
    QList<QImage> pictures;
    for (int type = 0; type < kMeterTypes; ++type) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and a face narrower or lower than the picture leaves
        // some of them unpainted.
        image.fill(Qt::transparent);
        TMesswerk meter;
        meter.MeterType = type;
        meter.Skalenteile = 10;
        meter.GrossSchritt = 5;
        // The face in the layout's own proportions, centred.
        QSize face = size;
        if (type == 0)
            face.setHeight(std::min(size.height(), roundHalfEven(size.width() * 3.0 / 5)));
        else if (type >= 4)
            face = QSize(std::min(size.width(), size.height()), std::min(size.width(), size.height()));
        // Comes after MeterType, because the label layout it triggers depends on the type.
        meter.SetSize(face);
        // Points to the middle of the scale. Setting both angles makes the picture independent of
        // the inertia.
        meter.TargetAngle = meter.CurrentAngle = std::numbers::pi;
        QPainter p(&image);
        // Must precede the clip, whose rectangle is given in the shifted coordinates. In a 48 x 32
        // picture the 32 x 32 quarter circles move 8 pixels to the right.
        p.translate((size.width() - face.width()) / 2, (size.height() - face.height()) / 2);
        // Cuts off what reaches beyond the face, such as the lower part of the type 0 pointer,
        // whose pivot lies below it.
        p.setClipRect(QRect(QPoint(), face));
        meter.Paint(p);
        p.setClipping(false);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(), face).adjusted(0, 0, -1, -1));
        p.end();
        pictures << image;
    }
    return pictures;
}

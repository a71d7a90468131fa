/*
 * Turns a level in percent into a pixel position along a light bar and paints it as a filled bar
 * in colour zones or as a short light point. SetWert ends in SetLEDProzent, which sets m_target;
 * the attack and decay ticks then move m_current toward it, or it jumps there when the interval
 * for that direction is 0. drawAt asks for a repaint when the position has changed, and paintEvent
 * draws from m_current and the stored percentage. Positions depend on size and orientation, so a
 * change of either writes the value again.
 */
#include "frontpanel/elements/lights/FP_Leuchtbalken.h"

#include "core/Globals.h"
#include "core/Stream.h"

#include <QPainter>
#include <QResizeEvent>

namespace {

constexpr TColor kUnlit = clGray;

} // namespace

TLeuchtbalken::TLeuchtbalken(QWidget* parent) : TLevelBar(parent)
{
    HelpContextOfDialog = 18025;
    SetHint(Lang3("Leuchtbalken", "Luminous row", "Rampe lumineuse"));
    resize(FittedSize(QSize(16, 160)));
    SetLEDAttack(0);
    SetLEDDecay(50);
    SetWert(0);
}

int TLeuchtbalken::Pos(int p) const
{
    // With a bevel extent of 0 and a height of 157 the run is 155: growing up, 0 % gives 156, 40 %
    // gives 94 and 100 % gives 1. The end with the larger coordinate lies one pixel past barArea,
    // which fits span, as that leaves its larger end out.
    const int e = BevelExtent();
    const int o = LEDOrientation();
    const int run = (IsVerticalRun(o) ? height() : width()) - 2 * e - 2;
    const int share = (o == LBoben || o == LBlinks) ? 100 - p : p;
    return e + run * share / 100 + 1;
}

void TLeuchtbalken::SetLEDProzent(int p)
{
    StorePercent(p);
    m_target = Pos(LEDProzent());
    const int o = LEDOrientation();
    // Up and left grow toward smaller coordinates.
    const bool towardSmaller = o == LBoben || o == LBlinks;
    const bool rising = towardSmaller ? m_current > m_target : m_current < m_target;
    const bool falling = towardSmaller ? m_current < m_target : m_current > m_target;
    if ((LEDAttack() == 0 && rising) || (LEDDecay() == 0 && falling)) {
        m_current = m_target;
        drawAt(m_current);
    }
}

void TLeuchtbalken::SetLEDOrientation(int orientation)
{
    if (orientation == LEDOrientation())
        return;
    TLevelBar::SetLEDOrientation(orientation);
    // m_target is still a pixel on the old axis; writing the value again computes it for the new
    // one.
    SetWert(Wert());
    update();
}

void TLeuchtbalken::DecayTick()
{
    // A tenth of the remaining distance, at least one pixel: 155 pixels away moves by 15, 19 away
    // by 1. The step can't exceed the distance left, so the level doesn't pass the target. A level
    // that has to rise is left to AttackTick.
    const int step = std::max(std::abs(m_target - m_current) / 10, 1);
    const int o = LEDOrientation();
    if (o == LBoben || o == LBlinks) {
        if (m_current < m_target)
            m_current += step;
    } else if (m_target < m_current) {
        m_current -= step;
    }
    drawAt(m_current);
}

void TLeuchtbalken::AttackTick()
{
    const int step = std::max(std::abs(m_target - m_current) / 10, 1);
    const int o = LEDOrientation();
    if (o == LBoben || o == LBlinks) {
        if (m_target < m_current)
            m_current -= step;
    } else if (m_current < m_target) {
        m_current += step;
    }
    drawAt(m_current);
}

void TLeuchtbalken::drawAt(int y)
{
    if (y == m_lastDrawn)
        return;
    m_lastDrawn = y;
    update(barArea());
}

QRect TLeuchtbalken::barArea() const
{
    const int e = BevelExtent();
    return QRect(QPoint(e + 1, e + 1), QPoint(width() - e - 2, height() - e - 2));
}

void TLeuchtbalken::span(QPainter& p, int u, int v, TColor colour) const
{
    const QRect area = barArea();
    // From the smaller end up to the larger one, which stays out.
    const int lo = std::min(u, v), hi = std::max(u, v) - 1;
    if (hi < lo)
        return;
    const QRect r = IsVerticalRun(LEDOrientation()) ? QRect(QPoint(area.left(), lo), QPoint(area.right(), hi))
                                                      : QRect(QPoint(lo, area.top()), QPoint(hi, area.bottom()));
    // Clipped because the zone limits come unchecked from the stream, and one outside 0..100 gives
    // a position beyond the bar.
    p.fillRect(r.intersected(area), toQColor(colour));
}

TColor TLeuchtbalken::zoneColour(int pct) const
{
    if (pct > Limit3)
        return ZoneColor4;
    if (pct > Limit2)
        return ZoneColor3;
    if (pct > Limit1)
        return ZoneColor2;
    return ZoneColor1;
}

void TLeuchtbalken::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const QRect area = barArea();
    if (!area.isValid())
        return;
    p.fillRect(area, toQColor(kUnlit));
    const int y = m_current;
    // This paint shows m_current whatever caused it, so drawAt can skip a tick at the same
    // position.
    m_lastDrawn = y;
    const int pct = LEDProzent();
    if (LEDModus() == Balken) {
        const int p0 = Pos(0), p1 = Pos(Limit1), p2 = Pos(Limit2), p3 = Pos(Limit3);
        // The top zone reaches from its lower limit to the level, the zones
        // below it fill their own stretch; above the level the bar is unlit.
        if (pct > Limit3) {
            span(p, p3, y, ZoneColor4);
            span(p, p2, p3, ZoneColor3);
            span(p, p1, p2, ZoneColor2);
            span(p, p0, p1, ZoneColor1);
        } else if (pct > Limit2) {
            span(p, p2, y, ZoneColor3);
            span(p, p1, p2, ZoneColor2);
            span(p, p0, p1, ZoneColor1);
        } else if (pct > Limit1) {
            span(p, p1, y, ZoneColor2);
            span(p, p0, p1, ZoneColor1);
        } else {
            span(p, p0, y, ZoneColor1);
        }
        // Must come last. While a bar 157 high (up, bevel extent 0) still rises toward 90 %, y may
        // be 156: with the default limits the zones above have coloured 32 to 155, and this span
        // from 1 to 155 turns that stretch unlit again.
        span(p, Pos(100), y, kUnlit);
    } else {
        // The point, three pixels long, kept inside the bar at both ends
        // (at 0 % and 100 % it would lie mostly beyond the bar).
        const bool vertical = IsVerticalRun(LEDOrientation());
        const int first = vertical ? area.top() : area.left();
        const int last = vertical ? area.bottom() : area.right();
        // On a bar 157 high (up, bevel extent 0), 0 % gives y = 156 and a point from 153 to 155;
        // 100 % gives y = 1 and a point from 1 to 3.
        const int from = std::max(first, std::min(y - 2, last - 2));
        span(p, from, from + 3, zoneColour(pct));
    }
    // The division lines every four pixels.
    p.setPen(QPen(toQColor(clSilver), 0));
    const int e = BevelExtent();
    if (IsVerticalRun(LEDOrientation())) {
        // A height of 4k + 1 makes this length odd, so it is no multiple of 4 and the last line
        // stays inside the bar: 155 gives 39 lines, from 1 to 153.
        const int length = height() - 2 * e - 2;
        for (int h = 0; length >= 0 && h <= length / 4; ++h)
            p.drawLine(e + 1, e + 1 + 4 * h, width() - e - 2, e + 1 + 4 * h);
    } else {
        const int length = width() - 2 * e - 2;
        for (int h = 0; length >= 0 && h <= length / 4; ++h)
            p.drawLine(e + 1 + 4 * h, e + 1, e + 1 + 4 * h, height() - e - 2);
    }
}

QSize TLeuchtbalken::FittedSize(QSize size) const
{
    // The division truncates toward zero, so without the test a length of 0 would grow to 1.
    const auto fit = [](int length) { return length >= 1 ? (length - 1) / 4 * 4 + 1 : length; };
    if (IsVerticalRun(LEDOrientation()))
        size.setHeight(fit(size.height()));
    else
        size.setWidth(fit(size.width()));
    return size;
}

void TLeuchtbalken::SetElementBounds(const QRect& bounds)
{
    setGeometry(QRect(bounds.topLeft(), FittedSize(bounds.size())));
    SetWert(Wert());
}

void TLeuchtbalken::resizeEvent(QResizeEvent* event)
{
    TLevelBar::resizeEvent(event);
    // FittedSize leaves a fitted size as it is, so the nested resize ends after one round.
    if (FittedSize(size()) != size())
        resize(FittedSize(size()));
    SetWert(Wert());
}

// ----------------------------------------------------------------- stream

void TLeuchtbalken::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeInteger(width());
    w.writeInteger(height());
    WriteZones(w);
    w.writeRawByte(std::uint8_t(LEDModus()));
    w.writeRawInt16(std::int16_t(LEDAttack()));
    w.writeRawInt16(std::int16_t(LEDDecay()));
    w.writeRawByte(std::uint8_t(LEDOrientation()));
    WriteRawDouble(w, Von);
    WriteRawDouble(w, Bis);
}

void TLeuchtbalken::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const qint64 sizeAt = r.stream().position();
    const int w = r.readInteger();
    const int h = r.readInteger();
    if (w < 0 || h < 0 || w > kMaxElementSide || h > kMaxElementSide)
        throw StreamError(StreamError::Kind::BadValue, sizeAt,
                          Lang3("Größe %1 x %2", "size %1 x %2", "taille %1 x %2").arg(w).arg(h));
    const TZones zones = ReadZones(r);
    const int modus = ReadRawChoice(r, 1, Lang3("Balkenmodus", "bar mode", "mode de barre"));
    const int attack = r.readRawInt16();
    const int decay = r.readRawInt16();
    const int orientation = ReadRawChoice(r, 3, Lang3("Ausrichtung", "orientation", "orientation"));
    const double von = ReadRawDouble(r);
    const double bis = ReadRawDouble(r);
    // The stream is read to its end before these fields change, so a StreamError above leaves them
    // as they were. The orientation goes in before the resize, because FittedSize picks the axis
    // by it, and Von and Bis before SetWert, which needs them for the percentage.
    TakeZones(zones);
    StoreModus(modus);
    TLevelBar::SetLEDOrientation(orientation);
    Von = von;
    Bis = bis;
    resize(FittedSize(QSize(w, h)));
    SetLEDAttack(attack);
    SetLEDDecay(decay);
    SetWert(Wert());
    update();
}

/*
 * Turns a percentage into a row of lit and dark LEDs and paints it. SetLEDProzent converts the
 * percentage into a target index that counts downward, so a smaller index is a higher level. The
 * shown index either jumps there at once or moves closer with each AttackTick or DecayTick, and
 * Show turns it into per-LED states. Show and paintEvent both take their geometry from LEDRect, so
 * the area invalidated is the area drawn.
 */
#include "frontpanel/elements/lights/FP_LEDBar.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "frontpanel/elements/lights/FP_LED.h"

#include <QPaintEvent>
#include <QPainter>

TLEDBAR::TLEDBAR(QWidget* parent) : TLevelBar(parent)
{
    HelpContextOfDialog = 18020;
    SetHint(Lang3("LED-Bar", "LED bar", "Bargraph à leds"));
    resize(16, 160);
    SetLEDAnzahl(10);
    // With attack 0 a rise is shown at once by SetLEDProzent; the non-zero decay leaves a fall to
    // DecayTick.
    SetLEDAttack(0);
    SetLEDDecay(50);
}

void TLEDBAR::assignZoneColours()
{
    const int n = m_count;
    for (int i = 1; i <= n; ++i) {
        // The share of the bar below LED i: with 10 LEDs, LED 1 gets 90 and LED 10 gets 0. The
        // highest limit is tested first, so an LED reaching several limits takes the topmost zone.
        const long double p = (long double)(n - i) * 100 / n;
        TColor& c = m_leds[size_t(i - 1)].Colour;
        if (p >= Limit3)
            c = ZoneColor4;
        else if (p >= Limit2)
            c = ZoneColor3;
        else if (p >= Limit1)
            c = ZoneColor2;
        else
            c = ZoneColor1;
    }
    update();
}

void TLEDBAR::SetLEDAnzahl(int n)
{
    m_count = std::clamp(n, kMinLEDs, kMaxLEDs);
    // LEDs beyond the count are dark; the level is shown on the new count.
    for (size_t i = size_t(m_count); i < m_leds.size(); ++i)
        m_leds[i].Lit = false;
    assignZoneColours();
    ShowAgain();
}

void TLEDBAR::SetLEDShape(int shape)
{
    m_shape = std::clamp(shape, 0, 5);
    update();
}

void TLEDBAR::SetLEDPeakHold(bool on)
{
    m_peakHold = on;
    // Storing the same percentage again gives the same target while the count is unchanged, and an
    // equal target pulls the peak marker onto it, dropping a marker left by an earlier fall.
    SetLEDProzent(LEDProzent());
    ShowAgain();
}

void TLEDBAR::SetLEDOrientation(int orientation)
{
    TLevelBar::SetLEDOrientation(orientation);
    update();
}

void TLEDBAR::SetLEDProzent(int p)
{
    StorePercent(p);
    p = LEDProzent();
    const int old = m_target;
    // In 80-bit arithmetic as the level always was: 100 LEDs at 41 % give
    // 59 here, where 64-bit arithmetic gives 60.
    m_target = int((100.0L - p) / 100.0L * m_count) + 1;
    // A fall leaves the marker where it was; a rise or an unchanged target moves it.
    if (old >= m_target)
        m_peak = m_target;
    if ((LEDAttack() == 0 && m_current > m_target) || (LEDDecay() == 0 && m_current < m_target)) {
        Show(m_target);
        m_current = m_target;
    }
}

void TLEDBAR::AttackTick()
{
    if (m_current > m_target)
        m_current -= std::max((m_current - m_target) / 10, 1);
    Show(m_current);
}

void TLEDBAR::DecayTick()
{
    if (m_current < m_target)
        m_current += std::max((m_target - m_current) / 10, 1);
    Show(m_current);
}

void TLEDBAR::Show(int level)
{
    const bool bar = LEDModus() == Balken;
    for (int i = m_count; i >= 1; --i) {
        // Level 6 of 10 lights LEDs 6 to 10. The peak marker counts in bar mode only, and an index
        // of 0 or count + 1 matches no LED.
        const bool lit = bar ? (i >= level || (i == m_peak && m_peakHold)) : i == level;
        Led& led = m_leds[size_t(i - 1)];
        if (lit == led.Lit)
            continue;
        led.Lit = lit;
        ++m_invalidated;
        update(LEDRect(i));
    }
}

QRect TLEDBAR::LEDRect(int i) const
{
    const int e = BevelExtent();
    const QRect r = rect().adjusted(e, e, -e, -e);
    const bool vertical = IsVerticalRun(LEDOrientation());
    const int length = vertical ? r.height() : r.width();
    const int n = m_count, g = LEDGap, a = i - 1;
    // Rounded down to whole pixels, with the remainder split between both ends: 156 pixels, 10
    // LEDs and gap 2 give 13 per LED and an offset of 4. A bar too short for its gaps yields an
    // invalid rectangle, which paintEvent skips.
    const int s = int(double(length - g * (n - 1)) / n);
    const int off = (length - n * s - g * (n - 1)) / 2;
    const int o = LEDOrientation();
    const int k = (o == LBoben || o == LBlinks) ? a : n - 1 - a;
    const int along = (vertical ? r.top() : r.left()) + off + k * (s + g);
    if (vertical) {
        if (m_shape == lsCircle)
            return QRect(QPoint((width() - s) / 2, along), QPoint((width() + s) / 2 - 1, along + s - 1));
        return QRect(r.left(), along, r.width(), s);
    }
    if (m_shape == lsCircle)
        return QRect(QPoint(along, (height() - s) / 2), QPoint(along + s - 1, (height() + s) / 2 - 1));
    return QRect(along, r.top(), s, r.height());
}

void TLEDBAR::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    PaintFrame(p);
    for (int i = 1; i <= m_count; ++i) {
        const QRect r = LEDRect(i);
        if (!r.isValid() || !event->rect().intersects(r))
            continue;
        const Led& led = m_leds[size_t(i - 1)];
        DrawLedShape(p, m_shape, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(),
                     led.Lit ? led.Colour : clGray);
    }
}

// ----------------------------------------------------------------- stream

void TLEDBAR::WriteToStream(StreamWriter& w)
{
    // The field order must match ReadFromStream; the gap stays last because files below version 40
    // are read without it.
    TPanelElement::WriteToStream(w);
    WriteZones(w);
    w.writeRawByte(std::uint8_t(m_shape));
    w.writeRawInt16(std::int16_t(m_count));
    w.writeRawByte(std::uint8_t(LEDModus()));
    w.writeRawByte(m_peakHold ? 1 : 0);
    w.writeRawInt16(std::int16_t(LEDAttack()));
    w.writeRawInt16(std::int16_t(LEDDecay()));
    w.writeRawByte(std::uint8_t(LEDOrientation()));
    w.writeRawInt16(0);  // reserved
    WriteRawDouble(w, Von);
    WriteRawDouble(w, Bis);
    w.writeRawInt16(std::int16_t(LEDGap));
}

void TLEDBAR::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // Values go into locals first, so a bad one that throws leaves the bar's own settings
    // untouched.
    const TZones zones = ReadZones(r);
    int shape = ReadRawChoice(r, 5, Lang3("LED-Form", "LED shape", "forme de LED"));
    const int count = r.readRawInt16();
    const int modus = ReadRawChoice(r, 1, Lang3("Balkenmodus", "bar mode", "mode de barre"));
    const bool peakHold = r.readRawByte() != 0;
    const int attack = r.readRawInt16();
    const int decay = r.readRawInt16();
    const int orientation = ReadRawChoice(r, 3, Lang3("Ausrichtung", "orientation", "orientation"));
    r.readRawInt16();  // reserved
    const double von = ReadRawDouble(r);
    const double bis = ReadRawDouble(r);
    int gap;
    if (fileVersion >= 40) {
        const qint64 at = r.stream().position();
        gap = r.readRawInt16();
        if (gap < 0)
            throw StreamError(StreamError::Kind::BadValue, at,
                              Lang3("LED-Abstand %1", "LED gap %1", "écart des LED %1").arg(gap));
    } else {
        gap = shape == lsCircle ? 2 : 0;
        if (shape == lsTriangleUp)
            shape = lsRectangle;
    }
    // Everything read: now the bar takes it.
    TakeZones(zones);
    m_shape = shape;
    StoreModus(modus);
    TLevelBar::SetLEDOrientation(orientation);
    Von = von;
    Bis = bis;
    LEDGap = gap;
    SetLEDPeakHold(peakHold);
    SetLEDAttack(attack);
    SetLEDDecay(decay);
    // Comes last because it colours the LEDs by the zones just taken, and its full repaint also
    // covers the shape, gap and orientation stored above.
    SetLEDAnzahl(count);
}

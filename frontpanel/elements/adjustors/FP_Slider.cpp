/*
 * Maps a knob position in pixels along a groove to a number in a range and back, and moves the
 * knob by drag, keys, wheel and hotkeys. The position runs from m_bahnAnfang to m_bahnEnde,
 * counted from the left or, on a vertical slider, from the bottom. Position changes go through
 * SetStellung, which limits them and places the knob's child widget. When size or orientation
 * changes, the value is saved first, the track is computed again and the value is set anew,
 * because the same pixel then means another number.
 */
#include "frontpanel/elements/adjustors/FP_Slider.h"

#include "core/Globals.h"
#include "core/Stream.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The knob picture: a child drawn over the groove; a drag on it moves the
// knob, a press elsewhere on the slider only focuses it.
class TSliderKnob final : public QWidget {
public:
    // The slider is also the Qt parent, so it outlives the knob and the plain back pointer stays
    // valid. The knob keeps no drag state; it hands its mouse events on.
    explicit TSliderKnob(TSlider* slider) : QWidget(slider), m_slider(slider)
    {
        setCursor(Qt::PointingHandCursor);
    }
    QPixmap Picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, Picture);
    }
    void mousePressEvent(QMouseEvent* event) override { m_slider->KnobPressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override { m_slider->KnobMoved(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { m_slider->KnobReleased(event); }

private:
    TSlider* m_slider;
};

namespace {

// After a snap to the centre the next moves are ignored.
constexpr int kSliderRestMoves = 10;

// Halves to even (the default rounding mode); NaN gives 0.
int RoundEven(double v)
{
    if (std::isnan(v))
        return 0;
    // The clamp keeps the conversion to int defined for huge values. Halves go to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

bool ReadFlag(StreamReader& r, const QString& what)
{
    // The position is taken before the read so that the error points at the start of the bad
    // field. ReadSide does the same.
    const qint64 at = r.stream().position();
    const std::uint8_t v = r.readRawByte();
    if (v > 1)
        throw StreamError(StreamError::Kind::BadValue, at, what);
    return v != 0;
}

int ReadSide(StreamReader& r, const QString& what)
{
    const qint64 at = r.stream().position();
    const int v = r.readRawInt16();
    if (v < 0 || v > adjustor::kMaxSide)
        throw StreamError(StreamError::Kind::BadValue, at, what);
    return v;
}

} // namespace

TSlider::TSlider(QWidget* parent) : TPanelElement(parent), m_knob(new TSliderKnob(this))
{
    BorderWidth = 2;
    BackgroundFollowsPanel = true;
    resize(32, 160);
    setFocusPolicy(Qt::StrongFocus);
    SetHint(Lang3("Einsteller", "Adjustor", "Ajusteur"));
    // The release handler is cleared, leaving these hotkeys to act through HotkeyPressed.
    for (int i = 0; i < adjustor::kHotkeys; ++i)
        AddHotkey().OnHotkeyUp = nullptr;
    HotkeyActions = adjustor::HotkeyActionNames();
    // The picture comes before the layout because it sets the knob's size, which PlaceKnob needs
    // to centre it. The last call puts the knob at the low end of the finished track.
    LoadKnobPicture();
    m_knob->move(5, 15);
    Relayout();
    SetStellung(m_bahnAnfang);
}

TSlider::~TSlider() = default;

TDSlider::TDSlider(QWidget* parent) : TSlider(parent)
{
    SetBisteDigital(true);
}

// ---- settings

void TSlider::SetMinWert(int value)
{
    // The limits are stored in files as 16-bit numbers, hence the clamp. The knob stays where it
    // is, so its position stands for another value afterwards. The lower limit may exceed the
    // upper one; the conversions then work with a negative span.
    m_minWert = std::clamp(value, -32768, 32767);
    update();
}

void TSlider::SetMaxWert(int value)
{
    m_maxWert = std::clamp(value, -32768, 32767);
    update();
}

void TSlider::SetSkalenFarbe(TColor colour)
{
    SkalenFarbe = colour;
    update();
}

void TSlider::SetBisteDigital(bool digital)
{
    m_digital = digital;
    // Switching digital off restores nothing: range and whole-number setting stay as they are.
    if (!digital)
        return;
    SetMaxWert(255);
    SetMinWert(0);
    GanzWert = true;
}

void TSlider::SetSenkrecht(bool vertical)
{
    if (vertical == m_senkrecht)
        return;
    // Taken before the orientation changes, since the new track has other ends and maybe another
    // length. Setting it again at the end also undoes rounding from the layouts in between.
    const float value = float(Wert());
    m_senkrecht = vertical;
    LoadKnobPicture();
    resize(height(), width());
    Relayout();
    update();
    SetWert(value);
}

void TSlider::LoadKnobPicture()
{
    m_knob->Picture = adjustor::Picture(m_senkrecht ? QStringLiteral("VSLIDER") : QStringLiteral("HSLIDER"),
                                        devicePixelRatioF());
    // The knob is sized in logical pixels; at a device pixel ratio of 2 the picture holds twice as
    // many pixels each way.
    m_knob->resize(m_knob->Picture.deviceIndependentSize().toSize());
    m_knob->update();
}

// ---- value and position

double TSlider::StellungZuWert(int p) const
{
    const double a = m_bahnAnfang, b = m_bahnEnde;
    const double d = double(m_maxWert) - m_minWert;
    // An empty range or a track without length would divide by zero below.
    if (d == 0 || a == b)
        return m_minWert;
    // First the linear value, then the bend. Halfway along a range of 0 to 100 that is 50;
    // characteristic 1 makes it 100 * (10^0.5 - 1) / 9, about 24, and characteristic 2 about 76.
    // Both keep the ends at 0 and 100.
    double v = d * (p - a) / (b - a) + m_minWert;
    if (Charakteristik == 1)
        v = d * (std::pow(10.0, (v - m_minWert) / d) - 1) / 9 + m_minWert;
    else if (Charakteristik == 2)
        v = m_maxWert - d * (std::pow(10.0, 1 - (v - m_minWert) / d) - 1) / 9;
    return GanzWert ? std::nearbyint(v) : v;
}

// The inverse of StellungZuWert: undoes the bend, then scales to the track. On a track from 12 to
// 148, a linear 25 of 0 to 100 lands at 0.25 * 136 + 12 = 46. An empty range or NaN gives the
// start.
int TSlider::WertZuStellung(double x) const
{
    const double a = m_bahnAnfang, b = m_bahnEnde;
    const double d = double(m_maxWert) - m_minWert;
    if (d == 0 || std::isnan(x))
        return m_bahnAnfang;
    // Within the range, the logarithms below see arguments of 1 to 10.
    x = std::clamp(x, double(std::min(m_minWert, m_maxWert)), double(std::max(m_minWert, m_maxWert)));
    if (GanzWert)
        x = std::nearbyint(x);
    if (Charakteristik == 1)
        x = m_minWert + d * std::log10(std::max(9 * (x - m_minWert) / d + 1, 1.0));
    else if (Charakteristik == 2)
        x = m_minWert + d * (1 - std::log10(std::max(1 - 9 * (x - m_maxWert) / d, 1.0)));
    return RoundEven((x - m_minWert) / d * (b - a) + a);
}

void TSlider::SetStellung(int p)
{
    // On a slider too short for its margins the end lies before the start, so the bounds are
    // sorted; std::clamp requires that.
    m_stellung = std::clamp(p, std::min(m_bahnAnfang, m_bahnEnde), std::max(m_bahnAnfang, m_bahnEnde));
    PlaceKnob();
}

void TSlider::PlaceKnob()
{
    const QSize k = m_knob->size();
    // Screen y grows downwards while the position grows upwards, hence the subtraction from the
    // height.
    if (m_senkrecht)
        m_knob->move(RoundEven(width() / 2.0 - k.width() / 2.0), height() - m_stellung - k.height() / 2);
    else
        m_knob->move(m_stellung - k.width() / 2, RoundEven(height() / 2.0 - k.height() / 2.0));
}

QRect TSlider::KnobGeometry() const
{
    return m_knob->geometry();
}

void TSlider::Relayout()
{
    const float value = float(Wert());
    const int e = BevelExtent(), w = width(), h = height();
    if (m_senkrecht)
        m_bahn = {w / 2 - 2, e + 3, w / 2 + 1, h - e - 4};
    else
        m_bahn = {e + 3, h / 2 - 2, w - e - 4, h / 2 + 1};
    const int length = m_senkrecht ? h : w;
    // The margin of 9 keeps the knob's centre away from the bevel at both ends. SetWert must
    // follow these two lines, as it converts with the new ends.
    m_bahnAnfang = e + 9;
    m_bahnEnde = length - e - 9;
    SetWert(value);
}

void TSlider::Step(int direction)
{
    // With more pixels than values, a pixel step could leave the rounded value unchanged: 0 to 10
    // on 136 pixels needs about 14 pixels per value. With fewer pixels, as for 0 to 255, adding 1
    // moves only about half a pixel and might round back, so the step is a pixel.
    if (GanzWert && std::abs(m_bahnEnde - m_bahnAnfang) > std::abs(m_maxWert - m_minWert))
        SetWert(Wert() + direction);
    else
        SetStellung(m_stellung + direction);
}

// ---- painting

void TSlider::DrawScale(QPainter& p)
{
    if (SkalenCharakteristik <= 0 || SkalenCharakteristik > 3 || Teilungen < 1)
        return;
    const int e = BevelExtent();
    const double a = m_bahnAnfang, b = m_bahnEnde;
    // Across the groove: long ticks span the area inside the bevel, short ones lose a sixth of m
    // at both ends.
    const int m = (m_senkrecht ? width() : height()) - e - 1;
    const int n = std::min(Teilungen, adjustor::kMaxTicks);
    p.setPen(QPen(toQColor(SkalenFarbe), 1));
    for (int k = 0; k <= n; ++k) {
        const double log = std::log10(9.0 * k / n + 1);
        double c = b + k * (a - b) / n;
        // Scale 2 matches Charakteristik 1 and scale 3 matches Charakteristik 2 in both
        // orientations. They count from opposite ends, and the end swaps with orientation because
        // y runs downwards. Tick 5 of 10 lies at log10(5.5), 0.74 of the way, just where
        // characteristic 1 puts the middle value.
        const bool upFromEnd = (SkalenCharakteristik == 2) == m_senkrecht;
        if (SkalenCharakteristik > 1)
            c = upFromEnd ? b + log * (a - b) : a - log * (a - b);
        const int at = RoundEven(c);
        const bool isLong = adjustor::LongTick(k, SkalenStart, Abstand);
        const int from = isLong ? e + 1 : e + 1 + m / 6, to = isLong ? m : m - m / 6;
        if (m_senkrecht)
            p.drawLine(from, at, to, at);
        else
            p.drawLine(at, from, at, to);
    }
}

void TSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    DrawScale(p);
    const TRect& g = m_bahn;
    // Drawn after the scale, so the groove covers the ticks that cross it. The knob, being a child
    // widget, appears on top of both.
    p.fillRect(QRect(g.Left, g.Top, g.Width(), g.Height()), toQColor(hasFocus() ? clGray : clSilver));
    // A sunken groove: dark top and left, light bottom and right.
    p.setPen(Qt::black);
    p.drawPolyline(QPolygon({{g.Right, g.Top}, {g.Left, g.Top}, {g.Left, g.Bottom}}));
    p.setPen(Qt::white);
    p.drawPolyline(QPolygon({{g.Left, g.Bottom}, {g.Right, g.Bottom}, {g.Right, g.Top}}));
    if (hasFocus())
        DrawFocusMark(p);
}

void TSlider::resizeEvent(QResizeEvent* event)
{
    Relayout();
    TPanelElement::resizeEvent(event);
}

// ---- the user

void TSlider::KnobPressed(QMouseEvent* event)
{
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_dragging = true;
    // Ends a rest left over from an earlier snap, so a new drag responds at once.
    m_rastzaehler = 0;
}

void TSlider::KnobMoved(QMouseEvent* event)
{
    if (m_rastzaehler > 0) {
        --m_rastzaehler;
        return;
    }
    if (!m_dragging)
        return;
    // The knob moves under the pointer, so its own coordinates would shift during the drag; the
    // slider's do not.
    const QPoint at = m_knob->mapToParent(event->position().toPoint());
    int t = m_senkrecht ? height() - at.y() : at.x();
    const int a = m_bahnAnfang, b = m_bahnEnde;
    if (Einrasten) {
        // Snaps when a move reaches or crosses the centre: with the centre at 80, going from 70 to
        // 95 stops at 80. The comparison with m_stellung is strict, so a knob already on the
        // centre can leave it. Afterwards the pointer's place counts again, not the distance it
        // moved.
        const int c = m_senkrecht ? b - (b - a) / 2 : a + (b - a) / 2;
        if ((t >= c && c > m_stellung) || (t <= c && c < m_stellung)) {
            t = c;
            m_rastzaehler = kSliderRestMoves;
        }
    }
    // Through the value, so a whole-number slider jumps from value to value.
    SetStellung(WertZuStellung(StellungZuWert(t)));
}

void TSlider::KnobReleased(QMouseEvent* event)
{
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void TSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        Step(1);
        break;
    case Qt::Key_PageDown:
        Step(-1);
        break;
    case Qt::Key_End:
        SetStellung(m_bahnEnde);
        break;
    case Qt::Key_Home:
        SetStellung(m_bahnAnfang);
        break;
    default:
        break;
    }
    // The base class sees every key, including those handled above.
    TPanelElement::keyPressEvent(event);
}

void TSlider::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        Step(delta > 0 ? 1 : -1);
    event->accept();
}

void TSlider::HotkeyPressed(THotkey& hotkey)
{
    const int a = m_bahnAnfang, b = m_bahnEnde;
    switch (hotkey.Action) {
    case adjustor::Min:
        SetStellung(a);
        break;
    case adjustor::Max:
        SetStellung(b);
        break;
    case adjustor::Centre:
        SetStellung(a + (b - a) / 2);
        break;
    case adjustor::Reset:
        // Goes through the value, unlike the other jumps, because the preset is a number in the
        // range and not a pixel.
        SetWert(Vorgabe);
        break;
    case adjustor::Inc:
        Step(1);
        break;
    case adjustor::Dec:
        Step(-1);
        break;
    default:
        break;
    }
}

// ---- stream and state

void TSlider::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawInt32(std::int32_t(SkalenFarbe));
    w.writeRawInt32(std::int32_t(HintergrundFarbe));
    w.writeRawByte(GanzWert ? 1 : 0);
    // The order is the file format: upper limit before lower, height before width. The narrowing
    // is lossless because the setters keep both limits within 16 bits.
    w.writeRawInt16(std::int16_t(m_maxWert));
    w.writeRawInt16(std::int16_t(m_minWert));
    w.writeRawByte(m_senkrecht ? 1 : 0);
    w.writeRawInt16(std::int16_t(std::clamp(height(), 0, 32767)));
    w.writeRawInt16(std::int16_t(std::clamp(width(), 0, 32767)));
    w.writeInteger(Vorgabe);
    w.writeInteger(Charakteristik);
    w.writeInteger(SkalenCharakteristik);
    w.writeInteger(Teilungen);
    w.writeInteger(SkalenStart);
    w.writeInteger(Abstand);
    w.writeBoolean(Einrasten);
}

void TSlider::ReadFromStream(StreamReader& r, int fileVersion)
{
    using adjustor::ReadIntIn;
    TPanelElement::ReadFromStream(r, fileVersion);
    const TColor scaleColour = TColor(r.readRawInt32());
    const TColor background = TColor(r.readRawInt32());
    const bool whole = ReadFlag(r, Lang3("Ganzzahlig", "whole numbers", "nombres entiers"));
    const int high = r.readRawInt16();
    const int low = r.readRawInt16();
    const bool vertical = ReadFlag(r, Lang3("Senkrecht", "vertical", "vertical"));
    const int h = ReadSide(r, Lang3("Höhe", "height", "hauteur"));
    const int w = ReadSide(r, Lang3("Breite", "width", "largeur"));
    const int preset = ReadIntIn(r, -32768, 32767, Lang3("Vorgabe", "preset", "valeur par défaut"));
    // Streams before version 3 end at the preset; these settings then keep their current values.
    int characteristic = Charakteristik, scale = SkalenCharakteristik, divisions = Teilungen;
    int start = SkalenStart, distance = Abstand;
    bool detent = Einrasten;
    if (fileVersion >= 3) {
        characteristic = ReadIntIn(r, 0, 2, Lang3("Charakteristik", "characteristic", "caractéristique"));
        scale =
            ReadIntIn(r, 0, 3, Lang3("Skalencharakteristik", "scale characteristic", "caractéristique de l´échelle"));
        divisions = ReadIntIn(r, 0, adjustor::kMaxTicks, Lang3("Teilungen", "divisions", "graduations"));
        start = r.readInteger();
        distance = r.readInteger();
        detent = r.readBoolean();
    }
    // Everything read: now the slider takes it.
    GanzWert = whole;
    Vorgabe = preset;
    Charakteristik = characteristic;
    SkalenCharakteristik = scale;
    Teilungen = divisions;
    SkalenStart = start;
    Abstand = distance;
    Einrasten = detent;
    SetSkalenFarbe(scaleColour);
    SetHintergrundFarbe(background);
    SetMaxWert(high);
    SetMinWert(low);
    // Turning the slider exchanges its width and height, so the stored size must be set after it.
    // Relayout is called directly because Qt sends no resize event for an unchanged size and
    // delays it for a hidden widget. The reset comes last, when range and track are final.
    SetSenkrecht(vertical);
    resize(w, h);
    Relayout();
    ResetToDefault();
}

void TSlider::SaveState(IniFile& ini, const QString& section)
{
    // The value is stored, not the pixel, so it still fits after the slider was resized.
    adjustor::SaveValue(ini, section, ElementName(), Wert());
}

bool TSlider::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    double value = Vorgabe;
    const bool found = adjustor::LoadValue(ini, section, ElementName(), checkOnly, Vorgabe, value);
    // A check leaves the knob alone. A real load without a stored entry sets the preset and still
    // returns false.
    if (!checkOnly)
        SetWert(value);
    return found;
}

/*
 * Holds the helpers shared by the panel's adjustors and the rotary knob TPoti. The knob's state is
 * a whole step from 0 to the resolution; ValueAt() turns it into the value, and m_wert keeps the
 * result. Input handlers change the step and end in Aktualisiere(), which renews the value and
 * repaints only the mark. Settings that change the look call Redraw(), which discards the cached
 * picture of everything but the mark. So a new step must be followed by Aktualisiere(), and a new
 * setting by Berechne(), Redraw() or both, as far as it affects value and look.
 */
#include "frontpanel/elements/adjustors/FP_Poti.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "core/Translation.h"
#include "core/ui/DevicePixels.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// ------------------------------------------------------------------------
// What the knob and the slider share

static void InitAdjustorPictures()
{
    // The macro declares a function, so it has to stand outside any namespace; this is why the
    // helper comes before namespace adjustor.
    Q_INIT_RESOURCE(adjustors);
}

namespace adjustor {

namespace {

// The size each picture is drawn in.
QSize PictureSize(const QString& name)
{
    if (name == QLatin1String("VSLIDER"))
        return {26, 10};
    if (name == QLatin1String("HSLIDER"))
        return {10, 26};
    if (name.startsWith(QLatin1String("POTI")) && name.size() == 5) {
        // digitValue() gives -1 for anything but a digit, which falls through to the invalid size.
        // Digits 1 to 5 have the smaller picture, 0 and 6 to 9 the larger.
        const int n = name.back().digitValue();
        if (n >= 1 && n <= 5)
            return {100, 100};
        if (n >= 0)
            return {155, 155};
    }
    // A default QSize is invalid, by which Picture() knows that there is nothing to draw.
    return {};
}

} // namespace

// Each picture is rendered once per name and pixel ratio, and an unknown name is remembered as an
// empty pixmap. The reference points into the hash, where a later insertion can move it, so use it
// before asking for another picture.
const QPixmap& Picture(const QString& name, qreal ratio)
{
    static QHash<std::pair<QString, qreal>, QPixmap> pictures;
    const auto key = std::make_pair(name, ratio);
    const auto found = pictures.constFind(key);
    if (found != pictures.constEnd())
        return *found;
    QPixmap picture;
    const QSize size = PictureSize(name);
    if (size.isValid()) {
        InitAdjustorPictures();
        QSvgRenderer svg(QStringLiteral(":/adjustors/%1.svg").arg(name));
        QImage image = DeviceImage(size, ratio, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(), QSizeF(size)));
        // The painter has to let go of the image before the pixmap is made from it.
        p.end();
        picture = QPixmap::fromImage(image);
    }
    return *pictures.insert(key, picture);
}

// The words are translated one by one, so the translation table needs each word and not each pair.
QString TwoWords(const char* first, const char* second)
{
    return Translate(QString::fromUtf8(first)) + QLatin1Char(' ') + Translate(QString::fromUtf8(second));
}

QStringList KnobNames()
{
    // Places 1 to 5 hold the plastic knobs, the same numbers for which PictureSize() gives 100 x
    // 100. The list has kKnobs entries.
    static const char* const words[][2] = {
        {"Metallisch", "Silber"}, {"Plastik", "Grau"},    {"Plastik", "Blau"},      {"Plastik", "Grün"},
        {"Plastik", "Rot"},       {"Plastik", "Gelb"},    {"Metallisch", "Blau"},   {"Metallisch", "Grün"},
        {"Metallisch", "Rot"},    {"Metallisch", "Gelb"},
    };
    QStringList names;
    for (const auto& w : words)
        names << TwoWords(w[0], w[1]);
    return names;
}

QStringList HotkeyActionNames()
{
    return {QStringLiteral(" ---"),  QStringLiteral("= MIN"), QStringLiteral("= MAX"), QStringLiteral("= CTR"),
            QStringLiteral("= RST"), QStringLiteral("= INC"), QStringLiteral("= DEC")};
}

// Ticks are counted from 0 in k but from 1 in start. With start 1 and distance 5 the long ticks
// are k = 0, 5, 10 and so on; with start 3 and distance 0 only k = 2 is long. A start of 0 or less
// gives no long tick.
bool LongTick(int k, int start, int distance)
{
    if (start <= 0)
        return false;
    const int n = k + 1;
    if (n == start)
        return true;
    return n > start && distance > 0 && (n - start) % distance == 0;
}

void SaveValue(IniFile& ini, const QString& section, const QString& name, double value)
{
    ini.writeFloat(section + QLatin1Char('.') + name, QStringLiteral("Value"), value);
}

bool LoadValue(IniFile& ini, const QString& section, const QString& name, bool checkOnly, double fallback,
               double& value)
{
    const QString s = section + QLatin1Char('.') + name;
    // A check leaves value untouched and tells whether the key exists. Otherwise a missing key
    // yields the fallback, and the result is true all the same.
    if (checkOnly)
        return ini.valueExists(s, QStringLiteral("Value"));
    value = double(ini.readFloat(s, QStringLiteral("Value"), fallback));
    return true;
}

int ReadIntIn(StreamReader& r, int lo, int hi, const QString& what)
{
    // Remembered before reading, so that the error names the place of the bad number and not the
    // one after it. Both limits are allowed values.
    const qint64 at = r.stream().position();
    const int v = r.readInteger();
    if (v < lo || v > hi)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(v));
    return v;
}

} // namespace adjustor

// ------------------------------------------------------------------------
// TPoti

namespace {

constexpr int kKnobs = 10;
using adjustor::kMaxSide;
using adjustor::kMaxTicks;
using adjustor::ReadIntIn;
// After a snap to the centre the next moves are ignored.
constexpr int kPotiRestMoves = 15;
// The scale's angles: pi + 2.4 at tick 0, a sweep of 4.8.
constexpr double kScaleStart = std::numbers::pi + 2.4;
// Angles count from straight down, with x from the sine and y from the cosine. So pi + 2.4 is the
// lower left, pi the top, and pi - 2.4 the lower right, where a scale that counts from the far end
// begins.
constexpr double kScaleStartDown = std::numbers::pi - 2.4;

// Writes the double's bytes as they lie in memory; ReadFiniteDouble() takes them back the same
// way.
void WriteDouble(StreamWriter& w, double v)
{
    w.writeRaw(&v, sizeof v);
}

double ReadFiniteDouble(StreamReader& r, const QString& what)
{
    const qint64 at = r.stream().position();
    double v = 0;
    r.readRaw(&v, sizeof v);
    // NaN or an infinity would spread from a limit into every value that ValueAt() computes.
    if (!std::isfinite(v))
        throw StreamError(StreamError::Kind::BadValue, at, what);
    return v;
}

// A Wayland client cannot freely place the pointer, and the offscreen platform has no real one, so
// a drag there ends where the mouse is.
bool PointerMayMove()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("wayland") && platform != QLatin1String("offscreen");
}

} // namespace

TPoti::TPoti(QWidget* parent) : TPanelElement(parent)
{
    BorderWidth = 2;
    BackgroundFollowsPanel = true;
    resize(48, 48);
    setMinimumSize(30, 30);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    SetHint(Lang3("Potentiometer", "Potentiometer", "Potentiomètre"));
    // These hotkeys act on the press alone, so their release handler is removed.
    for (int i = 0; i < adjustor::kHotkeys; ++i)
        AddHotkey().OnHotkeyUp = nullptr;
    HotkeyActions = adjustor::HotkeyActionNames();
}

TPoti::~TPoti() = default;

TDPoti::TDPoti(QWidget* parent) : TPoti(parent)
{
    SetDigital(true);
}

// All three curves run from the minimum at step 0 to the maximum at the last step. For a range of
// 0 to 100 in 100 steps, step 50 gives 50 on the linear curve, about 24 on curve 1, which rises
// slowly at first, and about 76 on curve 2, its mirror image. A maximum below the minimum makes d
// negative and the curve falling.
double TPoti::ValueAt(int p) const
{
    const double a = m_aufloesung;
    const double d = (m_maxWert - m_minWert) / a;
    switch (m_charakteristik) {
    case 1:
        return m_minWert + d * (std::pow(10.0, p / a) - 1) * a / 9;
    case 2:
        return m_minWert + d * (a - (std::pow(10.0, (a - p) / a) - 1) * a / 9);
    default:
        return m_minWert + d * p;
    }
}

void TPoti::Berechne()
{
    m_wert = ValueAt(m_stellung);
}

// Searches from the current step for the last one whose value is not above x. With a range of 0 to
// 50 in 100 steps and x = 10.2, it climbs to step 21 (10.5) and goes back to 20 (10.0). Limits
// that nearly coincide, or a NaN, leave the knob as it is.
void TPoti::SetWert(double x)
{
    if (std::abs(m_minWert - m_maxWert) < 1e-6 || std::isnan(x))
        return;
    // The limits may be stored in falling order, so they are sorted for the clamp.
    x = std::clamp(x, std::min(m_minWert, m_maxWert), std::max(m_minWert, m_maxWert));
    const int a = m_aufloesung;
    int p = m_stellung;
    // Up the range first, then back down to the last step not above x.
    const int up = m_maxWert > m_minWert ? 1 : -1;
    const auto inside = [a](int q) { return q >= 0 && q <= a; };
    // The bounds test keeps the step valid when rounding leaves the value of an end step just
    // short of x.
    while (ValueAt(p) < x && inside(p + up))
        p += up;
    while (ValueAt(p) > x && inside(p - up))
        p -= up;
    m_stellung = p;
    Aktualisiere();
}

void TPoti::SetStellung(int p)
{
    m_stellung = std::clamp(p, 0, m_aufloesung);
    Aktualisiere();
}

// Switching on sets the range 0 to 255 with 255 steps, so on the linear curve step and value are
// the same number. Switching off leaves range and resolution as they are.
void TPoti::SetDigital(bool digital)
{
    m_digital = digital;
    if (!digital)
        return;
    SetBereich(0, 255);
    SetAufloesung(255);
}

// The step is kept, not the value: step 50 of 100 is the middle, but after a change to 200 steps
// it is only a quarter of the way. A step beyond the new end is pulled back to it.
void TPoti::SetAufloesung(int steps)
{
    m_aufloesung = std::clamp(steps, TPoti::kMinSteps, TPoti::kMaxSteps);
    m_stellung = std::min(m_stellung, m_aufloesung);
    Berechne();
    Redraw();
}

// The step stays and its value changes. Nothing needs repainting, since the mark follows the step
// and the scale has its own setting.
void TPoti::SetCharakteristik(int c)
{
    m_charakteristik = std::clamp(c, 0, 2);
    Berechne();
}

// The new limit is tested against the other one as it stands now, and an equal one is ignored. To
// change both, call SetBereich() once, so that no passing state gets in the way.
void TPoti::SetMinWert(double x)
{
    SetBereich(x, m_maxWert);
}

void TPoti::SetMaxWert(double x)
{
    SetBereich(m_minWert, x);
}

// Limits that are equal or not finite are ignored without notice and the old ones stay. A low
// above high is accepted and reverses the knob's direction.
void TPoti::SetBereich(double low, double high)
{
    if (!std::isfinite(low) || !std::isfinite(high) || std::abs(high - low) < 1e-16)
        return;
    m_minWert = low;
    m_maxWert = high;
    Berechne();
    Redraw();
}

void TPoti::SetKnopf(int n)
{
    m_knopf = std::clamp(n, 0, kKnobs - 1);
    Redraw();
}

// ---- geometry

int TPoti::Ringbreite() const
{
    // An eighth of the height inside the bevel, rounded down: 40 pixels give a ring of 5.
    return (height() - 2 * BevelExtent()) / 8;
}

int TPoti::MarkRadius() const
{
    return (width() - 2 * BevelExtent()) / 30 + 2;
}

// The angle runs from -4.0 at step 0 (lower left) through -1.6 (nearly straight up) to 0.8 at the
// last step (lower right), clockwise on the screen. With many steps, neighbours can fall on the
// same pixel, which Aktualisiere() makes use of.
QPoint TPoti::MarkCentre(int p) const
{
    const double half = m_aufloesung / 2.0;
    const double t = (p - half) / half * 2.4 - 1.6;
    const int e = BevelExtent();
    return {int(std::lround(std::cos(t) * (width() - e) / 5 + width() / 2.0)),
            int(std::lround(std::sin(t) * (height() - e) / 5 + height() / 2.0))};
}

QRect TPoti::MarkSquare(QPoint c) const
{
    // One pixel more on each side for the smoothed edge.
    const int r = MarkRadius() + 1;
    return {c.x() - r, c.y() - r, 2 * r + 1, 2 * r + 1};
}

// ---- painting

void TPoti::Redraw()
{
    m_baseValid = false;
    update();
}

// The value is renewed first, even if the mark then stays on its pixel and nothing is painted.
void TPoti::Aktualisiere()
{
    Berechne();
    const QPoint centre = MarkCentre(m_stellung);
    if (centre == m_markDrawn && m_baseValid)
        return;
    // The old square is needed to wipe the mark from its last place, the new one to draw it.
    // Adding both to m_markPending tells paintEvent() that the cached picture can serve for them.
    const QRegion squares = QRegion(MarkSquare(m_markDrawn)) + MarkSquare(centre);
    m_markPending += squares;
    update(squares);
}

void TPoti::DrawScale(QPainter& p, QPoint centre, int ring)
{
    // Characteristic 0 means no scale. At least one division is required, as the loop divides by
    // their number.
    if (SkalenCharakteristik <= 0 || SkalenCharakteristik > 3 || Teilungen < 1)
        return;
    const int e = BevelExtent();
    const int q = int(std::lround((height() - 2 * e) / 2.0 - ring));
    const int longRadius = q + ring, shortRadius = q + ring / 2;
    p.setPen(QPen(toQColor(SkalenFarbe), 1));
    // Each tick is a line from the centre; DrawBase() paints the knob afterwards and covers the
    // inner part, so only the piece in the ring remains visible.
    const auto line = [&](double g, int radius) {
        p.drawLine(centre, centre + QPoint(int(std::lround(std::sin(g) * radius)),
                                           int(std::lround(std::cos(g) * radius))));
    };
    line(kScaleStart, SkalenStart == 1 ? longRadius : shortRadius);
    const int n = std::min(Teilungen, kMaxTicks);
    for (int k = 0; k <= n; ++k) {
        // Runs from 0 to 1 and is the inverse of the value curves, so the ticks mark equal steps
        // of value: with 10 divisions, tick 5 stands at 0.74 of the sweep. Scale 2 fits curve 1.
        // Scale 3 fits curve 2 and counts from the maximum, at the lower right, backwards.
        const double log = std::log10(9.0 * k / n + 1);
        double g = kScaleStart - 4.8 * k / n;
        if (SkalenCharakteristik == 2)
            g = kScaleStart - 4.8 * log;
        else if (SkalenCharakteristik == 3)
            g = kScaleStartDown + 4.8 * log;
        line(g, adjustor::LongTick(k, SkalenStart, Abstand) ? longRadius : shortRadius);
    }
}

// Paints all but the mark into the cached picture. Whatever is used here, the focus included, has
// to invalidate that picture when it changes.
void TPoti::DrawBase(QPainter& p)
{
    PaintFrame(p);
    const int e = BevelExtent();
    const int ring = Ringbreite();
    const QPoint centre(width() / 2, height() / 2);
    p.setRenderHint(QPainter::Antialiasing);
    DrawScale(p, centre, ring);
    const int in = e + ring + 2;
    const QRect knob(QPoint(in, in), QPoint(width() - e - ring - 2, height() - e - ring - 2));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The ratio comes from the device painted on, here the cached pixmap, so the knob is rendered
    // in the screen's real pixels.
    p.drawPixmap(knob, adjustor::Picture(QStringLiteral("POTI%1").arg(m_knopf), p.device()->devicePixelRatioF()));
    p.setPen(QPen(toQColor(clSilver), hasFocus() ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(knob).adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, false);
    if (hasFocus())
        DrawFocusMark(p);
}

void TPoti::DrawMark(QPainter& p, QPoint c) const
{
    const int r = MarkRadius();
    const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(ZeigerFarbe), 1));
    p.setBrush(toQColor(ZeigerFarbe));
    p.drawEllipse(disc);
    // A dimple lit from the lower right.
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: from 225 degrees
    // over 180 is the lower right half, and from 45 the upper left one.
    p.setPen(QPen(toQColor(clBtnHighlight), 1));
    p.drawArc(disc, 225 * 16, 180 * 16);
    p.setPen(QPen(Qt::black, 1));
    p.drawArc(disc, 45 * 16, 180 * 16);
}

void TPoti::paintEvent(QPaintEvent* event)
{
    // Anything but the mark's squares draws the element without the mark
    // again (a resize, a new setting, the panel's colour, an uncovered part).
    // The picture holds the screen's pixels (sharp on a scaled desktop).
    const qreal ratio = devicePixelRatioF();
    if (!m_baseValid || m_baseSize != size() || m_base.devicePixelRatio() != ratio ||
        !(event->region() - m_markPending).isEmpty()) {
        // Starts transparent, so parts that DrawBase() leaves open let the background through.
        m_base = DevicePixmap(size(), ratio);
        m_baseSize = size();
        m_base.fill(Qt::transparent);
        QPainter b(&m_base);
        DrawBase(b);
        m_baseValid = true;
        ++m_baseDraws;
    }
    // Emptied only now, because the test above needs the squares that were asked for since the
    // last painting.
    m_markPending = QRegion();
    QPainter p(this);
    DrawPart(p, event->rect().topLeft(), m_base, event->rect());
    // Remembered as the place that the next Aktualisiere() has to wipe.
    m_markDrawn = MarkCentre(m_stellung);
    DrawMark(p, m_markDrawn);
}

void TPoti::resizeEvent(QResizeEvent* event)
{
    m_baseValid = false;
    TPanelElement::resizeEvent(event);
}

void TPoti::focusInEvent(QFocusEvent* event)
{
    // The thicker outline and the focus mark are part of the cached picture, so it must be drawn
    // anew; focusOutEvent() does the same.
    m_baseValid = false;
    TPanelElement::focusInEvent(event);
}

void TPoti::focusOutEvent(QFocusEvent* event)
{
    m_baseValid = false;
    TPanelElement::focusOutEvent(event);
}

// ---- the user

void TPoti::mousePressEvent(QMouseEvent* event)
{
    TPanelElement::mousePressEvent(event);
    // The flag swallows a single press and is cleared by it, so the next press works again.
    if (m_klickIgnorieren) {
        m_klickIgnorieren = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_lastMouse = event->position().toPoint();
    // Kept in screen coordinates, as the pointer is put back there on release. The tooltip is
    // emptied for the time of the drag, and EndDrag() restores it.
    m_dragStartScreen = event->globalPosition().toPoint();
    setToolTip(QString());
    m_rastzaehler = 0;
    m_markPending += MarkSquare(m_markDrawn);
    update(MarkSquare(m_markDrawn));
}

void TPoti::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint at = event->position().toPoint();
    // While the knob rests after a snap, the last position still follows the mouse, so the moves
    // left out do not add up to a jump afterwards.
    if (m_rastzaehler > 0) {
        --m_rastzaehler;
        m_lastMouse = at;
        return;
    }
    const int old = m_stellung;
    // One step per pixel, with right and up both counting upwards: 3 to the right and 2 up make 5
    // steps.
    int p = std::clamp(old + (at.x() - m_lastMouse.x()) + (m_lastMouse.y() - at.y()), 0, m_aufloesung);
    const int c = m_aufloesung / 2;
    // Catches the centre when a move reaches or passes it from either side: with centre 50, a move
    // from 48 to 53 stops at 50. From the centre itself neither case applies, so the knob can
    // leave it again.
    if (Einrasten && ((p >= c && c > old) || (p <= c && c < old))) {
        p = c;
        m_rastzaehler = kPotiRestMoves;
    }
    m_lastMouse = at;
    SetStellung(p);
}

void TPoti::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    setToolTip(HintText());
}

void TPoti::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button's release takes the focus, while only the left one ends a drag.
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    EndDrag();
    // The pointer goes back where the drag began, where the platform lets a
    // program move it.
    if (PointerMayMove())
        QCursor::setPos(m_dragStartScreen);
}

void TPoti::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        m_stellung = std::min(m_stellung + 1, m_aufloesung);
        break;
    case Qt::Key_PageDown:
        m_stellung = std::max(m_stellung - 1, 0);
        break;
    case Qt::Key_End:
        m_stellung = m_aufloesung;
        break;
    case Qt::Key_Home:
        m_stellung = 0;
        break;
    default:
        break;
    }
    // Called for every key; for one that changed nothing the mark is still in place and no
    // painting follows.
    Aktualisiere();
    TPanelElement::keyPressEvent(event);
}

void TPoti::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // One step per event, whatever the size of the delta; SetStellung() holds the ends.
    if (delta != 0)
        SetStellung(m_stellung + (delta > 0 ? 1 : -1));
    event->accept();
}

void TPoti::HotkeyPressed(THotkey& hotkey)
{
    switch (hotkey.Action) {
    case adjustor::Min:
        m_stellung = 0;
        break;
    case adjustor::Max:
        m_stellung = m_aufloesung;
        break;
    case adjustor::Centre:
        m_stellung = m_aufloesung / 2;
        break;
    case adjustor::Reset:
        // The preset is a value and not a step, so it goes through the search in SetWert().
        SetWert(Vorgabe);
        break;
    case adjustor::Inc:
        m_stellung = std::min(m_stellung + 1, m_aufloesung);
        break;
    case adjustor::Dec:
        m_stellung = std::max(m_stellung - 1, 0);
        break;
    default:
        break;
    }
    Aktualisiere();
}

// ---- stream and state

void TPoti::WriteToStream(StreamWriter& w)
{
    // The order and widths here are the file format and must match ReadFromStream(). The current
    // position is not written; reading ends with a reset to the default.
    TPanelElement::WriteToStream(w);
    w.writeRawInt32(std::int32_t(ZeigerFarbe));
    WriteDouble(w, m_minWert);
    WriteDouble(w, m_maxWert);
    w.writeRawInt16(std::int16_t(m_aufloesung));
    w.writeRawByte(std::uint8_t(m_charakteristik));
    WriteDouble(w, Vorgabe);
    w.writeInteger(m_knopf);
    w.writeRawInt32(std::int32_t(SkalenFarbe));
    w.writeInteger(SkalenCharakteristik);
    w.writeInteger(Teilungen);
    w.writeInteger(SkalenStart);
    w.writeInteger(Abstand);
    w.writeInteger(width());
    w.writeInteger(height());
    w.writeBoolean(Einrasten);
}

void TPoti::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const TColor pointer = TColor(r.readRawInt32());
    const double low = ReadFiniteDouble(r, Lang3("Minimalwert", "minimum value", "valeur minimale"));
    const double high = ReadFiniteDouble(r, Lang3("Maximalwert", "maximum value", "valeur maximale"));
    const int steps = r.readRawInt16();
    // Noted here because the byte is tested only after it has been read.
    const qint64 charAt = r.stream().position();
    const int characteristic = r.readRawByte();
    if (characteristic > 2)
        throw StreamError(StreamError::Kind::BadValue, charAt,
                          Lang3("Charakteristik", "characteristic", "caractéristique"));
    const double preset = ReadFiniteDouble(r, Lang3("Vorgabe", "preset", "valeur par défaut"));
    // Starting values for the fields that exist only from version 3 on. Of these, the size of 40 x
    // 40 is what an older file really gets; the other branch replaces the rest with the knob's
    // present settings.
    int knob = 0, scale = 1, divisions = 10, start = 1, distance = 1;
    TColor scaleColour = SkalenFarbe;
    QSize size(40, 40);
    bool detent = false;
    if (fileVersion >= 3) {
        knob = ReadIntIn(r, 0, kKnobs - 1, Lang3("Knopf", "knob", "bouton"));
        scaleColour = TColor(r.readRawInt32());
        scale =
            ReadIntIn(r, 0, 3, Lang3("Skalencharakteristik", "scale characteristic", "caractéristique de l´échelle"));
        divisions = ReadIntIn(r, 0, kMaxTicks, Lang3("Teilungen", "divisions", "graduations"));
        // Start and distance are taken unchecked, since LongTick() copes with zero and negative
        // numbers.
        start = r.readInteger();
        distance = r.readInteger();
        const int w = ReadIntIn(r, 0, kMaxSide, Lang3("Breite", "width", "largeur"));
        const int h = ReadIntIn(r, 0, kMaxSide, Lang3("Höhe", "height", "hauteur"));
        size = QSize(w, h);
        detent = r.readBoolean();
    } else {
        // Older knobs keep the scale and detent of a new one.
        scaleColour = SkalenFarbe;
        scale = SkalenCharakteristik;
        divisions = Teilungen;
        start = SkalenStart;
        distance = Abstand;
        detent = Einrasten;
    }
    // Everything read: now the knob takes it.
    ZeigerFarbe = pointer;
    // Limits stored equal (possible only in a damaged or foreign file) are
    // taken as they stand: the knob then reports MinWert at every step.
    m_minWert = low;
    m_maxWert = high;
    // A resolution out of range is brought to the nearest limit instead of raising an error, and
    // the step is then held within it.
    m_aufloesung = std::clamp(steps, TPoti::kMinSteps, TPoti::kMaxSteps);
    m_stellung = std::min(m_stellung, m_aufloesung);
    m_charakteristik = characteristic;
    Vorgabe = preset;
    // Worked out here directly, because SetWert() returns early for equal limits and would leave
    // the old value standing.
    Berechne();
    m_knopf = knob;
    SkalenFarbe = scaleColour;
    SkalenCharakteristik = scale;
    Teilungen = divisions;
    SkalenStart = start;
    Abstand = distance;
    Einrasten = detent;
    resize(size);
    Redraw();
    ResetToDefault();
}

void TPoti::SaveState(IniFile& ini, const QString& section)
{
    // Saves the value, not the step, so the entry keeps its meaning if the resolution is changed
    // later.
    adjustor::SaveValue(ini, section, ElementName(), m_wert);
}

bool TPoti::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    double value = Vorgabe;
    const bool found = adjustor::LoadValue(ini, section, ElementName(), checkOnly, Vorgabe, value);
    // A mere check must not move the knob. Otherwise the value, or the preset if none was saved,
    // is set and so held within the limits.
    if (!checkOnly)
        SetWert(value);
    return found;
}

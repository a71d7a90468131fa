/*
 * Shows a value as the pointer of a drawn instrument; m_painter does the geometry and the drawing.
 * SetMWert limits a value and asks for a refresh, Refresh and AimPointer turn it into a target
 * angle, and MovePointer repaints the pointer's surroundings, at once or, with inertia, from a
 * timer's ticks. The face is kept apart in the pixmap m_face: setters that alter it call
 * FaceChanged, and the next paintEvent draws it anew before putting the pointer on top. m_drawnTip
 * holds the tip to be painted, in the painter's coordinates, and must be kept in step with the
 * painter's size.
 */
#include "frontpanel/elements/meters/FP_Meter.h"

#include "core/Globals.h"
#include "core/Helpers.h"
#include "core/NumberConventions.h"
#include "core/Stream.h"

#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

// The setters clamp to this limit and the reader refuses what lies beyond it, so stored settings
// can be read back.
constexpr int kMaxSetting = 100;
constexpr int kCaptionCapacity = 20;
constexpr int kUnitCapacity = 255;

// The bit pattern goes out lowest byte first on any machine: 1.0 ends in the bytes F0 3F.
void writeRawDouble(StreamWriter& w, double v)
{
    const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(v));
    w.writeRaw(&bits, 8);
}

// NaN and infinity are refused here as SetRange refuses them, so the range ends stay finite.
double readRawDouble(StreamReader& r)
{
    const qint64 at = r.stream().position();
    quint64 bits = 0;
    r.readRaw(&bits, 8);
    const double v = std::bit_cast<double>(qFromLittleEndian(bits));
    if (!std::isfinite(v))
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Bereichsgrenze %1", "range end %1", "limite de plage %1").arg(v));
    return v;
}

// A stored number that must lie in lo..hi.
int checked(int value, int lo, int hi, qint64 at, const QString& what)
{
    if (value < lo || value > hi)
        throw StreamError(StreamError::Kind::BadValue, at, QStringLiteral("%1 %2").arg(what).arg(value));
    return value;
}

int readRawSetting(StreamReader& r, int lo, const QString& what)
{
    const qint64 at = r.stream().position();
    return checked(r.readRawInt16(), lo, kMaxSetting, at, what);
}

int readIntIn(StreamReader& r, int lo, int hi, const QString& what)
{
    const qint64 at = r.stream().position();
    return checked(r.readInteger(), lo, hi, at, what);
}

// The range ends as the platform writes a number: the general form with up
// to 15 significant digits, the desktop's decimal separator, no grouping.
QString numberText(double v)
{
    return FormatGeneral(v, 15, 0, DesktopDecimalSeparator());
}

struct StyleColours {
    TColor Pointer, Scale, Back;
};

StyleColours styleColours(TMeter::TFarbStil style)
{
    switch (style) {
    case TMeter::schwarz:
        return {kMeterTeal, clWhite, clBlack};
    case TMeter::gelb:
        return {kMeterRed, kMeterTeal, clInfoBk};
    default:
        return {kMeterRed, clBlack, clWhite};
    }
}

} // namespace

TMeter::TMeter(QWidget* parent) : TPanelElement(parent)
{
    resize(160, 96);
    BevelInner = bvLowered;
    BevelOuter = bvRaised;
    BevelWidth = 1;
    BorderWidth = 0;
    HintergrundFarbe = clWhite;
    m_painter.BackColor = clWhite;
    m_painter.UnitLabel.Text = m_einheit;
    if (AspectRatio() > 0)
        resize(width(), int(std::nearbyint(width() / AspectRatio())));
    UpdateLabels();
    SetFarbStil(weiss);
    SetHint(Lang3("Zeigerinstrument", "Meter", "Vumètre"));
    setMinimumSize(20, 20);
    m_inertia.setInterval(50);
    connect(&m_inertia, &QTimer::timeout, this, [this] { InertiaTick(); });
    // Qt holds back the resize events of a hidden widget until it is shown, so the painter is
    // given its size here.
    SyncPainterSize();
}

// ---------------------------------------------------------------- properties

void TMeter::SetMLinks(double value)
{
    // One end at a time can meet the other: going from 0..10 to 10..20, a left end of 10 set first
    // is refused. SetRange takes both at once.
    SetRange(value, m_rechts);
}

void TMeter::SetMRechts(double value)
{
    SetRange(m_links, value);
}

void TMeter::SetRange(double links, double rechts)
{
    // Ends that coincide leave no span to divide by; such a call, like one with NaN or infinity,
    // changes nothing. A left end above the right one is allowed and reverses the scale.
    if (!std::isfinite(links) || !std::isfinite(rechts) || std::abs(links - rechts) < 1e-16)
        return;
    m_links = links;
    m_rechts = rechts;
    UpdateLabels();
    // Limits the stored value to the new range: 80 becomes 50 in 0..50 and stays 50 when the range
    // widens again, until a new value comes.
    SetMWert(m_wert);
}

void TMeter::SetMWert(double v)
{
    // The step only takes the value; the pointer follows at the display
    // rate (Refresh).
    m_wert = v;
    if (std::abs(m_links - m_rechts) < 1e-6)
        return;
    // Written so that NaN ends at the left end.
    const double low = std::min(m_links, m_rechts), high = std::max(m_links, m_rechts);
    // A comparison with NaN is false, so its negation holds and the first test of each branch
    // catches NaN. That test therefore sets the left end: 0 for 0..10, and 10 for the reversed
    // 10..0.
    if (m_rechts > m_links) {
        if (!(v > low))
            v = low;
        if (!(v < high))
            v = high;
    } else {
        // A reversed range: MLinks stays at the left end.
        if (!(v < high))
            v = high;
        if (!(v > low))
            v = low;
    }
    m_wert = v;
    // A value taken since the last refresh has asked for the next one.
    if (m_valueDue)
        return;
    m_valueDue = true;
    RefreshLater();
}

void TMeter::Refresh()
{
    if (m_valueDue) {
        // Cleared first, so that a value set from here on asks for a refresh of its own. Of
        // several values since the last refresh only the newest moves the pointer.
        m_valueDue = false;
        AimPointer();
    }
}

void TMeter::AimPointer()
{
    // BackgroundFollowsPanel is a plain field that can change without a call to a setter, so the
    // painter's flag is brought up to date here.
    UpdateSkipBackground();
    const double v = m_wert;
    double angle;
    if (m_rechts > m_links) {
        // In extended precision, so that a range as wide as the doubles
        // reach (-1e308 .. 1e308) has a finite span.
        const long double span = static_cast<long double>(m_rechts) - m_links;
        // These two measure the distance from the left and from the right end as shares of the
        // span. For 25 in 0..100 they are 0.25 and 0.75.
        const double rising = double((static_cast<long double>(v) - m_links) / span);
        const double falling = double((static_cast<long double>(m_rechts) - v) / span);
        switch (m_characteristic) {
        case 1:
            // The logarithm spreads the left part of the range: the left end gives log10(1) = 0,
            // the right end log10(10) = 1, and the middle already log10(5.5), about 0.74 of the
            // quarter turn.
            angle = kMeterMinAngle - std::log10(rising * 9 + 1) * std::numbers::pi / 2;
            break;
        case 2:
            // The mirror case, reckoned back from the right end, where falling is 0: the middle
            // lies 0.74 of a quarter turn from it, so the right part is spread.
            angle = kMeterMaxAngle + std::log10(falling * 9 + 1) * std::numbers::pi / 2;
            break;
        default:
            angle = kMeterMinAngle - rising * (std::numbers::pi / 2);
            break;
        }
    } else {
        // A reversed range is always linear.
        const long double span = static_cast<long double>(m_links) - m_rechts;
        // For 10..0 the value 10 gives a share of 1, a quarter turn from kMeterMaxAngle, and 0
        // gives kMeterMaxAngle itself.
        angle = double((static_cast<long double>(v) - m_rechts) / span) * (std::numbers::pi / 2) + kMeterMaxAngle;
    }
    m_painter.TargetAngle = angle;
    if (m_painter.Traegheit == 0) {
        // The pointer stands at its target, also for inertia switched on
        // later.
        m_painter.CurrentAngle = angle;
        // The timer may still run from a time with inertia.
        m_inertia.stop();
        MovePointer();
    } else if (m_painter.Moving() && !m_inertia.isActive()) {
        // Started only when idle: start on a running QTimer begins its 50 ms anew, so values
        // arriving faster than that would hold the pointer still.
        m_inertia.start();
    }
}

void TMeter::SetMEinheit(const QString& unit)
{
    m_einheit = unit.left(kUnitCapacity);
    UpdateLabels();
}

void TMeter::SetCaption(const QString& caption)
{
    m_painter.CaptionLabel.Text = caption;
    m_painter.LayoutLabels();
    FaceChanged();
}

void TMeter::SetFarbStil(TFarbStil style)
{
    // Colours set singly before are overwritten, except the mirror's, which no style names.
    // Setting one later leaves m_farbStil as it is, and the stream keeps both.
    m_farbStil = style;
    const StyleColours c = styleColours(style);
    m_painter.PointerColor = c.Pointer;
    m_painter.ScalePenColor = c.Scale;
    // The element's background is the face's, so the style's shows.
    SetHintergrundFarbe(c.Back);
    FaceChanged();
}

void TMeter::SetMSkalenteile(int value)
{
    m_painter.Skalenteile = std::clamp(value, 1, kMaxSetting);
    FaceChanged();
}

void TMeter::SetMGrossStart(int value)
{
    m_painter.GrossStart = std::clamp(value, 0, kMaxSetting);
    FaceChanged();
}

void TMeter::SetMGrossSchritt(int value)
{
    m_painter.GrossSchritt = std::clamp(value, 0, kMaxSetting);
    FaceChanged();
}

void TMeter::SetMTraegheit(int value)
{
    m_painter.Traegheit = std::clamp(value, 0, kMaxSetting);
    // Has the pointer aimed anew: with an inertia of 0 the next refresh puts it on its target and
    // stops the timer.
    SetMWert(m_wert);
}

void TMeter::SetCharacteristic(int value)
{
    m_characteristic = std::clamp(value, 0, 2);
    SetMWert(m_wert);
}

void TMeter::SetMeterType(int type)
{
    m_painter.MeterType = std::clamp(type, 0, kMeterTypes - 1);
    m_painter.LayoutLabels();
    FaceChanged();
    MovePointer();
}

void TMeter::SetScaleKind(int kind)
{
    m_painter.ScaleKind = std::clamp(kind, 0, 3);
    FaceChanged();
}

void TMeter::SetScalePenColor(TColor c)
{
    m_painter.ScalePenColor = c;
    FaceChanged();
}

void TMeter::SetPointerColor(TColor c)
{
    m_painter.PointerColor = c;
    // The pointer is drawn over the cached face, which stays valid, so a repaint is enough.
    update();
}

void TMeter::SetMirrorColor(TColor c)
{
    m_painter.MirrorColor = c;
    FaceChanged();
}

void TMeter::UpdateLabels()
{
    m_painter.UnitLabel.Text = m_einheit;
    m_painter.MinLabel.Text = numberText(m_links);
    m_painter.MaxLabel.Text = numberText(m_rechts);
    m_painter.LayoutLabels();
    FaceChanged();
}

// ---------------------------------------------------------------- element

void TMeter::SetBisteTransparent(bool transparent)
{
    TPanelElement::SetBisteTransparent(transparent);
    UpdateSkipBackground();
}

double TMeter::AspectRatio() const
{
    const int type = m_painter.MeterType;
    if (type == 0)
        return 5.0 / 3.0;
    // For types 1 to 3, -1 means that the proportions are free, and KeepAspect then does nothing.
    // Higher types are square.
    return type <= 3 ? -1.0 : 1.0;
}

void TMeter::SetHintergrundFarbe(TColor color)
{
    UpdateSkipBackground();
    if (m_painter.BackColor != color) {
        m_painter.BackColor = color;
        FaceChanged();
    }
    TPanelElement::SetHintergrundFarbe(color);
}

void TMeter::UpdateSkipBackground()
{
    const bool skip = GetBisteTransparent() || BackgroundFollowsPanel;
    // Called with each new aim, so the face is dropped only when the flag has changed.
    if (skip != m_painter.SkipBackground) {
        m_painter.SkipBackground = skip;
        FaceChanged();
    }
}

void TMeter::KeepAspect()
{
    const double ratio = AspectRatio();
    if (!(ratio > 0))
        return;
    // The height is kept when the element is wider than tall, else the width: with type 0, 200 by
    // 96 becomes 160 by 96, and 60 by 96 becomes 60 by 36.
    if (width() > height())
        resize(int(std::nearbyint(ratio * height())), height());
    else
        resize(width(), int(std::nearbyint(width() / ratio)));
    SyncPainterSize();
}

QRect TMeter::PainterArea() const
{
    const int e = BevelExtent();
    return QRect(e, e, std::max(width() - 2 * e, 0), std::max(height() - 2 * e, 0));
}

void TMeter::FaceChanged()
{
    m_face = QPixmap();
    update();
}

void TMeter::SyncPainterSize()
{
    const QSize size = PainterArea().size();
    if (m_painter.Size() == size)
        return;
    m_painter.SetSize(size);
    // A tip worked out for the old size means nothing in the new one.
    m_drawnTip = m_painter.PointerTip(m_painter.ShownAngle());
    FaceChanged();
}

void TMeter::MovePointer()
{
    SyncPainterSize();
    const QPoint tip = m_painter.PointerTip(m_painter.ShownAngle());
    if (tip == m_drawnTip)
        return;
    const QPoint offset = PainterArea().topLeft();
    // Takes in the surroundings of both the old and the new pointer, or the old one would stay on
    // the screen; moved from the painter's coordinates to the element's and kept inside the frame.
    const QRect changed =
        (m_painter.PointerRect(m_drawnTip) | m_painter.PointerRect(tip)).translated(offset) & PainterArea();
    m_drawnTip = tip;
    m_lastPointerUpdate = changed;
    UpdateLater(changed);
}

bool TMeter::InertiaTick()
{
    const bool moving = m_painter.Step();
    MovePointer();
    if (!moving)
        m_inertia.stop();
    return moving;
}

void TMeter::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    SyncPainterSize();
}

void TMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const QRect area = PainterArea();
    if (area.isEmpty())
        return;
    // The frame may have changed without a resize.
    SyncPainterSize();
    if (m_face.isNull()) {
        // The face without a background is drawn over what the frame
        // painted: the panel colour or the transparency snapshot.
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels, to stay sharp on a scaled screen: 140 by 90 at a ratio of 1.5
        // makes 210 by 135.
        m_face = QPixmap(area.size() * ratio);
        m_face.setDevicePixelRatio(ratio);
        m_face.fill(Qt::transparent);
        QPainter face(&m_face);
        m_painter.PaintFace(face);
        ++m_facePaints;
    }
    p.drawPixmap(area.topLeft(), m_face);
    p.setClipRect(area, Qt::IntersectClip);
    p.translate(area.topLeft());
    // Uses the noted tip, not one worked out afresh, because MovePointer later repaints the old
    // pointer's place from it.
    m_painter.PaintPointer(p, m_drawnTip);
}

// ---------------------------------------------------------------- stream

void TMeter::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    writeRawDouble(w, m_links);
    writeRawDouble(w, m_rechts);
    w.writeShortString(m_einheit, kUnitCapacity);
    w.writeShortString(Caption(), kCaptionCapacity);
    w.writeRawInt16(std::int16_t(m_painter.Traegheit));
    w.writeRawInt16(std::int16_t(m_painter.Skalenteile));
    w.writeRawInt16(std::int16_t(m_painter.GrossStart));
    w.writeRawInt16(std::int16_t(m_painter.GrossSchritt));
    w.writeRawByte(std::uint8_t(m_farbStil));
    // Stored in 16 bits, hence the limit; the height follows below as an Integer, which is read
    // from version 3 on.
    w.writeRawInt16(std::int16_t(std::clamp(width(), 0, 32767)));
    w.writeRawInt32(std::int32_t(m_painter.ScalePenColor));
    w.writeRawInt32(std::int32_t(m_painter.PointerColor));
    w.writeRawInt32(std::int32_t(m_painter.MirrorColor));
    w.writeRawInt32(std::int32_t(m_painter.BackColor));
    w.writeInteger(height());
    w.writeInteger(m_painter.MeterType);
    w.writeInteger(m_characteristic);
    w.writeInteger(m_painter.ScaleKind);
}

void TMeter::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    const double links = readRawDouble(r);
    const double rechts = readRawDouble(r);
    const QString unit = r.readShortString(kUnitCapacity);
    const QString caption = r.readShortString(kCaptionCapacity);
    const int traegheit = readRawSetting(r, 0, Lang3("Trägheit", "inertia", "inertie"));
    const int divisions = readRawSetting(r, 1, Lang3("Teilungen", "divisions", "graduations"));
    const int start =
        readRawSetting(r, 0, Lang3("erster langer Teilstrich", "first long tick", "première graduation longue"));
    const int step =
        readRawSetting(r, 0,
                         Lang3("Abstand der langen Teilstriche", "long tick step", "pas des graduations longues"));
    const qint64 styleAt = r.stream().position();
    const int style =
        checked(r.readRawByte(), schwarz, gelb, styleAt, Lang3("Farbstil", "colour style", "style de couleur"));
    const qint64 widthAt = r.stream().position();
    const int w = checked(r.readRawInt16(), 0, kMaxElementSide, widthAt, Lang3("Breite", "width", "largeur"));
    // The style's colours; files from version 3 on store the four colours.
    m_farbStil = TFarbStil(style);
    const StyleColours colours = styleColours(m_farbStil);
    // Files before version 3 keep these: the style's colours, and the element's present mirror
    // colour, type, characteristic and scale kind.
    TColor scalePen = colours.Scale, pointer = colours.Pointer, mirror = m_painter.MirrorColor, back = colours.Back;
    int h = height(), type = m_painter.MeterType, characteristic = m_characteristic, scaleKind = m_painter.ScaleKind;
    if (fileVersion >= 3) {
        scalePen = TColor(r.readRawInt32());
        pointer = TColor(r.readRawInt32());
        mirror = TColor(r.readRawInt32());
        back = TColor(r.readRawInt32());
        h = readIntIn(r, 0, kMaxElementSide, Lang3("Höhe", "height", "hauteur"));
        type = readIntIn(r, 0, kMeterTypes - 1, Lang3("Instrumententyp", "meter type", "type d´instrument"));
        characteristic = readIntIn(r, 0, 2, Lang3("Charakteristik", "characteristic", "caractéristique"));
        scaleKind =
            readIntIn(r, 0, 3, Lang3("Skalencharakteristik", "scale characteristic", "caractéristique de l´échelle"));
    }
    // Nothing is taken before the whole part was read.
    m_links = links;
    m_rechts = rechts;
    m_einheit = unit;
    m_painter.CaptionLabel.Text = caption;
    m_painter.ScalePenColor = scalePen;
    m_painter.PointerColor = pointer;
    m_painter.MirrorColor = mirror;
    m_painter.BackColor = back;
    // Streams before frames were stored keep the face colour as the
    // element's background.
    if (fileVersion < 40)
        HintergrundFarbe = back;
    m_painter.MeterType = type;
    m_painter.ScaleKind = scaleKind;
    m_characteristic = characteristic;
    m_painter.Skalenteile = divisions;
    m_painter.GrossStart = start;
    m_painter.GrossSchritt = step;
    m_painter.Traegheit = traegheit;
    // The stored size is what the user saw; streams without a height take
    // the one the layout's proportions give.
    resize(w, h);
    // A width of 200 with type 0 gives a height of 120.
    if (fileVersion < 3 && AspectRatio() > 0)
        resize(w, int(std::nearbyint(w / AspectRatio())));
    SyncPainterSize();
    UpdateLabels();
    m_painter.CurrentAngle = kMeterMinAngle;
    SetMWert(m_wert);
    m_painter.CurrentAngle = m_painter.TargetAngle;
    m_inertia.stop();
    // SyncPainterSize returns early for an unchanged size, yet the type may be another, so the tip
    // is worked out here in any case.
    m_drawnTip = m_painter.PointerTip(m_painter.ShownAngle());
    FaceChanged();
}

/*
 * Shows a knob as a child widget in a field and turns its place into a pair of values. The knob's
 * widget position is the only store of the value: PlaceKnob() is the one place that moves it, and
 * KnobCentre() reads it back for PixelToValue(). Mouse events reach the knob, and the element
 * picks them up through an event filter; keys, wheel and hotkeys arrive at the element itself.
 * ComputeTravel() must have run for the current size before a value is set, since both conversions
 * use its limits.
 */
#include "frontpanel/elements/adjustors/FP_Joystick.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Stream.h"
#include "frontpanel/elements/adjustors/FP_Poti.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Odd on purpose of the arithmetic: 15 / 2 is 7, which leaves 7 pixels on either side of one
// centre pixel, so PlaceKnob() and KnobCentre() are exact inverses.
constexpr int kKnobSize = 15;

// The knob: a disc in its colour with a white highlight.
class TJoystickKnob final : public QWidget {
public:
    // The colour is kept by reference to the joystick's own field, so a new colour needs only an
    // update() of the knob.
    TJoystickKnob(QWidget* parent, const TColor& colour) : QWidget(parent), m_colour(colour)
    {
        resize(kKnobSize, kKnobSize);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(m_colour));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(QPointF(2, 2), QPointF(width() / 2, height() / 2)));
    }

private:
    const TColor& m_colour;
};

// Halves to even, as every value of the joystick rounds.
int RoundEven(double x)
{
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5 gives
    // 4.
    return int(std::nearbyint(x));
}

// The middle pixel is treated apart because a travel of odd length has no exact centre. With lo 20
// and hi 75 the middle 47.5 rounds to 48, which the formula would turn into 2; here it gives 0.
// Equal limits also give 0 and so avoid a division by zero.
int ToValue(int pixel, int lo, int hi)
{
    const int mid = RoundEven(lo + (hi - lo) / 2.0);
    if (pixel == mid || hi == lo)
        return 0;
    return RoundEven(double(pixel - lo) / (hi - lo) * 200 - 100);
}

// Value 0 lands on the same middle pixel that ToValue() reads as 0. Other values may shift to that
// of their nearest pixel: with lo 20 and hi 75, value 1 gives 47.775, so pixel 48, which reads
// back as 0.
int ToPixel(int value, int lo, int hi)
{
    return RoundEven((value + 100) / 200.0 * (hi - lo) + lo);
}

} // namespace

void WriteHeightWidth(StreamWriter& w, QSize size)
{
    w.writeRawInt16(std::int16_t(std::clamp(size.height(), 0, 32767)));
    w.writeRawInt16(std::int16_t(std::clamp(size.width(), 0, 32767)));
}

QSize ReadHeightWidth(StreamReader& r)
{
    // Taken before the first read, so that the error points to the start of the size.
    const qint64 at = r.stream().position();
    const int h = r.readRawInt16();
    const int w = r.readRawInt16();
    if (w < 0 || h < 0 || w > adjustor::kMaxSide || h > adjustor::kMaxSide)
        throw StreamError(StreamError::Kind::BadValue, at,
                          Lang3("Größe %1 x %2", "size %1 x %2", "taille %1 x %2").arg(w).arg(h));
    return {w, h};
}

// The knob must exist before ResetToDefault(), which moves it. The travel is computed by hand
// because Qt holds back the resize event of a hidden widget until it is shown.
TFPJoystick::TFPJoystick(QWidget* parent) : TPanelElement(parent)
{
    BevelOuter = bvRaised;
    BevelInner = bvLowered;
    BevelWidth = 1;
    BorderWidth = 6;
    BackgroundFollowsPanel = false;
    HintergrundFarbe = clBlack;
    Knob = new TJoystickKnob(this, m_knobColour);
    Knob->installEventFilter(this);
    resize(96, 96);
    ComputeTravel();
    ResetToDefault();
    SetHint(QStringLiteral("Joystick"));
    // Until the first reset the knob lies in the lower left corner.
    PlaceKnob(0, 0);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 10; ++i)
        AddHotkey();
    // The texts stand in the order of the Action enum, from None at 0 to NE at 10; a new action
    // needs its text at the same place.
    HotkeyActions = {QStringLiteral(" ---"), QStringLiteral("= NUL"), QStringLiteral("= RST"), QStringLiteral("= N"),
                     QStringLiteral("= NW"), QStringLiteral("= W"),   QStringLiteral("= SW"),  QStringLiteral("= S"),
                     QStringLiteral("= SE"), QStringLiteral("= E"),   QStringLiteral("= NE")};
}

TFPJoystick::~TFPJoystick() = default;

void TFPJoystick::SetKnobColour(TColor colour)
{
    m_knobColour = colour;
    Knob->update();
}

// The margin of 10 pixels inside the bevel exceeds the 7 pixels of half a knob, so the knob stays
// 3 pixels clear of the frame. The margins are equal on opposite sides, which lets the y limits
// serve both upward and downward coordinates. In a very small field a maximum can fall below its
// minimum.
void TFPJoystick::ComputeTravel()
{
    const int e = BevelExtent();
    m_xMin = m_yMin = e + 10;
    m_xMax = width() - e - 10;
    m_yMax = height() - e - 10;
    m_travelSize = size();
}

void TFPJoystick::PlaceKnob(int x, int y)
{
    // Clamped the way a too small field still gives a place.
    y = std::max(std::min(y, m_yMax), m_yMin);
    // The minimum is applied last and so wins when the maximum lies below it; std::clamp does not
    // allow such limits.
    x = std::max(std::min(x, m_xMax), m_xMin);
    const QRect oldH = m_horizontal, oldV = m_vertical;
    // Here the upward y becomes Qt's downward one: in a field 96 high, y 20 puts the centre on row
    // 76 and the knob's top on row 69.
    Knob->move(x - kKnobSize / 2, height() - y - kKnobSize / 2);
    m_horizontal = QRect(m_xMin, height() - y, m_xMax - m_xMin, 1);
    m_vertical = QRect(x, m_yMin, 1, m_yMax - m_yMin);
    // The lines' former place must be repainted too, or the old cross would remain on the screen.
    update(oldH.united(oldV));
    update(m_horizontal.united(m_vertical));
}

// Undoes the shift and the flip of PlaceKnob(), giving the centre with y counted upwards.
QPoint TFPJoystick::KnobCentre() const
{
    return {Knob->x() + kKnobSize / 2, height() - Knob->y() - kKnobSize / 2};
}

QPoint TFPJoystick::ValueToPixel(QPoint v) const
{
    return {ToPixel(v.x(), m_xMin, m_xMax), ToPixel(v.y(), m_yMin, m_yMax)};
}

QPoint TFPJoystick::PixelToValue(QPoint p) const
{
    return {ToValue(p.x(), m_xMin, m_xMax), ToValue(p.y(), m_yMin, m_yMax)};
}

// ---- look

void TFPJoystick::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    p.fillRect(m_horizontal, toQColor(clGray));
    p.fillRect(m_vertical, toQColor(clGray));
    if (hasFocus())
        DrawFocusMark(p);
}

void TFPJoystick::resizeEvent(QResizeEvent* event)
{
    TPanelElement::resizeEvent(event);
    // A hidden element gets its resize when shown: only a new size resets.
    if (size() == m_travelSize)
        return;
    // The old pixel position would mean another value in the new travel, so a real change of size
    // puts the knob back to its default.
    ComputeTravel();
    ResetToDefault();
}

// ---- the user

void TFPJoystick::TakeFocus()
{
    if (isEnabled() && isVisible())
        setFocus(Qt::MouseFocusReason);
}

// Returning true keeps the knob's mouse events from going on to the knob and its parent. Qt keeps
// sending moves to the pressed widget while a button is down, so a drag goes on outside the knob.
bool TFPJoystick::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Knob) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            KnobPressed(static_cast<QMouseEvent*>(event)->button());
            return true;
        case QEvent::MouseMove:
            // The position is needed relative to the element, because the knob itself moves during
            // the drag.
            KnobMoved(Knob->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
            return true;
        case QEvent::MouseButtonRelease:
            KnobReleased(static_cast<QMouseEvent*>(event)->button());
            return true;
        default:
            break;
        }
    }
    return TPanelElement::eventFilter(watched, event);
}

void TFPJoystick::KnobPressed(Qt::MouseButton button)
{
    // Only the left button starts a drag, but any button counts as holding the knob.
    if (button == Qt::LeftButton)
        m_dragging = true;
    TakeFocus();
    m_held = true;
}

void TFPJoystick::KnobMoved(QPoint at)
{
    if (!m_dragging)
        return;
    int x = at.x();
    int y = height() - at.y();
    // Each axis snaps on its own within 4 pixels. The middle is computed as in ToValue(), so a
    // snapped axis reads exactly 0: with the middle at 48, positions 44 to 52 become 48.
    if (CentreLatch) {
        const int ymid = RoundEven(m_yMin + (m_yMax - m_yMin) / 2.0);
        if (std::abs(y - ymid) < 5)
            y = ymid;
        const int xmid = RoundEven(m_xMin + (m_xMax - m_xMin) / 2.0);
        if (std::abs(x - xmid) < 5)
            x = xmid;
    }
    // The way through the value puts the knob only on pixels that belong to whole values. A
    // pointer outside the field gives values beyond 100, which PlaceKnob() holds at the edge.
    SetValue(PixelToValue({x, y}));
}

void TFPJoystick::KnobReleased(Qt::MouseButton button)
{
    TakeFocus();
    if (button == Qt::LeftButton)
        m_dragging = false;
    // The hold ends after the return, so KnobHeld() stays true until the knob is back at its
    // default.
    if (AutoReturn)
        ResetToDefault();
    m_held = false;
}

void TFPJoystick::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    QPoint c = KnobCentre();
    // Only the sign counts: each event moves one pixel, however large its delta. Stepping by
    // pixels rather than values makes every step visible, as one value can be less than a pixel.
    const int step = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    if (event->modifiers() & Qt::ShiftModifier)
        c.rx() += step;
    else
        c.ry() += step;
    PlaceKnob(c);
    event->accept();
}

void TFPJoystick::keyPressEvent(QKeyEvent* event)
{
    const bool onX = event->modifiers() & Qt::ShiftModifier;
    QPoint c = KnobCentre();
    // A reference to the chosen coordinate lets the same cases serve both axes; PlaceKnob() then
    // holds the result within the travel.
    int& axis = onX ? c.rx() : c.ry();
    switch (event->key()) {
    case Qt::Key_PageUp:
        ++axis;
        break;
    case Qt::Key_PageDown:
        --axis;
        break;
    case Qt::Key_End:
        axis = onX ? m_xMax : m_yMax;
        break;
    case Qt::Key_Home:
        axis = onX ? m_xMin : m_yMin;
        break;
    default:
        break;
    }
    PlaceKnob(c);
    // The base class gets every key, also those that have just moved the knob.
    TPanelElement::keyPressEvent(event);
}

void TFPJoystick::HotkeyPressed(THotkey& hotkey)
{
    // Indexed by Action - N, so the order must follow the enum: W is 5 and N is 3, which picks
    // entry 2, {-100, 0}.
    static const QPoint directions[] = {{0, 100},  {-100, 100}, {-100, 0}, {-100, -100},
                                        {0, -100}, {100, -100}, {100, 0},  {100, 100}};
    if (hotkey.Action == Zero)
        SetValue({0, 0});
    else if (hotkey.Action == Reset)
        ResetToDefault();
    else if (hotkey.Action >= N && hotkey.Action <= NE)
        SetValue(directions[hotkey.Action - N]);
}

void TFPJoystick::HotkeyReleased(THotkey& hotkey)
{
    // Reset is left out because its press has already put the knob on the default.
    const bool spring = hotkey.Action == Zero || (hotkey.Action >= N && hotkey.Action <= NE);
    if (spring && AutoReturn)
        ResetToDefault();
}

// ---- stream and state

void TFPJoystick::WriteToStream(StreamWriter& w)
{
    // ReadFromStream() reads these fields in the same order and with the same types; a change here
    // needs its counterpart there.
    TPanelElement::WriteToStream(w);
    WriteHeightWidth(w, size());
    w.writeInteger(DefaultX);
    w.writeInteger(DefaultY);
    w.writeBoolean(CentreLatch);
    w.writeBoolean(AutoReturn);
    w.writeInteger(std::int32_t(m_knobColour));
}

void TFPJoystick::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    // Values go into locals first, so a StreamError leaves the joystick's own fields as they were;
    // the base class has already read its part by then.
    const QSize size = ReadHeightWidth(r);
    const int dx = adjustor::ReadIntIn(r, -100, 100, Lang3("Vorgabe X", "preset X", "valeur par défaut X"));
    const int dy = adjustor::ReadIntIn(r, -100, 100, Lang3("Vorgabe Y", "preset Y", "valeur par défaut Y"));
    const bool latch = r.readBoolean();
    const bool spring = r.readBoolean();
    const TColor colour = TColor(r.readInteger());
    // Everything read: now the joystick takes it.
    DefaultX = dx;
    DefaultY = dy;
    CentreLatch = latch;
    AutoReturn = spring;
    SetKnobColour(colour);
    resize(size);
    // A hidden element gets no resize event yet, so the travel is renewed here; the later event
    // finds the size unchanged and leaves the knob alone.
    ComputeTravel();
    ResetToDefault();
}

// Values are saved rather than pixels, so they still fit after the element has changed its size.
void TFPJoystick::SaveState(IniFile& ini, const QString& section)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    const QPoint v = GetValue();
    ini.writeInteger(s, QStringLiteral("ValueX"), v.x());
    ini.writeInteger(s, QStringLiteral("ValueY"), v.y());
}

bool TFPJoystick::LoadState(IniFile& ini, const QString& section, bool checkOnly)
{
    const QString s = section + QLatin1Char('.') + ElementName();
    // A check needs both keys and changes nothing. A real load takes the default for a missing key
    // and still reports success.
    if (checkOnly)
        return ini.valueExists(s, QStringLiteral("ValueX")) && ini.valueExists(s, QStringLiteral("ValueY"));
    SetValue({ini.readInteger(s, QStringLiteral("ValueX"), DefaultX),
              ini.readInteger(s, QStringLiteral("ValueY"), DefaultY)});
    return true;
}

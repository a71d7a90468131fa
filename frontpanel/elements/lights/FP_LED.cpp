/*
 * Draws a signal lamp in one of several shapes, with an optional text, and senses the mouse over
 * it. The setters store a state and ask for a refresh, CurrentColor turns that state into one
 * colour, and paintEvent notes which colour the whole lamp last showed. Refresh compares the two
 * and skips the paint when they agree, so changes other than colour have to ask for a paint
 * through repaint. The stream reader also accepts older layouts, told apart by the file version.
 */
#include "frontpanel/elements/lights/FP_LED.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cstdlib>

namespace {

// No element is larger than this; a larger stored size is damage.
constexpr int kMaxLegacySize = 8192;
// Applies to the height without its sign, so -4096 and 4096 both pass.
constexpr int kMaxFontHeight = 4096;

// Being marked as never returning, it lets callers go on after the check as if the value were
// good.
[[noreturn]] void badValue(qint64 at, const QString& what)
{
    throw StreamError(StreamError::Kind::BadValue, at, what);
}

} // namespace

void DrawLedShape(QPainter& p, int shape, int l, int t, int r, int b, TColor fill)
{
    // An unknown shape or a box without area draws nothing. This also covers an element too small
    // for its bevel.
    if (shape < lsCircle || shape > lsTriangleRight || r <= l || b <= t)
        return;
    // Pen, brush and antialiasing are put back at the end, so the caller can go on with its text
    // using its own settings.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(clSilver), 1));
    const QColor colour = toQColor(fill);
    p.setBrush(colour);
    // Shape corners are pixel positions; the rim runs through the pixels'
    // middles.
    const auto at = [](int x, int y) { return QPointF(x + 0.5, y + 0.5); };
    // For edges 0 and 16 the box runs from 0.5 to 15.5, the middles of the first and last pixel,
    // so the one-pixel rim fills whole pixels.
    const QRectF box(l + 0.5, t + 0.5, r - l - 1, b - t - 1);
    switch (shape) {
    case lsCircle:
        p.drawEllipse(box);
        // Smaller circles get no glint. A box of 15 x 15 starting at 0.5 puts it at (5.3, 5.0)
        // with a radius of 3.3.
        if (box.width() >= 8 && box.height() >= 8) {
            // A soft glint toward the top left.
            const QPointF c(box.left() + box.width() * 0.32, box.top() + box.height() * 0.3);
            const qreal radius = std::min(box.width(), box.height()) * 0.22;
            QRadialGradient glint(c, radius);
            glint.setColorAt(0, QColor(255, 255, 255, 150));
            glint.setColorAt(1, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glint);
            p.drawEllipse(c, radius, radius);
        }
        break;
    case lsRectangle:
        p.drawRect(box);
        break;
    case lsTriangleUp: {
        const QPointF pts[] = {at(l, b - 1), at(l + (r - l) / 2, t), at(r, b - 1)};
        p.drawPolygon(pts, 3);
        break;
    }
    case lsTriangleDown: {
        const QPointF pts[] = {at(l, t), at(l + (r - l) / 2, b), at(r, t)};
        p.drawPolygon(pts, 3);
        break;
    }
    case lsTriangleLeft: {
        const QPointF pts[] = {at(r - 1, t), at(l, t + (b - t) / 2), at(r - 1, b)};
        p.drawPolygon(pts, 3);
        break;
    }
    case lsTriangleRight: {
        const QPointF pts[] = {at(l, t), at(r, t + (b - t) / 2), at(l, b)};
        p.drawPolygon(pts, 3);
        break;
    }
    default:
        break;
    }
    p.restore();
}

// ------------------------------------------------------------------ TPLED

TPLED::TPLED(QWidget* parent) : TPLED(parent, false, false) {}

TPLED::TPLED(QWidget* parent, bool isDuo, bool isRGB) : TPanelElement(parent), m_isDuo(isDuo), m_isRGB(isRGB)
{
    resize(16, 16);
    BorderWidth = 1;
    LEDFont.Color = clWindowText;
    SetBisteTransparent(true);
    SetHint(isDuo ? QStringLiteral("Duo-LED") : (isRGB ? QStringLiteral("RGB-LED") : QStringLiteral("LED")));
    // Without tracking, Qt reports moves only while a button is held, and the pointer merely
    // passing over the LED would go unnoticed.
    setMouseTracking(true);
}

TDuoLED::TDuoLED(QWidget* parent) : TPLED(parent, true, false) {}

TRGBLED::TRGBLED(QWidget* parent) : TPLED(parent, false, true) {}

// Asks for a paint whatever the colour is, through UpdateLater and not at once as QWidget's own
// repaint would. The counter therefore counts requests, not paints.
void TPLED::repaint()
{
    ++m_repaints;
    UpdateLater();
}

void TPLED::stateWritten()
{
    ++m_repaints;
    RefreshLater();
}

void TPLED::Refresh()
{
    // States that come and go between two refreshes leave the screen as
    // it is.
    if (m_painted && CurrentColor() == m_paintedColour)
        return;
    UpdateLater();
}

void TPLED::SetLEDShape(int shape)
{
    // Clamps instead of refusing: -1 gives shape 0 and a number too large gives the last shape.
    m_shape = std::clamp(shape, 0, kLedShapeCount - 1);
    // Needs repaint and not stateWritten, because Refresh looks at the colour alone and would skip
    // a new shape in the same colour.
    repaint();
}

void TPLED::SetEingeschaltet(bool on)
{
    if (on == m_on)
        return;
    // The status stays as it is, so switching off and on again brings back the colour chosen by
    // SetDuoLEDStatus.
    m_on = on;
    stateWritten();
}

void TPLED::SetDuoLEDStatus(int status)
{
    // Sets colour and switch together: 2 lights the LED in ColorLED2, while 0 and numbers outside
    // 0 to 3 turn it off. An equal status is not filtered out here, so it still counts as a write.
    m_status = std::uint8_t(status < 0 || status > 3 ? 0 : status);
    m_on = m_status != 0;
    stateWritten();
}

void TPLED::SetRGBFarbe(TColor colour)
{
    if (colour == m_rgb)
        return;
    m_rgb = colour;
    stateWritten();
}

TColor TPLED::CurrentColor() const
{
    // An RGB LED shows its colour as written and ignores the on state and the status.
    if (m_isRGB)
        return m_rgb;
    if (!m_on)
        return clGray;
    switch (m_status) {
    case 1:
        return ColorLED1;
    case 2:
        return ColorLED2;
    case 3:
        return ColorBoth;
    default:
        return clGray;
    }
}

QRect TPLED::InnerRect() const
{
    const int e = BevelExtent();
    return rect().adjusted(e, e, -e, -e);
}

void TPLED::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    PaintFrame(p);
    const int e = BevelExtent();
    const int l = e, t = e, r = width() - e, b = height() - e;
    const TColor colour = CurrentColor();
    // A paint of a part in another colour leaves the rest showing the old
    // one: the next refresh paints the whole LED.
    if (event->region().rectCount() == 1 && event->rect().contains(rect())) {
        // Noted only when a single rectangle covers the whole widget, since only then does the
        // entire LED show this colour.
        m_paintedColour = colour;
        m_painted = true;
    } else if (colour != m_paintedColour) {
        // A partial paint in the colour already noted changes nothing about what is known, so the
        // flag is left alone in that case.
        m_painted = false;
    }
    DrawLedShape(p, m_shape, l, t, r, b, colour);
    if (LEDText.isEmpty())
        return;
    p.setFont(BoardFont(LEDFont));
    // With the text shape the text itself is the lamp and takes the state's colour; on other
    // shapes it is a label in its font colour.
    p.setPen(toQColor(m_shape == lsText ? colour : LEDFont.Color));
    p.setRenderHint(QPainter::TextAntialiasing);
    const int tw = TextWidth(p, LEDText), th = TextHeight(p);
    // Centres the text: 10 pixels of text between edges 0 and 16 start at 3. Text wider than the
    // LED starts left of its edge.
    DrawTextAt(p, l + (r - l - tw) / 2, t + (b - t - th) / 2, LEDText);
}

// The sensor: buttons held on the LED, and the pointer over it. The mouse
// is captured while the pointer is over the LED or a button is held, so a
// drag out of the LED still sees its button come up.

void TPLED::mousePressEvent(QMouseEvent* event)
{
    if (isVisible() && mouseGrabber() != this)
        grabMouse();
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    else if (event->button() == Qt::RightButton)
        m_rightDown = true;
    TPanelElement::mousePressEvent(event);
}

// Leaves the capture in place; it ends with a later move outside the LED once neither button is
// held.
void TPLED::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    else if (event->button() == Qt::RightButton)
        m_rightDown = false;
    TPanelElement::mouseReleaseEvent(event);
}

void TPLED::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height()) {
        if (isVisible() && mouseGrabber() != this)
            grabMouse();
        m_mouseInside = true;
    } else {
        // Moves outside the LED arrive here because of the capture, which is how its leaving is
        // noticed.
        m_mouseInside = false;
        if (!m_leftDown && !m_rightDown && mouseGrabber() == this)
            releaseMouse();
    }
    TPanelElement::mouseMoveEvent(event);
}

// ----------------------------------------------------------------- stream

void TPLED::WriteToStream(StreamWriter& w)
{
    TPanelElement::WriteToStream(w);
    w.writeRawInt32(std::int32_t(ColorLED1));
    w.writeRawInt32(std::int32_t(Color));
    w.writeRawByte(std::uint8_t(m_shape));
    // Fills the place of the size field in older files, which the reader still takes from every
    // version.
    w.writeRawInt16(0);
    w.writeRawInt32(std::int32_t(ColorLED2));
    w.writeRawInt32(std::int32_t(ColorBoth));
    w.writeString(LEDText);
    w.writeString(LEDFont.Name);
    w.writeInteger(LEDFont.Height);
    // These four flags must keep the order of the bits array in ReadFromStream.
    w.writeBoolean(LEDFont.Style & TFont::Bold);
    w.writeBoolean(LEDFont.Style & TFont::Italic);
    w.writeBoolean(LEDFont.Style & TFont::Underline);
    w.writeBoolean(LEDFont.Style & TFont::StrikeOut);
    w.writeInteger(std::int32_t(LEDFont.Color));
}

void TPLED::ReadFromStream(StreamReader& r, int fileVersion)
{
    TPanelElement::ReadFromStream(r, fileVersion);
    ColorLED1 = TColor(r.readRawInt32());
    const std::int32_t colour = r.readRawInt32();
    // A negative stored colour leaves the present one in place.
    if (colour >= 0)
        Color = TColor(colour);
    const qint64 shapeAt = r.stream().position();
    const int shape = r.readRawByte();
    // The byte is unsigned, so only the upper end needs a check.
    if (shape >= kLedShapeCount)
        badValue(shapeAt, Lang3("LED-Form %1", "LED shape %1", "forme de LED %1").arg(shape));
    const qint64 sizeAt = r.stream().position();
    // Read in every version to keep the position right, but checked and used only below version
    // 40.
    const int legacySize = r.readRawInt16();
    if (fileVersion >= 3) {
        ColorLED2 = TColor(r.readRawInt32());
        ColorBoth = TColor(r.readRawInt32());
    }
    m_shape = shape;
    if (fileVersion >= 40) {
        LEDText = r.readString();
        TFont font;
        font.Name = r.readString();
        const qint64 heightAt = r.stream().position();
        font.Height = r.readInteger();
        if (std::abs(font.Height) > kMaxFontHeight)
            badValue(heightAt, Lang3("Schrifthöhe %1", "font height %1", "hauteur de police %1").arg(font.Height));
        // Converts pixels to points at 96 per inch, with 48 added to round: 13 pixels give (936 +
        // 48) / 96 = 10. A height of 0 gives 1.
        font.Size = std::max(1, (std::abs(font.Height) * 72 + 48) / 96);
        const std::uint8_t bits[] = {TFont::Bold, TFont::Italic, TFont::Underline, TFont::StrikeOut};
        font.Style = 0;
        for (std::uint8_t bit : bits)
            if (r.readBoolean())
                font.Style |= bit;
        font.Color = TColor(r.readInteger());
        LEDFont = font;
    } else {
        // Older files keep the size in the LED's own field; 0 means none.
        if (legacySize < 0 || legacySize > kMaxLegacySize)
            badValue(sizeAt, Lang3("LED-Größe %1", "LED size %1", "taille de LED %1").arg(legacySize));
        if (legacySize > 0) {
            if (m_shape == lsCircle)
                resize(legacySize, legacySize);
            else if (m_shape == lsRectangle)
                resize(legacySize, legacySize / 2);
            else if (m_shape == lsTriangleUp) {
                // An upward triangle with a stored size turns into an upright rectangle: 20 gives
                // 10 x 20. With size 0 it stays a triangle.
                resize(legacySize / 2, legacySize);
                m_shape = lsRectangle;
            }
        }
    }
    // Paints even when the colour is unchanged, as shape, text or font may differ, and does not
    // add to the request counter.
    update();
}

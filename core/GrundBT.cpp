/*
 * Paints a component symbol in layers on the board's painter. Paint draws pin lines and names
 * first, then the live level lines, the body, the label, and last the inversion circles and state
 * arrows, which straddle the body edge and would be half hidden if the body came later. The
 * helpers change pen and brush freely, because a guard object in Paint puts the painter's state
 * back when it returns. Pin geometry comes from the component's pins and body rectangle, and
 * mirroring swaps the sides on which inputs and outputs are drawn.
 */
#include "core/GrundBT.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Gradient_Fill.h"

#include <QPainter>
#include <QPolygon>

#include <optional>

namespace {

void drawLine(QPainter& p, int x1, int y1, int x2, int y2)
{
    p.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

// The painter's pen, brush and (when it was changed) font as they were:
// all that the symbol changes, and cheaper to keep than the whole state.
class KeptPainterState {
public:
    // Holds a reference to the painter, so the painter must outlive this object. Pen and brush are
    // saved at once, the font not until it is first changed.
    explicit KeptPainterState(QPainter& p) : m_p(p), m_pen(p.pen()), m_brush(p.brush()) {}
    ~KeptPainterState()
    {
        m_p.setPen(m_pen);
        m_p.setBrush(m_brush);
        if (m_font)
            m_p.setFont(*m_font);
    }
    // A copy would restore the same painter a second time, at a moment of its own.
    KeptPainterState(const KeptPainterState&) = delete;
    KeptPainterState& operator=(const KeptPainterState&) = delete;

    void setFont(const QFont& font)
    {
        // Only the first change saves the font. Paint sets a font twice, and saving again would
        // keep the italic pin font as the one to restore.
        if (!m_font)
            m_font = m_p.font();
        m_p.setFont(font);
    }

private:
    QPainter& m_p;
    QPen m_pen;
    QBrush m_brush;
    std::optional<QFont> m_font;
};

} // namespace

TGrundBT::TGrundBT() = default;

void TGrundBT::Paint(QPainter& painter)
{
    // Restores when Paint returns, so a subclass that draws after calling Paint finds the pen,
    // brush and font it came with.
    KeptPainterState kept(painter);
    const bool selected = GetSelected();

    // Pins and their names; the font only when names can be read (a font
    // change is dear when thousands of symbols are painted small).
    const QFont pinFont = BoardFont(kPinFontHeight, TFont::Italic);
    const bool names = TextReadable(painter, pinFont);
    if (names)
        kept.setFont(pinFont);
    painter.setPen(BoardPen(selected ? clRed : clBlack, 3));
    for (const TBauteilPin& p : Inputs())
        DrawPin(painter, p, true);
    for (const TBauteilPin& p : Outputs())
        DrawPin(painter, p, false);

    if (ShowPinLevels)
        DrawPinLevels(painter);

    // Body.
    const TRect& body = Body();
    painter.setPen(BoardPen(selected ? clRed : clGray, 3));
    GradientRect(painter, body, BodyColor1, BodyColor2, true, GradientBodies);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(body.Left, body.Top, body.Width(), body.Height()));

    // Label: prefix and number (in the pins' font), when it can be read.
    if (!TypePrefix().isEmpty() && names) {
        // Prefix and number together are cut to 20 characters before they are measured, so the
        // centring fits what is shown.
        const QString label = (TypePrefix() + QString::number(Number())).left(20);
        painter.setPen(toQColor(BlackWhite ? clBlack : clGray));
        // Centred on the body: with the left edge at 0, a width of 100 and a text of 40, it starts
        // at 30. A text wider than the body sticks out equally on both sides.
        const int w = TextWidth(painter, label);
        DrawTextAt(painter, body.Left + (body.Width() - w) / 2, body.Bottom - 30, label);
    }
    if (names || ShowStates)
        kept.setFont(BoardFont(kPinFontHeight));

    for (int i = 0; i < InputCount(); ++i)
        DrawInvertedMark(painter, i, true);
    for (int i = 0; i < OutputCount(); ++i)
        DrawInvertedMark(painter, i, false);

    if (ShowStates)
        DrawPinStates(painter);
}

void TGrundBT::DrawPin(QPainter& painter, const TBauteilPin& pin, bool isInput)
{
    // The later tests win: an unconnected pin is silver even while selected, and black-and-white
    // drawing overrides both.
    const bool selected = GetSelected();
    TColor line = selected ? clRed : clBlack;
    TColor text = selected ? clRed : (pin.Connected ? clMaroon : clSilver);
    if (!pin.Connected) {
        line = clSilver;
        text = clSilver;
    }
    if (BlackWhite) {
        line = clBlack;
        text = clBlack;
    }

    const TRect& body = Body();
    painter.setPen(BoardPen(line, 3));
    painter.setBrush(Qt::NoBrush);
    const bool onLeft = PinOnLeft(isInput);
    // The pin's own position is the outer end of the line, and the line runs from there toward the
    // body.
    drawLine(painter, pin.X, pin.Y, pin.X + (onLeft ? pin.PinLength : -pin.PinLength), pin.Y);
    // The name with its marks, when it can be read.
    if (pin.Name().isEmpty() || !TextReadable(painter, BoardFont(kPinFontHeight, TFont::Italic)))
        return;
    // Names stand outside the body, 6 units from its edge. On the left the text ends there: with
    // the edge at 100 and a name 30 wide it starts at 64.
    const int nameX = onLeft ? body.Left - TextWidth(painter, pin.Name()) - 6 : body.Right + 6;
    painter.setPen(toQColor(text));
    DrawPinName(painter, nameX, pin.Name(), pin.Y - kPinFontHeight);
}

void TGrundBT::DrawPinName(QPainter& painter, int x, const QString& name, int y)
{
    // The side is told from x: a start left of the body's left edge means a left-hand name. The
    // pen's colour serves text and marks alike, so the pen is kept here and set again before the
    // text is drawn.
    const TRect& body = Body();
    const QColor colour = painter.pen().color();
    const QPen textPen = painter.pen();
    QString shown = name;
    if (name.startsWith(QLatin1Char('/'))) {
        shown = name.mid(1);
        // The caller measured the name with its slash. Without this shift a left-hand name would
        // end one slash width too far from the body.
        if (x < body.Left)
            x += TextWidth(painter, QStringLiteral("/"));
        QPen overline(colour, 2);
        overline.setCapStyle(Qt::FlatCap);
        painter.setPen(overline);
        drawLine(painter, x + 3, y - 1, x + TextWidth(painter, shown) - 1, y - 1);
    } else if (name.startsWith(QLatin1Char('|'))) {
        shown = name.mid(1);
        const int slash = TextWidth(painter, QStringLiteral("/"));
        int m;
        // On the left the mark follows the text: the text ends at x + slash - 12 + width and the
        // stroke stands at m + 3, 8 units farther on. On the right the stroke comes first, at x +
        // 7, and the text starts 5 units after it.
        if (x < body.Left) {
            m = x + slash + TextWidth(painter, shown) - 7;
            x += slash - 12;
        } else {
            m = x + 4;
            x += 12;
        }
        const int h = TextHeight(painter) - 16;
        QPen stroke(colour, 2);
        stroke.setCapStyle(Qt::FlatCap);
        painter.setPen(stroke);
        drawLine(painter, m + 3, y + 7, m + 3, y + h + 7);
        // A pen of width 0 is one pixel wide at every zoom, so the outline hardly widens the
        // filled tip.
        painter.setPen(QPen(colour, 0));
        painter.setBrush(colour);
        painter.drawPolygon(QPolygon({QPoint(m - 1, y + h + 5), QPoint(m + 3, y + h + 9), QPoint(m + 7, y + h + 5)}));
        painter.setBrush(Qt::NoBrush);
    }
    painter.setPen(textPen);
    DrawTextAt(painter, x, y, shown);
}

void TGrundBT::DrawInvertedMark(QPainter& painter, int index, bool isInput)
{
    const TBauteilPin& pin = isInput ? Input(index) : Output(index);
    if (!pin.Inverted)
        return;
    // The circle is 20 units across and centred on the body edge, so half of it lies over the
    // body.
    const int x = PinOnLeft(isInput) ? Body().Left : Body().Right;
    painter.setPen(BoardPen(BlackWhite ? clBlack : clRed, 2));
    painter.setBrush(toQColor(clWhite));
    painter.drawEllipse(QRect(x - 10, pin.Y - 10, 20, 20));
    painter.setBrush(Qt::NoBrush);
}

void TGrundBT::DrawPinLevel(QPainter& painter, const TBauteilPin& pin, bool isInput, bool high)
{
    painter.setPen(BoardPen(high ? clRed : clBlack, 3));
    const int towardsBody = PinOnLeft(isInput) ? 40 : -40;
    drawLine(painter, pin.X, pin.Y, pin.X + towardsBody, pin.Y);
}

void TGrundBT::DrawPinLevels(QPainter& painter)
{
    // An input has no level of its own here; it shows its source's value. Outputs are not tied to
    // a run in this method, unlike the arrows in DrawPinStates.
    for (const TBauteilPin& p : Inputs())
        DrawPinLevel(painter, p, true, SimulationRunning && (!p.Source || p.Source->Value >= kThreshold));
    for (const TBauteilPin& p : Outputs())
        DrawPinLevel(painter, p, false, p.Value >= kThreshold);
}

void TGrundBT::DrawPinStates(QPainter& painter)
{
    for (const TBauteilPin& p : Inputs())
        DrawPinArrow(painter, p, true, SimulationRunning && (!p.Source || p.Source->Value >= kThreshold));
    for (const TBauteilPin& p : Outputs())
        DrawPinArrow(painter, p, false, SimulationRunning && p.Value >= kThreshold);
}

void TGrundBT::DrawPinArrow(QPainter& painter, const TBauteilPin& pin, bool isInput, bool high)
{
    // Tested here as well as in DrawPinStates, so an arrow stays unlit outside a run whatever the
    // caller passes.
    const bool lit = high && SimulationRunning;
    painter.setPen(BoardPen(lit ? clGray : clBlack, 1));
    painter.setBrush(toQColor(lit ? clLime : clSilver));
    const int x = PinOnLeft(isInput) ? Body().Left : Body().Right;
    // The sign turns the arrow with the signal's direction, the same for inputs and outputs. With
    // the edge at 100 and no mirroring the base is at 93 and the tip at 107.
    const int d = Mirrored() ? -7 : 7;
    painter.drawPolygon(QPolygon({QPoint(x - d, pin.Y - d), QPoint(x + d, pin.Y), QPoint(x - d, pin.Y + d)}));
    painter.setBrush(Qt::NoBrush);
}

void TGrundBT::DrawClockMark(QPainter& painter, int inputIndex)
{
    const TBauteilPin& pin = Input(inputIndex);
    painter.setPen(BoardPen(GetSelected() ? clRed : clBlack, 3));
    const int x = Mirrored() ? Body().Right : Body().Left;
    const int tip = Mirrored() ? -20 : 20;
    // An open polyline, so the wedge has no line along the body edge and the brush plays no part.
    painter.drawPolyline(QPolygon({QPoint(x, pin.Y - 10), QPoint(x + tip, pin.Y), QPoint(x, pin.Y + 10)}));
}

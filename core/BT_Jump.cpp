/*
 * Passes a text from a jump source to the targets of the same name and draws both kinds. When a
 * run starts, each target looks its source up among the board's jumps and keeps the pointer; from
 * then on the source stores its input text in every calculation and the target fetches it from
 * there. Both Paint methods draw their pins themselves and leave the arrow and the name to
 * DrawJumpArrow.
 */
#include "core/BT_Jump.h"

#include "core/BoardPaint.h"
#include "core/Makro.h"
#include "core/Schaltung.h"
#include "core/Stream.h"
#include "core/Translation.h"

#include <QPainter>
#include <QPolygon>

// ============================================================== TJumpBase

TJumpBase::TJumpBase(const QString& prefix)
{
    SetTypePrefix(prefix);
    HelpContext = 18532;
    HasDialog = true;
}

TRect TJumpBase::GetBounds() const
{
    TRect r = TIOBauteil::GetBounds();
    // The same 20 units by which DrawJumpArrow insets the pentagon from the body: a top of 100 and
    // a bottom of 180 become 120 and 160.
    r.Top += 20;
    r.Bottom -= 20;
    return r;
}

// ================================================================ TBTJump

// The pins are made here, where the class's own pin naming applies.
TBTJump::TBTJump() : TJumpBase(QStringLiteral("JMP"))
{
    SetInputCount(1);
    SetOutputCount(0);
}

void TBTJump::NameInputs()
{
    // An empty name also leaves the pin unmarked as a text pin, yet Calculate reads it as a
    // string.
    for (TBauteilPin& p : Inputs())
        p.SetName({});
}

QString TBTJump::GetTypeName() const
{
    return Translate(QStringLiteral("Sprung"));
}

void TBTJump::Calculate()
{
    // The source knows nothing of its targets; they pull the text through Text(), so several
    // targets can share one source.
    m_text = GetInputString(0);
}

void TBTJump::Paint(QPainter& painter)
{
    painter.save();
    painter.setFont(BoardFont(26, TFont::Italic));
    painter.setPen(BoardPen(GetSelected() ? clRed : clBlack, 3));
    for (const TBauteilPin& p : Inputs())
        DrawPin(painter, p, true);
    if (ShowPinLevels)
        DrawPinLevels(painter);
    DrawJumpArrow(painter, *this, InputCount() > 0 && Input(0).Connected, GetName());
    painter.restore();
}

// ========================================================== TBTJumpTarget

TBTJumpTarget::TBTJumpTarget() : TJumpBase(QStringLiteral("JMPT"))
{
    SetInputCount(0);
    SetOutputCount(1);
    // SimStart gives "?" no special treatment: a source that bears this name would be found.
    SetName(QStringLiteral("?"));
}

void TBTJumpTarget::NameOutputs()
{
    // The leading "$" is what makes SetName mark the pin as a text pin.
    for (TBauteilPin& p : Outputs())
        p.SetName(QStringLiteral("$"));
}

QString TBTJumpTarget::GetTypeName() const
{
    return Translate(QStringLiteral("Sprung")) + QStringLiteral(" (") + Translate(QStringLiteral("Ziel")) +
           QLatin1Char(')');
}

void TBTJumpTarget::SimStart()
{
    // Cleared before anything else, so that a source renamed or gone since the last run is not
    // kept.
    m_source = nullptr;
    if (!Owner)
        return;
    const QString name = GetName();
    // No break at a match, so the last one wins: of sources A, B, A a target A takes the third.
    for (TBTJump* jump : Owner->CollectJumps())
        if (jump->GetName() == name)
            m_source = jump;
}

void TBTJumpTarget::Calculate()
{
    // If the source is calculated later in the same step, this is still its text from the step
    // before.
    if (m_source && OutputCount() > 0)
        SetOutputString(0, m_source->Text());
}

void TBTJumpTarget::Paint(QPainter& painter)
{
    painter.save();
    painter.setFont(BoardFont(26, TFont::Italic));
    // The pin without its "$" name.
    const bool selected = GetSelected();
    for (const TBauteilPin& p : Outputs()) {
        TColor line = p.Connected ? (selected ? clRed : clBlack) : clSilver;
        if (BlackWhite)
            line = clBlack;
        painter.setPen(BoardPen(line, 3));
        // X is the free end, so the line runs towards the body: a pin on the right with X 300 and
        // length 40 ends at 260.
        const int towardsBody = PinOnLeft(false) ? p.PinLength : -p.PinLength;
        painter.drawLine(QPoint(p.X, p.Y), QPoint(p.X + towardsBody, p.Y));
    }
    if (ShowPinLevels)
        DrawPinLevels(painter);
    DrawJumpArrow(painter, *this, OutputCount() > 0 && Output(0).Connected, GetName());
    painter.restore();
}

// ================================================================ drawing

void DrawJumpArrow(QPainter& painter, const TIOBauteil& c, bool connected, const QString& name)
{
    const TRect& b = c.Body();
    const int middle = b.Top + b.Height() / 2;
    // Reflects about the body's centre when mirrored: with Left 100 and Right 200, 185 becomes
    // 115.
    auto x = [&](int v) { return c.Mirrored() ? b.Left + b.Right - v : v; };
    const QPolygon arrow({QPoint(x(b.Left), b.Top + 20), QPoint(x(b.Right - 15), b.Top + 20),
                          QPoint(x(b.Right), middle), QPoint(x(b.Right - 15), b.Bottom - 20),
                          QPoint(x(b.Left), b.Bottom - 20)});
    const bool selected = c.GetSelected();
    TColor fill = selected ? clRed : (connected ? clBlack : clGray);
    if (c.BlackWhite)
        fill = clBlack;
    // Pen, brush and font stay changed on return; both Paint methods enclose the call in save and
    // restore.
    painter.setPen(BoardPen(selected ? clRed : c.SymbolColor, 3));
    painter.setBrush(toQColor(fill));
    painter.drawPolygon(arrow);
    painter.setBrush(Qt::NoBrush);

    // The name between the flat end and the tip, readable on every fill: on
    // the dark fills in white, in black and white printing on a white field.
    painter.setFont(BoardFont(25));
    const int w = TextWidth(painter, name);
    // Centred on the part without the 15 unit tip: Left 100 and Right 200 give 142, or 158 when
    // mirrored.
    const int centre = x((b.Left + b.Right - 15) / 2);
    const QRect field(centre - w / 2 - 2, middle - 12, w + 4, TextHeight(painter));
    if (c.BlackWhite)
        painter.fillRect(field, Qt::white);
    painter.setPen(toQColor(c.BlackWhite ? clBlack : clWhite));
    DrawTextAt(painter, centre - w / 2, middle - 12, name);
}

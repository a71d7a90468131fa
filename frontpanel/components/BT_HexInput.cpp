/*
 * Sends the digit of a panel selector to four bit outputs and, where a fifth output exists, as a
 * character too. Calculate reads the element's number and DrawPinStates its character; each
 * compares with its own remembered value, so an unchanged digit causes neither a write nor a
 * redraw of the face. The fifth output is optional, which is why the count is tested before that
 * output is named or written.
 */
#include "frontpanel/components/BT_HexInput.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Translation.h"

#include <QPainter>

namespace {

constexpr int kHexBits = 4;

} // namespace

TBTHexInput::TBTHexInput()
    : TBTDisplayBase("HI", "THexInput", 18120, {},
                     {QStringLiteral("D3"), QStringLiteral("D2"), QStringLiteral("D1"), QStringLiteral("D0"),
                      QStringLiteral("$")})
{
}

void TBTHexInput::SetFPElement(TFP_Element* element)
{
    TBTDisplayBase::SetFPElement(element);
    // Null when the element lacks the interface; Calculate then returns without touching the
    // outputs.
    m_hex = dynamic_cast<IHexInputElement*>(element);
}

QString TBTHexInput::GetTypeName() const
{
    return Lang3("Einsteller\rhexadezimal", "HEX selector", "S\u00e9lecteur HEX");
}

void TBTHexInput::NameOutputs()
{
    TBTDisplayBase::NameOutputs();
    if (OutputCount() > kHexBits)
        Output(kHexBits).SetName(QStringLiteral("$"));
}

void TBTHexInput::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    if (InputCount() != 0)
        SetInputCount(0);
    if (OutputCount() != kHexBits && OutputCount() != kHexBits + 1)
        SetOutputCount(kHexBits + 1);
    // Comes after the counts are settled, since NameOutputs tests the output count to decide about
    // "$".
    NameOutputs();
}

bool TBTHexInput::AllowsPinCounts(int inputs, int outputs) const
{
    return inputs == 0 && (outputs == kHexBits || outputs == kHexBits + 1);
}

void TBTHexInput::Calculate()
{
    if (!m_hex)
        return;
    const int v = m_hex->Stand();
    if (v == m_lastStand)
        return;
    // For a digit of 11 "$" gets "B", and the loop below sets D3, D1 and D0 high and D2 low
    // (binary 1011). The mask keeps the text to one character.
    if (OutputCount() > kHexBits)
        SetOutputString(kHexBits, QString::number(v & 15, 16).toUpper());
    // Output 0 is D3, output 3 is D0.
    for (int bit = 0; bit < kHexBits; ++bit)
        SetOutputBool(kHexBits - 1 - bit, (v >> bit) & 1);
    m_lastStand = v;
}

void TBTHexInput::drawFace(QPainter& painter) const
{
    const int cx = CentreX(), cy = CentreY();
    DrawWindow(painter, QRect(QPoint(cx - 26, cy - 55), QPoint(cx + 26, cy + 7)));
    const bool live = LiveSymbol();
    DrawBoldText(painter, live ? QString(m_symbolChar) : QStringLiteral("F"), 64, cx - 15, cy - 55,
                 live ? clLime : clSilver);
}

void TBTHexInput::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    drawFace(painter);
    DrawBoldText(painter, QStringLiteral("HEX"), 32, CentreX() - 28, CentreY() - 87, clGray);
    // The two buttons: "-" navy, "+" maroon.
    const int cx = CentreX(), cy = CentreY();
    painter.save();
    painter.setPen(BoardPen(clSilver, 1));
    painter.setBrush(toQColor(clNavy));
    painter.drawRect(QRect(QPoint(cx - 26, cy + 10), QPoint(cx - 2, cy + 30)));
    painter.setBrush(toQColor(clMaroon));
    painter.drawRect(QRect(QPoint(cx + 2, cy + 10), QPoint(cx + 26, cy + 30)));
    painter.restore();
}

void TBTHexInput::DrawPinStates(QPainter& painter)
{
    // Without an element the last character stands in for the new one, so the comparison finds no
    // change and the face is not redrawn.
    const QChar shown = m_hex ? m_hex->ShownChar() : m_symbolChar;
    if (shown != m_symbolChar) {
        m_symbolChar = shown;
        drawFace(painter);
    }
    TBTDisplayBase::DrawPinStates(painter);
}

/*
 * Copies a keyboard element's state to the outputs in Calculate and turns a falling clear input
 * into a cleared text. SetFPElement keeps the element under its keyboard interface, and without
 * one Calculate does nothing.
 */
#include "frontpanel/components/BT_Tastatur.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Translation.h"

#include <QPainter>

namespace {

constexpr int kCodeBits = 8;

} // namespace

TBTTastatur::TBTTastatur()
    : TBTDisplayBase("KB", "TTastatur", 18130, {QStringLiteral("/CLR")},
                     {QStringLiteral("CLK"), QStringLiteral("D7"), QStringLiteral("D6"), QStringLiteral("D5"),
                      QStringLiteral("D4"), QStringLiteral("D3"), QStringLiteral("D2"), QStringLiteral("D1"),
                      QStringLiteral("D0")})
{
}

void TBTTastatur::SetFPElement(TFP_Element* element)
{
    TBTDisplayBase::SetFPElement(element);
    m_keyboard = dynamic_cast<IKeyboardElement*>(element);
}

QString TBTTastatur::GetTypeName() const
{
    return Lang3("ASCII\rEingabe", "ASCII\rInput", "Entr\u00e9e\rASCII");
}

void TBTTastatur::Calculate()
{
    if (!m_keyboard)
        return;
    // For "A", code 65, bits 6 and 0 are set, which raises output 2 (D6) and output 8 (D0).
    const int code = m_keyboard->Tastencode();
    // Output 1 is D7, output 8 is D0.
    for (int bit = 0; bit < kCodeBits; ++bit)
        SetOutputBool(kCodeBits - bit, (code >> bit) & 1);
    // Written after the code bits, so the code is already out when "CLK" rises.
    SetOutputBool(0, m_keyboard->TasteGedrueckt());
    const bool clear = GetInputBool(0);
    // SimStart sets m_lastClear to true, so an input that is low in the first step counts as an
    // edge and clears the text.
    if (!clear && m_lastClear)
        m_keyboard->ClearText();
    m_lastClear = clear;
}

void TBTTastatur::Paint(QPainter& painter)
{
    TBTDisplayBase::Paint(painter);
    const int cx = CentreX(), cy = CentreY();
    const bool red = GetSelected() && !BlackWhite;
    painter.save();
    painter.setPen(BoardPen(red ? clRed : SymbolColor, 2));
    painter.setBrush(toQColor(red ? clRed : clWhite));
    painter.drawRect(QRect(QPoint(cx - 50, cy - 50), QPoint(cx + 50, cy - 10)));
    painter.restore();
    DrawBoldText(painter, QStringLiteral("ASCII"), 32, cx - 35, cy - 45, clGray);
}

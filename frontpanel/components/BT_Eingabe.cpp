/*
 * Brings what the user enters in a panel field to a circuit output by events instead of by a
 * calculation step. SimStart registers a handler at the element; each report then runs the
 * subclass's ValueToOutput, which writes output 0 through the typed pointer that SetFPElement
 * cached. Drawing works by polling: DrawPinStates compares the field's text with the text drawn
 * last and repaints the numeric face only when they differ.
 */
#include "frontpanel/components/BT_Eingabe.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Translation.h"

#include <QPainter>

// ------------------------------------------------------------ TBTEntryBase

TBTEntryBase::TBTEntryBase(const char* prefix, const char* elementClass, int helpContext, QStringList outputs)
    : TElementBound(prefix, elementClass, helpContext, {}, std::move(outputs))
{
}

TBTEntryBase::~TBTEntryBase() = default;

void TBTEntryBase::SimStart()
{
    IEntryElement* entry = Entry();
    if (!entry)
        return;
    // Captured by value, the weak_ptr lets the handler outlive the component: the shared flag dies
    // with the component, so expired() is true before the captured this could be used.
    std::weak_ptr<bool> alive = m_alive;
    entry->SetOnSetWert([this, alive] {
        if (!alive.expired())
            ValueToOutput();
    });
    // Has to follow the registration, because the report of this take-over is what puts the first
    // value on the output.
    entry->TakeValue();
}

// ------------------------------------------------------------ TBTNumEingabe

TBTNumEingabe::TBTNumEingabe() : TBTEntryBase("NE", "TNumEingabe", 18160, {QStringLiteral("A")})
{
    SetTypePrefix(Lang3("NE", "NI", "EN"));
}

QString TBTNumEingabe::GetTypeName() const
{
    return Lang3("Numerisches\rEingabefeld", "Numeric\rinput", "Entr\u00e9e\rnum\u00e9rique");
}

void TBTNumEingabe::SetFPElement(TFP_Element* element)
{
    TBTEntryBase::SetFPElement(element);
    // An element without this interface, or a null one, gives null here, and ValueToOutput then
    // writes nothing.
    m_num = dynamic_cast<INumEntryElement*>(element);
}

void TBTNumEingabe::ValueToOutput()
{
    if (m_num)
        SetOutputValue(0, m_num->EingabeWert());
}

void TBTNumEingabe::drawFace(QPainter& painter) const
{
    const int cx = CentreX(), cy = CentreY();
    painter.save();
    painter.setPen(BoardPen(GetSelected() && !BlackWhite ? clRed : SymbolColor, 1));
    painter.setBrush(Qt::black);
    painter.drawRect(QRect(QPoint(cx - 36, cy - 30), QPoint(cx + 36, cy + 2)));
    painter.setFont(BoardFont(30));
    const bool live = LiveSymbol();
    painter.setPen(toQColor(live ? clLime : clSilver));
    // A live symbol shows at most five characters, so "12.3456" appears as "12.34"; otherwise a
    // fixed sample is drawn.
    DrawTextAt(painter, cx - 32, cy - 30, live ? m_symbolText.left(5) : QStringLiteral("1.234"));
    painter.restore();
}

void TBTNumEingabe::Paint(QPainter& painter)
{
    TBTEntryBase::Paint(painter);
    drawFace(painter);
}

void TBTNumEingabe::DrawPinStates(QPainter& painter)
{
    const IEntryElement* entry = Entry();
    const QString shown = entry ? entry->FieldText() : QString();
    // The whole text is compared although the face shows only its start. It is stored before
    // drawing because drawFace reads m_symbolText.
    if (shown != m_symbolText) {
        m_symbolText = shown;
        drawFace(painter);
    }
    TBTEntryBase::DrawPinStates(painter);
}

// ------------------------------------------------------------ TBTStrEdit

TBTStrEdit::TBTStrEdit() : TBTEntryBase("$EDT", "TFP_Str_Edit", 18180, {QStringLiteral("$")}) {}

QString TBTStrEdit::GetTypeName() const
{
    return Lang3("$Eingabe", "$Edit", "$Entr\u00e9e");
}

void TBTStrEdit::SetFPElement(TFP_Element* element)
{
    TBTEntryBase::SetFPElement(element);
    m_text = dynamic_cast<IStrEntryElement*>(element);
}

void TBTStrEdit::ValueToOutput()
{
    if (m_text)
        SetOutputString(0, m_text->EingabeText());
}

void TBTStrEdit::Paint(QPainter& painter)
{
    TBTEntryBase::Paint(painter);
    painter.save();
    painter.setFont(BoardFont(35));
    painter.setPen(toQColor(GetSelected() && !BlackWhite ? clRed : SymbolColor));
    DrawTextAt(painter, CentreX() - 35, CentreY() - 24, QStringLiteral("$EDT"));
    painter.restore();
}

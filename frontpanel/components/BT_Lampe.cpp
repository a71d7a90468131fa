/*
 * Ties a component with one input to a lamp element and mirrors that element's colour in the
 * component's own symbol. Calculate hands the input value to the element; Paint and DrawPinStates
 * read the colour back through ShownColour, so no colour is worked out here. They share the
 * pointer that SetFPElement finds.
 */
#include "frontpanel/components/BT_Lampe.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

TBTLampe::TBTLampe()
{
    SetInputCount(1);
    NameInputs();
    SetFPElementClass(QStringLiteral("TPLampe"));
    SetTypePrefix(QStringLiteral("LA"));
    HelpContext = 18015;
}

void TBTLampe::SetFPElement(TFP_Element* element)
{
    TBTFront::SetFPElement(element);
    // Null for a null element or one that is no lamp, hence the null tests in the users of m_lamp.
    m_lamp = dynamic_cast<ILampElement*>(element);
}

void TBTLampe::NameInputs()
{
    for (TBauteilPin& p : Inputs())
        p.SetName(QString());
}

void TBTLampe::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    SetInputCount(1);
    SetOutputCount(0);
}

QString TBTLampe::GetTypeName() const
{
    return Lang3("Plastikleuchte", "Plastic lamp", "Lampe plastique");
}

void TBTLampe::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    const int cx = b.Left + (b.Right - b.Left) / 2;
    const int cy = b.Top + (b.Bottom - b.Top) / 2 - 12;
    const bool live = ShowStates && m_lamp;
    painter.save();
    painter.setPen(BoardPen(GetSelected() ? clRed : SymbolColor, 2));
    painter.setBrush(toQColor(live ? m_lamp->ShownColour() : clGray));
    // Both corner points belong to a QRect: offsets -18 to 19 give 38 units each way.
    painter.drawRect(QRect(QPoint(cx - 18, cy - 18), QPoint(cx + 19, cy + 19)));
    painter.restore();
}

void TBTLampe::DrawPinStates(QPainter& painter)
{
    if (m_lamp && m_lamp->ShownColour() != m_drawn) {
        m_drawn = m_lamp->ShownColour();
        Paint(painter);
    }
    TBTFront::DrawPinStates(painter);
}

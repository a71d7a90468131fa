/*
 * Lets the level on one input choose the picture of a projector element. Calculate makes the level
 * a number from 0 to 1000, compares it with the last one and passes its whole part on. SimStart
 * clears the picture and resets that memory, so the two must stay in step.
 */
#include "frontpanel/components/BT_Projektor.h"

#include "core/BoardPaint.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TBTProjektor::TBTProjektor()
{
    SetInputCount(1);
    NameInputs();
    SetFPElementClass(QStringLiteral("TProjektor"));
    SetTypePrefix(QStringLiteral("PJ"));
    HelpContext = 18085;
}

void TBTProjektor::SetFPElement(TFP_Element* element)
{
    TBTFront::SetFPElement(element);
    m_projector = dynamic_cast<IProjectorElement*>(element);
}

void TBTProjektor::NameInputs()
{
    for (TBauteilPin& p : Inputs())
        p.SetName(QString());
}

void TBTProjektor::ReadFromStream(StreamReader& reader, int fileVersion)
{
    TBTFront::ReadFromStream(reader, fileVersion);
    // Set after the base class has read, so the component's own counts win over stored ones.
    SetInputCount(1);
    SetOutputCount(0);
}

void TBTProjektor::SimStart()
{
    // Lies outside 0 to 1000, so the first step passes its level on even if that is 0.
    m_last = -1;
    if (m_projector)
        m_projector->SetPictureIndex(0);
}

void TBTProjektor::Calculate()
{
    Extended v = GetInputLevel(0);
    // Replaced before the comparison, since NaN equals nothing and would count as a change in
    // every step.
    if (std::isnan(v))
        v = 0;
    v = std::clamp<Extended>(v, 0, 1000);
    // The whole level is compared, not the picture number: 2.3 followed by 2.7 passes 2 on twice,
    // and the element loads nothing for a number it already shows.
    if (v == m_last)
        return;
    m_last = v;
    if (m_projector)
        m_projector->SetPictureIndex(int(v));
}

QString TBTProjektor::GetTypeName() const
{
    return Lang3("Diaprojektor", "Slide projector", "Projecteur\rSlide-Show");
}

void TBTProjektor::Paint(QPainter& painter)
{
    TBTFront::Paint(painter);
    const TRect& b = Body();
    const int cx = b.Left + (b.Right - b.Left) / 2;
    const int cy = b.Top + (b.Bottom - b.Top) / 2;
    painter.save();
    painter.setPen(BoardPen(clGray, 2));
    // The white fill makes each slide cover part of the one drawn before it.
    painter.setBrush(Qt::white);
    // Three slides, the front one last.
    for (const QRect& slide : {QRect(QPoint(cx - 7, cy - 33), QPoint(cx + 23, cy - 9)),
                               QRect(QPoint(cx - 15, cy - 26), QPoint(cx + 15, cy - 2)),
                               QRect(QPoint(cx - 23, cy - 19), QPoint(cx + 7, cy + 5))})
        painter.drawRect(slide);
    painter.restore();
}

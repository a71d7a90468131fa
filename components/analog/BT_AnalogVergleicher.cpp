/*
 * Sets up the pins, caption and zero start state of an analog comparator. The comparison itself is
 * the header's inline Calculate, which writes outputs 0 to 2, so the order of the names here must
 * match it.
 */
#include "components/analog/BT_AnalogVergleicher.h"

#include "core/Globals.h"

TBTAnalogVgl::TBTAnalogVgl()
{
    SetPins({QStringLiteral("A"), QStringLiteral("B")},
            {QStringLiteral("A<B"), QStringLiteral("A=B"), QStringLiteral("A>B")});
    SetTypePrefix(Lang3("AVG", "ACP", "CPA"));
    HelpContext = 18430;
}

void TBTAnalogVgl::SimStart()
{
    for (int i = 0; i < 3; ++i)
        SetOutputValue(i, 0.0L);
}

void TBTAnalogVgl::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawCaption(painter, Lang3("Vergl.", "Comp.", "Comp."), clBlack);
}

QString TBTAnalogVgl::GetTypeName() const
{
    return Lang3("Analog-\rVergleicher", "Analogue\rcomparator", "Comparateur\ranalogique");
}

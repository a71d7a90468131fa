#include "components/analog/BT_Gain.h"

#include "core/Translation.h"

TBTGain::TBTGain() : ParameterComponent(1.0L, Storage::Tagged, "Verstärkung", false)
{
    SetPins({QString()}, {QString()});
    SetTypePrefix(QStringLiteral("GAIN"));
    HasDialog = true;
    HelpContext = 18406;
}

void TBTGain::Calculate()
{
    GuardedOutput(0, [this] { return GetInputValue(0) * m_parameter; });
}

void TBTGain::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawTriangle(painter, 12, -14, 10);
    DrawCentredText(painter, analog::ShortNumber(m_parameter), 25, Body().Bottom + 1);
}

QString TBTGain::GetTypeName() const
{
    return Translate(QStringLiteral("Verstärkung"));
}

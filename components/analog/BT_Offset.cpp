/*
 * Adds a stored constant to the input and paints that constant above the body centre.
 */
#include "components/analog/BT_Offset.h"


TBTOffset::TBTOffset() : ParameterComponent(0.0L, Storage::Tagged, "Offset", true)
{
    SetPins({QStringLiteral("x")}, {QStringLiteral("y")});
    SetTypePrefix(QStringLiteral("BIAS"));
    HasDialog = true;
    HelpContext = 18407;
}

void TBTOffset::Calculate()
{
    GuardedOutput(0, [this] { return GetInputValue(0) + m_parameter; });
}

void TBTOffset::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    constexpr int kHeight = 25;
    const QString sign = m_parameter >= 0.0L ? QStringLiteral("+") : QString();
    // Integer division makes kHeight / 2 equal 12, so the top of the text lies 26 units above the
    // centre.
    DrawCentredText(painter, sign + analog::ShortNumber(m_parameter), kHeight, CentreY() - 14 - kHeight / 2);
}

/*
 * Multiplies its input by a stored factor and shows that factor as text under the body. Paint and
 * GetBounds share the text height and the position below the body, so a change to one must be made
 * in the other.
 */
#include "components/analog/BT_Gain.h"

#include "core/BoardPaint.h"
#include "core/Translation.h"

#include <algorithm>

namespace {

// The factor's text height below the body.
constexpr int kGainFactorHeight = 25;

} // namespace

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
    DrawCentredText(painter, analog::ShortNumber(m_parameter), kGainFactorHeight, Body().Bottom + 1);
}

TRect TBTGain::GetBounds() const
{
    TRect r = ParameterComponent::GetBounds();
    // Halving drops the remainder, so 1 is added: a text 31 wide gives 15 + 1 = 16 on each side.
    const int half = TextWidth(BoardFont(kGainFactorHeight), analog::ShortNumber(m_parameter)) / 2 + 1;
    r.Left = std::min(r.Left, CentreX() - half);
    r.Right = std::max(r.Right, CentreX() + half);
    // Paint puts the text 1 below the body; with its height of 25 and 1 spare, the bounds reach 27
    // below.
    r.Bottom = std::max(r.Bottom, Body().Bottom + 1 + kGainFactorHeight + 1);
    return r;
}

QString TBTGain::GetTypeName() const
{
    return Translate(QStringLiteral("Verstärkung"));
}

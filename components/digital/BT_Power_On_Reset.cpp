#include "components/digital/BT_Power_On_Reset.h"

#include "core/Clock.h"
#include "core/Globals.h"

TBTPowerOnReset::TBTPowerOnReset()
{
    SetPins({}, {QString()});
    SetTypePrefix(QStringLiteral("PON"));
    HelpContext = 18540;
}

void TBTPowerOnReset::SimStart()
{
    m_active = true;
    m_started = false;
    m_pulsed = false;
    SetOutputBool(0, true);
}

void TBTPowerOnReset::Calculate()
{
    if (!m_active)
        return;
    const std::uint32_t now = Clock::instance().tickCount();
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    // Unsigned difference: right across the wrap of the tick count.
    const std::uint32_t elapsed = now - m_start;
    // A run whose first steps lie further apart than the pulse is long
    // (the window system busy as the run starts) still sees its reset: the
    // pulse is given for one step at least.
    if (elapsed > 100 && m_pulsed) {
        SetOutputBool(0, true);
        m_active = false;
    } else if (elapsed > 10) {
        SetOutputBool(0, false);
        m_pulsed = true;
    }
}

void TBTPowerOnReset::Paint(QPainter& painter)
{
    TGrundBT::Paint(painter);
    DrawGlyphText(painter, QStringLiteral("R"), 40, CentreX() - 14, CentreY() - 32, kBodyLineColor);
}

QString TBTPowerOnReset::GetTypeName() const
{
    return Lang3("Power-On-Reset", "Power-On-Reset", "Reset à la mise\rsous tension");
}

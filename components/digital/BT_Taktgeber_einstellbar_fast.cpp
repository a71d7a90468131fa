/*
 * Produces a square wave whose frequency follows an input, timed against the performance counter.
 * SimStart sets the time base and a low level; Calculate then clamps the input, refreshes the
 * cached half period and toggles at most once per step.
 */
#include "components/digital/BT_Taktgeber_einstellbar_fast.h"

#include "core/Clock.h"
#include "core/Globals.h"

#include <cmath>

TBTVCO::TBTVCO() : ClockBase(QStringLiteral("f"), QStringLiteral("VCO"), 18290, false) {}

void TBTVCO::SimStart()
{
    const Clock& clock = Clock::instance();
    m_ticksPerSecond = Extended(clock.performanceFrequency());
    m_base = clock.performanceCounter();
    // No clamped frequency is negative, so -1 makes the first Calculate compute the half period.
    m_halfPeriodFor = -1;
    m_state = false;
    SetOutputBool(0, false);
}

void TBTVCO::Calculate()
{
    const std::int64_t now = Clock::instance().performanceCounter();
    const Extended f = GetInputValue(0);
    if (!(f >= kMinFrequency))  // also NaN
        m_frequency = kMinFrequency;
    else if (f > kMaxFrequency)
        m_frequency = kMaxFrequency;
    else
        m_frequency = f;
    if (m_frequency != m_halfPeriodFor) {
        m_halfPeriodFor = m_frequency;
        // Two toggles make one period: 1000 Hz with 10,000,000 ticks per second gives 5000 ticks.
        m_halfPeriod = m_ticksPerSecond / (2 * m_frequency);
    }
    if (m_halfPeriod > Extended(now - m_base))
        return;
    m_state = !m_state;
    SetOutputBool(0, m_state);
    // Moving on from the old base instead of from now keeps a late step from delaying the toggles
    // after it.
    m_base += std::llrint(m_halfPeriod);
}

QString TBTVCO::GetTypeName() const
{
    return Lang3("Takt, einstellbar\r0.01Hz...1kHz", "Pulse, adjustable\r0.01Hz...1kHz",
                 "Impulsion ajustable\r0.01Hz...1kHz");
}

/*
 * Produces a square wave of a fixed whole-number frequency, timed by the performance counter.
 * SimStart turns Frequency into a half period in ticks; Calculate compares the ticks since m_base
 * with m_due. As the half period is computed only in SimStart, a changed Frequency takes effect
 * with the next start.
 */
#include "components/digital/BT_Taktgeber_fast.h"

#include "core/Clock.h"
#include "core/Globals.h"
#include "core/Stream.h"

#include <cmath>

TBTHiTakt::TBTHiTakt() : ClockBase({}, QStringLiteral("G"), 18275, true) {}

void TBTHiTakt::SimStart()
{
    const Clock& clock = Clock::instance();
    // Frequency is a public field, so it is limited again here; a zero would end up as the divisor
    // below.
    const int f = digital::ClampCount(Frequency, kMinFrequency, kMaxFrequency);
    m_halfPeriodTicks = Extended(clock.performanceFrequency()) / (2 * f);
    m_base = clock.performanceCounter();
    m_state = false;
    SetOutputBool(0, false);
    m_toggle = 1;
    m_due = m_halfPeriodTicks;
}

void TBTHiTakt::Calculate()
{
    const std::int64_t elapsed = Clock::instance().performanceCounter() - m_base;
    if (Extended(elapsed) < m_due)
        return;
    m_state = !m_state;
    SetOutputBool(0, m_state);
    if (++m_toggle > 1000) {
        // Rounding once per 1000 toggles keeps the error to half a tick: a half period of 1666.667
        // ticks moves the base by 1666667.
        m_base += std::llrint(1000 * m_halfPeriodTicks);
        m_toggle = 1;
    }
    m_due = m_toggle * m_halfPeriodTicks;
}

void TBTHiTakt::WriteToStream(StreamWriter& writer)
{
    ClockBase::WriteToStream(writer);
    writer.writeInteger(Frequency);
}

void TBTHiTakt::ReadFromStream(StreamReader& reader, int fileVersion)
{
    // The base class data comes first, in the order WriteToStream uses.
    ClockBase::ReadFromStream(reader, fileVersion);
    Frequency = digital::ClampCount(reader.readInteger(), kMinFrequency, kMaxFrequency);
}

QString TBTHiTakt::GetHint() const
{
    return ClockBase::GetHint() + QStringLiteral("\rf = %1 Hz").arg(Frequency);
}

QString TBTHiTakt::GetTypeName() const
{
    return Lang3("Taktgenerator\r1Hz...1kHz", "Pulse generator\r1Hz...1kHz", "Impulsion\r1Hz...1kHz");
}

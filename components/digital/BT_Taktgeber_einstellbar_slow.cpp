/*
 * Produces a slow square wave counted in ticks: ClockTick flips the stored state, while Calculate
 * writes it out and refreshes the interval from the input.
 */
#include "components/digital/BT_Taktgeber_einstellbar_slow.h"

#include "core/Globals.h"

TBTTaktgeber_ES::TBTTaktgeber_ES() : SlowClockBase(QStringLiteral("f"), QStringLiteral("G"), 18285, false) {}

void TBTTaktgeber_ES::ClockTick()
{
    if (++m_ticks > m_interval) {
        m_state = !m_state;
        m_ticks = 0;
    }
}

void TBTTaktgeber_ES::Calculate()
{
    SetOutputBool(0, m_state);
    // An input of 0.5 gives 5, and ClockTick then flips on the sixth tick, after 300 ms.
    m_interval = digital::RoundToRange(GetInputValue(0), 1, kMaxInterval, 1, 10.0L);
}

QString TBTTaktgeber_ES::GetTypeName() const
{
    return Lang3("Takt, einstellbar\r0,1s...1000s", "Pulse, adjustable\r0,1s...1000s",
                 "Impulsion ajustable\r0,1s...1000s");
}

#pragma once
// The fast clock whose frequency comes from its input "f" in Hz, held in
// 0.01..1000 (open and NaN give 0.01). It toggles when half a period has
// passed since its base, and the base then moves on by half a period from
// the old base, so a new frequency takes effect at the next toggle.

#include "components/digital/ClockBase.h"

#include <cstdint>

class TBTVCO : public ClockBase {
    QX_CLASS(TBTVCO)

public:
    static constexpr Extended kMinFrequency = 0.01L;
    static constexpr Extended kMaxFrequency = 1000.0L;

    TBTVCO();
    void SimStart() override;
    void Calculate() override;
    QString GetTypeName() const override;

    Extended Frequency() const { return m_frequency; }

private:
    Extended m_frequency = 1000.0L;
    std::int64_t m_base = 0;
    Extended m_ticksPerSecond = 1.0L;
    // Half a period in counter ticks, for the frequency m_halfPeriodFor.
    Extended m_halfPeriod = 0.0L;
    Extended m_halfPeriodFor = -1.0L;
};

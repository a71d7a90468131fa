#pragma once
// The slow clock whose period comes from its input "f" in seconds: Interval
// = round(10 x input), held in 1..10000; each level lasts Interval + 1 ticks
// of 50 ms, so the period is (Interval + 1) x 100 ms.

#include "components/digital/ClockBase.h"

class TBTTaktgeber_ES : public SlowClockBase {
    QX_CLASS(TBTTaktgeber_ES)

public:
    static constexpr int kMaxInterval = 10000;

    TBTTaktgeber_ES();
    // Inverts the state when the tick count exceeds Interval.
    void ClockTick() override;
    // Writes the state, then takes Interval from the input for the next
    // tick (open, zero, negative and NaN give 1; 1000 s and more 10000).
    void Calculate() override;
    QString GetTypeName() const override;

    int Interval() const { return m_interval; }

private:
    int m_interval = 1;
};

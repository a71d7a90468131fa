#pragma once
// The pulse generator: "CLK" low for "TL" seconds, then high for "TH"
// seconds, on the performance counter of the clock (Clock::instance()).
// Negative or undefined times count as 0. At most one change per step;
// the time beyond a phase is carried into the next, so the mean period is
// TH + TL however the steps fall. Simulation start: "CLK" low, starting
// with the low phase. No dialog.

#include "components/analog/AnalogBase.h"

#include <cstdint>

class TBTPulse : public AnalogComponent {
    QX_CLASS(TBTPulse)

public:
    TBTPulse();
    void Calculate() override;
    void SimStart() override;
    // A pulse train near the top of the body.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    bool m_high = false;
    double m_t = 0;  // seconds in the current level
    std::int64_t m_timeBase = 0;
};

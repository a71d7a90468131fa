#pragma once
// The power-on reset: one active-low pulse at the start of every run. The
// output is high at first, low from the first step more than 10 ms after
// the run's first step until the first step more than 100 ms after it, then
// high for the rest of the run. Timed with the millisecond tick count
// (wrap-safe).

#include "components/digital/DigitalBase.h"

#include <cstdint>

class TBTPowerOnReset : public DigitalComponent {
    QX_CLASS(TBTPowerOnReset)

public:
    TBTPowerOnReset();
    void SimStart() override;
    void Calculate() override;
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    bool m_active = false;
    bool m_started = false;
    bool m_pulsed = false;  // the low pulse was given in this run
    std::uint32_t m_start = 0;
};

#pragma once
// The frequency counter: measures the frequency of the digital signal on
// "CLK" and writes it in hertz to the analog output "f" about once a
// second. Timed with the performance counter (Clock::instance()).
//
// Every rising edge adds to the edge count of the current window and
// updates a smoothed estimate from the period since the edge before (the
// new reading weighs 0.9999). When a window of at least one second closes,
// f becomes the window's edge count above 100 Hz, else the estimate (so
// slow signals get a fractional reading); then a new window begins. The
// time of the last edge and the previous level survive Stop and Start, so
// the first edge of a run measures its period from the last edge before.

#include "components/digital/DigitalBase.h"

#include <cstdint>

class TBTFreqCount : public DigitalComponent {
    QX_CLASS(TBTFreqCount)

public:
    TBTFreqCount();
    // Edge count 0, f 0, estimate 0, the window starts now.
    void SimStart() override;
    void Calculate() override;
    // The body with a large italic "f".
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    Extended Estimate() const { return m_estimate; }
    std::int32_t EdgeCount() const { return m_edges; }

private:
    std::int32_t m_edges = 0;
    bool m_previous = false;
    std::int64_t m_lastEdge = 0;
    std::int64_t m_windowStart = 0;
    Extended m_estimate = 0.0L;
};

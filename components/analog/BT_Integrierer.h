#pragma once
// The integrator: "A" := the integral of "E" over real time, by the
// fixed-step rule (each computation adds T·E) or, at "Max", with the
// measured time (adds E·dt). "/RST" low (an open input reads high) holds
// the integral at 0 and keeps moving the time base, so a release starts
// from 0 without a jump. The integral has no limit. State "Value".

#include "components/analog/SampledTime.h"

class TBTIntegrierer : public OneStateComponent {
    QX_CLASS(TBTIntegrierer)

public:
    TBTIntegrierer();
    // The text "d(+)", Arial 50 units high, its top left 34 units left of
    // and 50 above the body centre.
    void Paint(QPainter& painter) override;
    void Calculate() override;
    QString GetTypeName() const override;

    Extended Integral() const { return m_state; }
};

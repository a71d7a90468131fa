#pragma once
// The limiter: with "EN" high (or open), "IN" above "LiH" gives "A" := "LiH"
// and "ClpH" high, below "LiL" gives "A" := "LiL" and "ClpL" high (the
// lower limit wins when both hold, which needs "LiL" > "LiH"); otherwise,
// and always with "EN" low, "A" := "IN" and both flags low. Simulation
// start: all outputs 0. No dialog.

#include "components/analog/AnalogBase.h"

class TBTLimiter : public AnalogComponent {
    QX_CLASS(TBTLimiter)

public:
    TBTLimiter();
    void Calculate() override
    {
        const bool en = GetInputBool(0);
        const Extended x = GetInputValue(1);
        const Extended hi = GetInputValue(2);
        const Extended lo = GetInputValue(3);
        const bool above = en && x > hi;
        const bool below = en && x < lo;
        SetOutputValue(2, below ? lo : (above ? hi : x));
        SetOutputBool(1, above);
        SetOutputBool(0, below);
    }
    void SimStart() override;
    // Axes and the clipped characteristic.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

#pragma once
// The gain: output := input x Factor (default 1). Factor is set in the
// dialog ("Verstärkung") and stored as one tagged real; a new factor takes
// effect at the next step. Not guarded: an overflow ends the step with
// FloatFault.

#include "components/analog/AnalogBase.h"

class TBTGain : public ParameterComponent {
    QX_CLASS(TBTGain)

public:
    TBTGain();
    void Calculate() override;
    // A small triangle from (-12, -14) to the tip (12, -2) to (-12, 10)
    // (mirrored: x negated); the factor (ShortNumber) centred below the
    // body, Arial 25 units high, its top 1 unit below the body.
    void Paint(QPainter& painter) override;
    // The body's bounds and the factor below it.
    TRect GetBounds() const override;
    QString GetTypeName() const override;

    Extended Factor() const { return m_parameter; }
    void SetFactor(Extended factor) { m_parameter = factor; }
};

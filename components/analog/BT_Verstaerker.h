#pragma once
// The amplifier: "Out" := clip(clip("In", 1e20) x clip("A", 1e12) +
// clip("Off", 1e20), 1e20), the inputs read in the order "In", "A", "Off".
// The clipping keeps the result finite for finite inputs; infinite or NaN
// inputs may still fault (not guarded). No dialog.

#include "components/analog/AnalogBase.h"

class TBTVerstaerker : public AnalogComponent {
    QX_CLASS(TBTVerstaerker)

public:
    static constexpr Extended kSignalLimit = 1e20L;  // signal, offset, result
    static constexpr Extended kFactorLimit = 1e12L;

    TBTVerstaerker();
    void Calculate() override;
    // A triangle from (-30, -44) to the tip (30, -14) to (-30, 16) around the
    // body centre; mirrored, the tip points left.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

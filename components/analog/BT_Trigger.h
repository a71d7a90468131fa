#pragma once
// The threshold trigger: "A" := ("E" > threshold), strictly greater. The
// threshold (default 0) is set in the dialog (row "Schwelle") and stored as
// a raw 10-byte extended block; the hint shows it. Simulation start: "A"
// low.

#include "components/analog/AnalogBase.h"

class TBTTrigger : public ParameterComponent {
    QX_CLASS(TBTTrigger)

public:
    TBTTrigger();
    void Calculate() override { SetOutputBool(0, GetInputValue(0) > m_parameter); }
    // A filled pulse shape: a block from (-8, -29) to (8, 2) with a lead to
    // the left at its foot and one to the right at its top.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    Extended Threshold() const { return m_parameter; }
    void SetThreshold(Extended value) { m_parameter = value; }
};

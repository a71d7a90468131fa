#pragma once
// The OR gate: 2 to 16 inputs, one output, high when at least one input reads high; written in every step.

#include "components/digital/GateBase.h"

class TBTOr final : public GateBase {
    QX_CLASS(TBTOr)

public:
    TBTOr();
    void Calculate() override { SetOutputBool(0, AnyHigh()); }
    TStepKernel StepKernel() const override { return TStepKernel::Or; }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

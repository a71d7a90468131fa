#pragma once
// The NOR gate: 2 to 16 inputs, one output, low when at least one input reads high, else high; written in every step.

#include "components/digital/GateBase.h"

class TBTNor final : public GateBase {
    QX_CLASS(TBTNor)

public:
    TBTNor();
    void Calculate() override { SetOutputBool(0, !AnyHigh()); }
    TStepKernel StepKernel() const override { return TStepKernel::Nor; }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

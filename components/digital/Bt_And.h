#pragma once
// The AND gate: 2 to 16 inputs, one output, high when every input reads high; written in every step.

#include "components/digital/GateBase.h"

class TBTAnd final : public GateBase {
    QX_CLASS(TBTAnd)

public:
    TBTAnd();
    void Calculate() override { SetOutputBool(0, AllHigh()); }
    TStepKernel StepKernel() const override { return TStepKernel::And; }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

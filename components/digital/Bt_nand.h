#pragma once
// The NAND gate: 2 to 16 inputs, one output, low when every input reads high, else high; written in every step.

#include "components/digital/GateBase.h"

class TBTNand final : public GateBase {
    QX_CLASS(TBTNand)

public:
    TBTNand();
    void Calculate() override { SetOutputBool(0, !AllHigh()); }
    TStepKernel StepKernel() const override { return TStepKernel::Nand; }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

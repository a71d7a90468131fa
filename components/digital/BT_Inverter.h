#pragma once
// The inverter: one input, one output carrying its negation, written in
// every step.

#include "components/digital/DigitalBase.h"

class TBTInverter final : public DigitalComponent {
    QX_CLASS(TBTInverter)

public:
    TBTInverter();
    void Calculate() override { SetOutputBool(0, !GetInputBool(0)); }
    TStepKernel StepKernel() const override { return TStepKernel::Nand; }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

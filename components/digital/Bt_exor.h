#pragma once
// The EXOR gate: 2 to 16 inputs, one output, high when an odd number of
// inputs reads high (a parity gate beyond two inputs); written in every step.

#include "components/digital/GateBase.h"

class TBTExor final : public GateBase {
    QX_CLASS(TBTExor)

public:
    TBTExor();
    void Calculate() override { SetOutputBool(0, (HighInputs(InputCount()) & 1) != 0); }
    TStepKernel StepKernel() const override { return TStepKernel::Exor; }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

#pragma once
// The AND gate: 2 to 16 inputs, one output, high when every input reads high; written in every step.

#include "components/digital/GateBase.h"

class TBTAnd : public GateBase {
    QX_CLASS(TBTAnd)

public:
    TBTAnd();
    void Calculate() override { SetOutputBool(0, AllHigh()); }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

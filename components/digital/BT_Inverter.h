#pragma once
// The inverter: one input, one output carrying its negation, written in
// every step.

#include "components/digital/DigitalBase.h"

class TBTInverter : public DigitalComponent {
    QX_CLASS(TBTInverter)

public:
    TBTInverter();
    void Calculate() override { SetOutputBool(0, !GetInputBool(0)); }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

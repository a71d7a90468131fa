#pragma once
// Ground: writes its output low once at the start of a run (an inverted
// output therefore gives 5 V). No label.

#include "components/digital/DigitalBase.h"

class TBTMasse : public DigitalComponent {
    QX_CLASS(TBTMasse)

public:
    TBTMasse();
    void SimStart() override { SetOutputBool(0, false); }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

#pragma once
// The constant source +5 V: writes its output high once at the start of a
// run (an inverted output therefore gives 0 V). No label.

#include "components/digital/DigitalBase.h"

class TBTVcc : public DigitalComponent {
    QX_CLASS(TBTVcc)

public:
    TBTVcc();
    void SimStart() override { SetOutputBool(0, true); }
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

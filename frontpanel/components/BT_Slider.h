#pragma once
// The slider components: TBTSlider puts the slider's value on one analog
// output, TBTDSlider puts it as an 8-bit number on "D7" .. "D0". Both write
// only when the value changed since they wrote last, and both write in the
// first step of a run (the digital one forgets its last number at every
// start).

#include "frontpanel/components/BT_Poti.h"

class TBTSlider final : public TBTAnalogAdjustor {
    QX_CLASS(TBTSlider)

public:
    TBTSlider();
    QString GetTypeName() const override;
    void Paint(QPainter& painter) override;
};

class TBTDSlider final : public TBTDigitalAdjustor {
    QX_CLASS(TBTDSlider)

public:
    TBTDSlider();
    void SimStart() override { m_last = -1; }
    QString GetTypeName() const override;
    void Paint(QPainter& painter) override;
};

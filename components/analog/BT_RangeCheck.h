#pragma once
// The range check: with h := "XH", x := "X", l := "XL", the levels
// "OH" := x >= h, "OK" := l <= x < h, "OL" := x < l. With l >= h "OK" is
// never high and "OH" and "OL" may both be. No simulation start: the
// outputs keep their values until the first step. No dialog.

#include "components/analog/AnalogBase.h"

class TBTRangeCheck : public AnalogComponent {
    QX_CLASS(TBTRangeCheck)

public:
    TBTRangeCheck();
    void Calculate() override
    {
        const Extended h = GetInputValue(0);
        const Extended x = GetInputValue(1);
        const Extended l = GetInputValue(2);
        SetOutputBool(0, x < l);
        SetOutputBool(1, l <= x && x < h);
        SetOutputBool(2, x >= h);
    }
    void SimStart() override {}
    // A silver band with a rising blue, lime and red line through it, two
    // arrows pointing at the band, and a frame.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

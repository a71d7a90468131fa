#pragma once
// The dead zone: with x := "X", l := "XL", h := "XH" and l < h, "Y" := 0
// for l <= x < h, x - h above, x - l below; with l >= h, "Y" := x - l. No
// simulation start: "Y" keeps its value until the first step. No dialog.

#include "components/analog/AnalogBase.h"

class TBT_Totzone : public AnalogComponent {
    QX_CLASS(TBT_Totzone)

public:
    TBT_Totzone();
    void Calculate() override
    {
        GuardedOutput(0, [this] {
            const Extended x = GetInputValue(0);
            const Extended l = GetInputValue(1);
            const Extended h = GetInputValue(2);
            if (l < h && x >= h)
                return x - h;
            if (l < h && x >= l)
                return Extended(0);
            return x - l;
        });
    }
    void SimStart() override {}
    // Axes and the characteristic with its flat middle.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

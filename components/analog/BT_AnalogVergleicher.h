#pragma once
// The analog comparator: "A<B", "A=B", "A>B" as levels from the exact
// comparison of the inputs "A" and "B". The prefix ("AVG", "ACP", "CPA") is
// that of the language current at creation. No dialog.

#include "components/analog/AnalogBase.h"

class TBTAnalogVgl : public AnalogComponent {
    QX_CLASS(TBTAnalogVgl)

public:
    TBTAnalogVgl();
    void Calculate() override
    {
        const Extended a = GetInputValue(0);
        const Extended b = GetInputValue(1);
        SetOutputBool(0, a < b);
        SetOutputBool(1, a == b);
        SetOutputBool(2, a > b);
    }
    // All three outputs 0.
    void SimStart() override;
    // The vertical caption "Vergl." (German) or "Comp.", in black.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

#pragma once
// The changeover relays. Both read "SEL" as a level (open reads high) and
// have no simulation start: their outputs keep their values between runs
// until the first step. No dialog. Both draw a frame with a contact
// stroke and two leads.

#include "components/analog/AnalogBase.h"

// Two inputs, one output: "A" := "E1" when "SEL" is high, else "E0".
class TBTRelais : public AnalogComponent {
    QX_CLASS(TBTRelais)

public:
    TBTRelais();
    void Calculate() override { SetOutputValue(0, GetInputValue(GetInputBool(2) ? 1 : 0)); }
    void SimStart() override {}
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

// One input, two outputs: "SEL" high routes "E" to "A1" and writes 0 to
// "A0"; low, the other way round.
class TBTRelais_2 : public AnalogComponent {
    QX_CLASS(TBTRelais_2)

public:
    TBTRelais_2();
    void Calculate() override
    {
        const bool sel = GetInputBool(1);
        const Extended e = GetInputValue(0);
        SetOutputValue(1, sel ? 0.0L : e);  // "A0"
        SetOutputValue(0, sel ? e : 0.0L);  // "A1"
    }
    void SimStart() override {}
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

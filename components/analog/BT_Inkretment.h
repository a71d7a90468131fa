#pragma once
// The incrementer: inputs "INC" (the step), "U/D" (high or open counts
// up), "|CLK" (acts on its falling edge), "/RST" (low loads "RES") and
// "RES"; output "Z", written every step. A falling edge is the clock low
// now and high in the previous step; the previous level is kept through a
// reset and through a simulation start, which sets Z := 0. Z lives in the
// state file ("Z"); loaded, it reaches "Z" at the next step. No dialog.

#include "components/analog/StoredValueBlock.h"

class TBT_Inkretment : public StoredValueBlock {
    QX_CLASS(TBT_Inkretment)

public:
    TBT_Inkretment();
    void Calculate() override
    {
        const Extended step = GetInputValue(0);
        const bool up = GetInputBool(1);
        const bool clock = GetInputBool(2);
        if (!GetInputBool(3))
            m_value = GetInputValue(4);
        else if (m_lastClock && !clock)
            m_value = up ? m_value + step : m_value - step;
        m_lastClock = clock;
        SetOutputValue(0, m_value);
    }
    // The vertical caption "INC".
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    bool m_lastClock = false;
};

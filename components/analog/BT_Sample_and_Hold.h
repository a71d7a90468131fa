#pragma once
// The sample and hold: while "/Hld" is high (or open) the held value :=
// "E"; "A" := the held value, every step. So "A" tracks "E" and, with
// "/Hld" low, keeps the value of the last step in which it was high. The
// held value lives in the state file ("Hold"); loading it writes "A".
// Simulation start: held value and "A" 0. No dialog.

#include "components/analog/StoredValueBlock.h"

class TBTSample : public StoredValueBlock {
    QX_CLASS(TBTSample)

public:
    TBTSample();
    void Calculate() override
    {
        if (GetInputBool(1))
            m_value = GetInputValue(0);
        SetOutputValue(0, m_value);
    }
    // "S&H", Arial 40 units high, its top left 35 left of and 32 above the
    // body centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
};

#pragma once
// The two-position controller: "X+" the set value, "X-" the actual value,
// "HYS" the hysteresis width. Off, it switches on ("ON" high) when the actual
// value falls below set - HYS/2; on, it switches off when it rises above
// set + HYS/2; in between "ON" keeps its level. The switching state lives
// in the state file ("Status"); loading it writes "ON". No simulation
// start: the state loader restores it at every start. No dialog.

#include "components/analog/AnalogBase.h"

class TBT_2_Punkt_Regler : public AnalogComponent {
    QX_CLASS(TBT_2_Punkt_Regler)

public:
    TBT_2_Punkt_Regler();
    void Calculate() override
    {
        const Extended s = GetInputValue(0);
        const Extended x = GetInputValue(1);
        const Extended h = GetInputValue(2);
        if (!m_on && x < s - h / 2) {
            m_on = true;
            SetOutputBool(0, true);
        } else if (m_on && x > s + h / 2) {
            m_on = false;
            SetOutputBool(0, false);
        }
    }
    void SimStart() override {}
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    // A red hysteresis loop in a black frame.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    bool On() const { return m_on; }

private:
    bool m_on = false;
};

#pragma once
// The backlash element: a band of width "HYS" that the input "X" drags
// along; "Y" is the band's centre, written only when the band moves. Each
// step first re-centres the band on its middle with the current width. The
// band (upper, lower) and the output live in the state file ("Output",
// "HLimit", "LLimit"); loading them writes "Y". No simulation start: the
// state loader restores the fields at every start. No dialog.

#include "components/analog/AnalogBase.h"

class TBT_Spiel : public AnalogComponent {
    QX_CLASS(TBT_Spiel)

public:
    TBT_Spiel();
    void Calculate() override;
    void SimStart() override {}
    void SaveState(IniFile& ini, const QString& boardName) override;
    void LoadState(IniFile& ini, const QString& boardName) override;
    // Two slanted lines joined by six horizontal strokes.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    Extended Upper() const { return m_upper; }
    Extended Lower() const { return m_lower; }
    Extended Value() const { return m_output; }

private:
    Extended m_upper = 0;
    Extended m_lower = 0;
    Extended m_output = 0;
};

#pragma once
// The correction table: "A" := the table's Lookup of "E" at every step (a
// new table passes its input through). Not guarded otherwise: a slope that
// overflows ends the step with FloatFault and leaves "A" as it was.
//
// The dialog is the table editor, a form of its own shown through the
// installed CorrectionTableEditor (CorrectionTableEditor.h; none installed:
// Cancel). The editor works on a copy: only OK takes its points and the
// run-time flag. Stream after the TIOBauteil part: the table's record.

#include "components/analog/AnalogBase.h"
#include "components/analog/Korrekturwerte.h"

class TBTKorrekturtabelle : public AnalogComponent {
    QX_CLASS(TBTKorrekturtabelle)

public:
    TBTKorrekturtabelle();

    void Calculate() override;
    // The prefix of the current language in Arial 40, its top left 32 units
    // left of and 34 units above the body centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    const TKorrekturwerte& Table() const { return m_table; }
    TKorrekturwerte& Table() { return m_table; }

private:
    TKorrekturwerte m_table;
};

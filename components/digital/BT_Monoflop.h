#pragma once
// The monoflop with its pulse length (Duration, seconds) set in its dialog.

#include "components/digital/MonoFlopBase.h"

class TBTMonoFlop : public MonoFlopBase {
    QX_CLASS(TBTMonoFlop)

public:
    TBTMonoFlop();
    // The pulse ends in the first step at or after Duration seconds; a
    // Duration of 0 or less (or NaN) ends it in the step that fired it.
    void Calculate() override;
    void Paint(QPainter& painter) override;
    // "Dauer [s]" as text and "Retrigger", then the standard rows; on OK the
    // text is read as a number.
    int EditProperties() override;
    // Integer 0 (the older layout's duration in 50 ms units), Retrigger,
    // Duration. Files before version 40 hold only that integer.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Adds the duration and " s".
    QString GetHint() const override;
    QString GetTypeName() const override;

    Extended Duration = 1.0L;
};

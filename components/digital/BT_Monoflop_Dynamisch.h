#pragma once
// The monoflop whose pulse length comes from its input "T" in seconds,
// taken every step as whole milliseconds.

#include "components/digital/MonoFlopBase.h"

class TBTMonoFlopDyn : public MonoFlopBase {
    QX_CLASS(TBTMonoFlopDyn)

public:
    TBTMonoFlopDyn();
    // Duration := round(T x 1000) ms, held in 0..2^31-1 (NaN and an open
    // input give 0: no pulse), then as TBTMonoFlop.
    void Calculate() override;
    void Paint(QPainter& painter) override;
    // "Retrigger", then the standard rows.
    int EditProperties() override;
    // Retrigger.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    QString GetTypeName() const override;

    // Milliseconds, from "T" in every step.
    int DurationMs() const { return m_durationMs; }

private:
    int m_durationMs = 1;
};

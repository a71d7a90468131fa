#pragma once
// The slow clock with a fixed interval: each level lasts Interval ticks of
// 50 ms, so the period is Interval x 100 ms (0.1 s to 999.9 s). A new run
// starts counting afresh but keeps the level the last run ended on.

#include "components/digital/ClockBase.h"

class TBTTaktgeber : public SlowClockBase {
    QX_CLASS(TBTTaktgeber)

public:
    static constexpr int kMinInterval = 1;
    static constexpr int kMaxInterval = 9999;

    TBTTaktgeber();
    // Inverts the state when the tick count reaches Interval.
    void ClockTick() override;
    // Interval in the "Intervall [x100ms]" row, then the standard rows.
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    // An Interval outside 1..9999 is clamped.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Adds "T = <Interval x 100> ms".
    QString GetHint() const override;
    QString GetTypeName() const override;

    // Half the period in ticks (1..9999).
    int Interval = 1;
};

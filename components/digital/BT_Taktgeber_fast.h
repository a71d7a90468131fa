#pragma once
// The fast clock with a fixed frequency of 1 Hz to 1 kHz, timed in every
// step against the performance counter. The n-th toggle since the base
// falls due n half periods after it; after 1000 toggles the base moves on by
// 1000 half periods, so toggle times stay exact. At most one toggle per step.

#include "components/digital/ClockBase.h"

#include <cstdint>

class TBTHiTakt : public ClockBase {
    QX_CLASS(TBTHiTakt)

public:
    static constexpr int kMinFrequency = 1;
    static constexpr int kMaxFrequency = 1000;

    TBTHiTakt();
    void SimStart() override;
    void Calculate() override;
    // Frequency in the "Frequenz [Hz]" row, then the standard rows.
    int EditProperties() override;
    void WriteToStream(StreamWriter& writer) override;
    // A Frequency outside 1..1000 is clamped.
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Adds "f = <Frequency> Hz".
    QString GetHint() const override;
    QString GetTypeName() const override;

    int Frequency = 1000;

private:
    std::int64_t m_base = 0;
    int m_toggle = 1;
    Extended m_halfPeriodTicks = 0.0L;  // of the performance counter
    Extended m_due = 0.0L;              // m_toggle x m_halfPeriodTicks
};

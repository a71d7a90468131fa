#pragma once
// The mean value: "A" is the moving mean of the last N samples of "E"
// (N = 2..1000, default 2), sampled on the 50 ms clock tick every
// TickDivider ticks. The period is one of PeriodCount fixed steps; setting
// it makes the divider round(period x 20), held into 1..36000, and lets the
// next tick take a sample. Until N samples exist the output is the mean of
// the samples taken so far. The sum is formed afresh at each sample and not
// guarded: an overflow ends the tick with FloatFault and leaves "A" as it
// was.
//
// Stream after the TIOBauteil part: the period as a raw 6-byte real, the
// period index as a raw 16-bit integer, N as a tagged integer. A stored N
// is clamped into 2..1000 and a stored index into the list. The dialog
// (BT_SamplingDialogs.cpp) restarts the averaging after OK.

#include "components/analog/AnalogBase.h"

#include <array>
#include <cstdint>

class TBTMittelwert : public AnalogComponent {
    QX_CLASS(TBTMittelwert)

public:
    static constexpr int kSlots = 1000;
    static constexpr int kMinSamples = 2;
    static constexpr int PeriodCount = 14;

    // The label ("0.1 s" .. "30 min", the same in every language) and the
    // seconds of period index i (0..PeriodCount - 1).
    static QString PeriodLabel(int index);
    static Extended PeriodSeconds(int index);

    TBTMittelwert();

    // "A" := "E"; the first tick takes a sample; the ring is emptied.
    void SimStart() override;
    void ClockTick() override;
    // The prefix of the current language in Arial 40, its top left 32 units
    // left of and 34 units above the body centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;
    int EditProperties() override;  // BT_SamplingDialogs.cpp
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;

    int PeriodIndex() const { return m_periodIndex; }
    // Index and period of that list entry (an index outside the list is held
    // into it).
    void SetPeriodIndex(int index);
    Extended Period() const { return m_period; }
    int TickDivider() const { return m_divider; }
    int SampleCount() const { return m_samples; }
    void SetSampleCount(int n) { m_samples = analog::ClampCount(n, kMinSamples, kSlots); }

private:
    // Stores the period and derives the divider and the tick counter.
    void setPeriod(Extended seconds);

    int m_periodIndex = 0;
    Extended m_period = 0.1L;
    std::uint16_t m_divider = 2;
    std::uint16_t m_tickCounter = 1;
    int m_samples = kMinSamples;
    int m_fill = 0;
    bool m_filling = true;
    std::array<Extended, kSlots> m_ring{};
};

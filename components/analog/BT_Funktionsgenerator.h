#pragma once
// The function generator: from the frequency "f" (Hz, below 0.001 or not a
// number taken as 0.001) and the amplitude "A", five waveforms of one
// period at once: "SIN", "REC" (+A during the positive half of the sine),
// "TRI" (from -A up to +A and back), "RUP" (rising sawtooth), "DWN"
// (falling sawtooth). The position in the period runs on the performance
// counter of the clock (Clock::instance()) and steps back by one period at
// most once per step; a change of "f" keeps the elapsed time, so the
// waveform goes on without a jump of the time. Simulation start: "DWN" := 0
// (the others keep their values until the first step), time 0. No dialog.

#include "components/analog/AnalogBase.h"

#include <cstdint>

class TBTFktGenerator : public AnalogComponent {
    QX_CLASS(TBTFktGenerator)

public:
    enum Wave { DWN, RUP, TRI, REC, SIN };  // the outputs
    static constexpr double kMinFrequency = 0.001;

    TBTFktGenerator();
    void Calculate() override;
    void SimStart() override;
    // Beside each output, 30 units inside the body edge, a glyph of its
    // waveform.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

private:
    double m_t = 0;  // seconds into the period
    std::int64_t m_timeBase = 0;
};

#pragma once
// The on/off delay: "Out" follows a rising edge of "In" after OnDelay ticks
// of 50 ms and a falling edge after OffDelay ticks (at once for a delay of
// 0). An input pulse shorter than the delay of its leading edge never
// reaches the output. The output is written from the tick, between steps.

#include "components/digital/DigitalBase.h"

class TBTOnOffDelay : public DigitalComponent {
    QX_CLASS(TBTOnOffDelay)

public:
    static constexpr int kMaxDelay = 9999;

    TBTOnOffDelay();
    // Tick count 0 and "Out" := "In" at once; the direction and the previous
    // input level go on from the last run.
    void SimStart() override;
    void Calculate() override;
    void ClockTick() override;
    void Paint(QPainter& painter) override;
    // The two delays ("Einschaltverzögerung", "Ausschaltverzögerung"
    // [x 50ms]), then the standard rows.
    int EditProperties() override;
    // OnDelay, OffDelay; read values are clamped into 0..9999.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    QString GetTypeName() const override;

    int OnDelay = 0;
    int OffDelay = 0;

    // True after a rising edge, false after a falling one.
    bool Direction() const { return m_on; }

private:
    bool m_on = false;
    int m_ticks = 0;
    digital::EdgeMemory m_in;
};

#pragma once
// The analog delay line: a ring of n values (1..1000, default 100). On a
// falling edge of "|CLK" (low now, high in the previous step) "OUT" := the
// oldest value, which the value of "IN" replaces; so after each falling edge
// "OUT" carries the input taken n edges earlier (0 during the first n edges
// after a start). Between edges "OUT" keeps its value.
//
// The ring is allocated only when its length is set (constructor, stream,
// dialog); every such change, and every simulation start, empties it.
// Simulation start keeps the previous clock level and the output. The
// stream holds n as one tagged integer, clamped into 1..1000 when read.

#include "components/analog/AnalogBase.h"

#include <vector>

class TBT_AnalogDelay : public AnalogComponent {
    QX_CLASS(TBT_AnalogDelay)

public:
    static constexpr int kMinLength = 1;
    static constexpr int kMaxLength = 1000;
    static constexpr int kDefaultLength = 100;

    TBT_AnalogDelay();
    void Calculate() override
    {
        const bool clock = GetInputBool(1);
        if (m_lastClock && !clock) {
            Extended& slot = m_ring[size_t(m_position)];
            SetOutputValue(0, slot);
            slot = GetInputValue(0);
            if (++m_position == int(m_ring.size()))
                m_position = 0;
        }
        m_lastClock = clock;
    }
    void SimStart() override { Clear(); }
    int EditProperties() override;  // BT_Analog_DelayDlg.cpp
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // The vertical caption "ADL".
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    int Length() const { return int(m_ring.size()); }
    // Clamps n into 1..1000 and builds an empty ring of that length.
    void SetLength(int n);

private:
    // Every value 0, position 0.
    void Clear();

    std::vector<Extended> m_ring;
    int m_position = 0;
    bool m_lastClock = false;
};

#pragma once
// The delay line: "A" carries the value "E" had n steps before (0 during
// the first n steps of a run). Any value passes, not only logic levels.

#include "components/digital/DigitalBase.h"

#include <array>

class TBTVerzoegerung : public DigitalComponent {
    QX_CLASS(TBTVerzoegerung)

public:
    static constexpr int kRing = 100;

    TBTVerzoegerung();
    // Empties the ring; a new n applies from here.
    void SimStart() override;
    void Calculate() override
    {
        SetOutputValue(0, m_ring[size_t(m_index)]);
        m_ring[size_t(m_index)] = GetInputValue(0);
        if (++m_index >= m_length)
            m_index = 0;
    }
    void Paint(QPainter& painter) override;
    // "Systemtakte" (1..100), then the standard rows.
    int EditProperties() override;
    // n; a stored n outside 1..100 is clamped to the ring.
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // Adds "= n".
    QString GetHint() const override;
    QString GetTypeName() const override;

    // The delay in steps, 1..100.
    int N = 1;

private:
    std::array<Extended, kRing> m_ring{};
    int m_index = 0;   // 0-based write position, below m_length
    int m_length = 1;  // N as taken at the start of the run
};

#pragma once
// The differentiator: "Y" := the slope of "X" (through the optional input
// filter, which runs at every step). At "Max" it divides by the measured
// time since the previous step (skipped when no counter time has passed:
// output and state stay); with a fixed period T the n-th computation after
// the time base falls due at n·T and divides by T, and every 999
// computations the base moves on by round(999·T·f), so the computations
// stay exactly one period apart. "/RST" low restarts the block. The first
// computation after a start differentiates against 0. No saved state; the
// filter record is in the stream from file version 40.

#include "components/analog/SampledTime.h"

class TBTDifferenzierer : public SampledComponent {
    QX_CLASS(TBTDifferenzierer)

public:
    static constexpr int kCountWrap = 1000;

    TBTDifferenzierer();
    // The text "dx/dt", Arial 44 units high, its top left 40 units left of
    // and 50 above the body centre.
    void Paint(QPainter& painter) override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    int EditProperties() override;
    void Calculate() override;
    void SimStart() override;
    QString GetTypeName() const override;

    TFilter& Filter() { return m_filter; }

private:
    Extended m_previous = 0;
    std::int32_t m_count = 1;
    TFilter m_filter;
};

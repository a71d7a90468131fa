#pragma once
// The random source: no inputs; every fifth step after a start a new value.
// Analog mode: "A" := r x |maximum - minimum| + minimum with r uniform in
// [0, 1), rounded to a double. Digital mode: a uniform integer v in
// minimum .. minimum + |maximum - minimum + 1| - 1 (the range in 64 bits),
// its bits on the outputs "B<n-1>" .. "B0" (output k carries bit n-1-k),
// as many as the maximum has bits (1 for a maximum of 1 or less). The
// generator (std::mt19937) is seeded from the performance counter of the
// clock (Clock::instance()) at simulation start, so a run repeats exactly
// on a manual clock. The stream holds mode, minimum and maximum; the output
// count always follows them. Dialog: caption the type name, no standard
// rows.

#include "components/analog/AnalogBase.h"

#include <cstdint>
#include <cmath>
#include <random>

class TBTRandom : public AnalogComponent {
    QX_CLASS(TBTRandom)

public:
    static constexpr int kStepsPerValue = 5;
    static constexpr int kRangeLimit = 99999;  // of the dialog's spin rows

    TBTRandom();
    void Calculate() override
    {
        if (++m_steps < kStepsPerValue)
            return;
        m_steps = 0;
        if (m_digital)
            writeBits(drawInteger());
        else
            SetOutputValue(0, double(drawUnit() * Extended(std::abs(Extended(m_maximum) - m_minimum)) + m_minimum));
    }
    // Seeds the generator from the clock; step count and outputs 0.
    void SimStart() override;
    int EditProperties() override;  // BT_RandomDlg.cpp
    QString GetHint() const override;
    void WriteToStream(StreamWriter& writer) override;
    void ReadFromStream(StreamReader& reader, int fileVersion) override;
    // No inputs; one output, or one per bit of the highest number.
    bool AllowsPinCounts(int inputs, int outputs) const override
    {
        return inputs == 0 && outputs >= 1 && outputs <= 32;
    }
    // "?" in Arial 40 units high, 10 left of and 34 above the body centre.
    void Paint(QPainter& painter) override;
    QString GetTypeName() const override;

    bool Digital() const { return m_digital; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    // Sets mode and range and the outputs they give.
    void SetRange(bool digital, int minimum, int maximum);
    // The outputs of digital mode for a maximum: 1 for 1 or less, else 1 +
    // the position of its highest set bit.
    static int BitsOf(int maximum);

protected:
    // The outputs follow mode and maximum once they are read.
    void ImposePinCounts() override {}

private:
    void applyOutputs(bool keepFlags);
    // Uniform in [0, 1), 53 bits.
    double drawUnit()
    {
        const std::uint32_t a = m_generator() >> 5;
        const std::uint32_t b = m_generator() >> 6;
        return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
    }
    std::int64_t drawInteger()
    {
        const std::int64_t span = std::abs(std::int64_t(m_maximum) - m_minimum + 1);
        if (span == 0)
            return m_minimum;
        return m_minimum + std::uniform_int_distribution<std::int64_t>(0, span - 1)(m_generator);
    }
    void writeBits(std::int64_t v)
    {
        const int n = OutputCount();
        for (int j = 0; j < n; ++j)
            SetOutputBool(n - 1 - j, (v >> j) & 1);
    }

    bool m_digital = false;
    int m_minimum = 0;
    int m_maximum = 1;
    int m_steps = 0;
    std::mt19937 m_generator;
};

#pragma once
// The BCD-to-seven-segment decoder: the word on "S0" .. "S3" lights the
// segments of its digit on the outputs "g", "f", "e", "d", "c", "b", "a"
// (a top, b upper right, c lower right, d bottom, e lower left, f upper
// left, g middle; the 6 has its top bar, the 7 no f, the 9 its bottom
// bar); 10 to 15 blank every segment. The segments are written only when
// the word changes; all are lit from the start of a run until the first
// step.

#include "components/digital/DigitalBase.h"

class TBTSeg7Decoder : public CaptionedComponent {
    QX_CLASS(TBTSeg7Decoder)

public:
    // The segments of 0..15, segment a in bit 0 to g in bit 6.
    static constexpr std::uint8_t kSegments[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                                   0x7F, 0x6F, 0,    0,    0,    0,    0,    0};

    TBTSeg7Decoder();
    void SimStart() override
    {
        digital::WriteAllOutputs(*this, true);
        m_digit.Forget();
    }
    void Calculate() override
    {
        const std::uint32_t v = digital::ReadWord(*this, 0, 4);
        // Output 0 is g (bit 6), output 6 is a (bit 0): a word highest bit first.
        if (m_digit.Changed(v))
            digital::WriteWord(*this, 0, 7, kSegments[v]);
    }

private:
    digital::LastWritten m_digit;
};
